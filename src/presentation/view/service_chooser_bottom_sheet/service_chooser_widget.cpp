/*
 * Fills the ride chooser in stages and hands over the chosen service. The constructor lists the
 * services with what is already known; start() then launches one price request for all rows and
 * one arrival request for each row without a time, which may finish in any order. Each answer
 * changes only its own fields in a fresh copy of the row, so prices and arrival times do not
 * overwrite each other. Choosing and dismissing both end in close(), which removes the sheet's
 * route.
 */
#include "presentation/view/service_chooser_bottom_sheet/service_chooser_widget.h"

#include "config/routes/navigator.h"
#include "core/async/detached.h"
#include "presentation/utils/error_text.h"
#include "presentation/utils/toast_util.h"
#include "utils/number_utils.h"

namespace corvela {

ServiceChooserWidget::ServiceChooserWidget(ScreenContext context, const QList<ServiceProvider> &services,
                                           const QString &currentServiceId, std::optional<double> currentEta,
                                           Sources sources, ChooseAction onChoose)
    : m_context(std::move(context))
    , m_sources(std::move(sources))
    , m_onChoose(std::move(onChoose))
{
    QList<ServiceChoiceRow> rows;
    for (const ServiceProvider &service : services) {
        ServiceChoiceRow row;
        row.serviceId = service.id;
        row.name = service.name;
        row.iconUrl = service.iconUrl;
        if (service.vehicleInfo && service.vehicleInfo->numberOfSeats)
            row.seatsText = m_context.trCount(QStringLiteral("number_of_seats"), *service.vehicleInfo->numberOfSeats);
        row.selected = service.id == currentServiceId;
        // A time already known is shown at once and also spares a request, since start() asks only
        // for rows whose etaText is empty.
        if (row.selected && currentEta)
            row.etaText = m_context.tr(QStringLiteral("eta"), {QString::number(*currentEta)});
        rows.append(std::move(row));
    }
    m_services.reset(std::move(rows));
}

void ServiceChooserWidget::start()
{
    startDetached(loadPrices());
    for (const ServiceChoiceRow &row : m_services.records())
        if (row.etaText.isEmpty())
            startDetached(loadArrival(row.serviceId));
}

QCoro::Task<> ServiceChooserWidget::loadPrices()
{
    const OwnerGuard guard(this);
    auto estimating = m_sources.estimate();
    const DataState<QList<EstimatedFeeData>> answer = co_await estimating;
    // The sheet may have closed during the wait, so no member may be touched before the guard
    // confirms this object still exists.
    if (!guard)
        co_return;
    // A failure does not return here: the loop below must still clear `pricing`, or the rows would
    // go on waiting for a price.
    if (!answer.isSuccess())
        m_context.toasts().showErrorMsg(errorText(answer.error(), m_context.localization()));
    for (int r = 0; r < m_services.rowCount(); ++r) {
        ServiceChoiceRow row = m_services.at(r);
        row.pricing = false;
        const EstimatedFeeData *entry = answer.isSuccess() ? entryForService(answer.data(), row.serviceId) : nullptr;
        if (entry && entry->error) {
            // The description comes first, then the title, then a general message: no description
            // and the title "Closed" gives "Closed". The text must not stay empty, because
            // selectable() tells a refused service by it.
            row.errorText = entry->error->description.value_or(entry->error->title.value_or(QString()));
            if (row.errorText.isEmpty())
                row.errorText = m_context.tr(QStringLiteral("something_went_wrong"));
        } else if (entry && entry->data) {
            const EstimatedFee &fee = *entry->data;
            // A subtotal of 50 with a total of 40 shows both prices; a subtotal of 50 with a total
            // of 50, or a subtotal of 0, shows the total alone.
            if (fee.subtotalPrice != fee.totalPrice && fee.subtotalPrice > 0)
                row.subtotalText = NumberUtils::formatCurrency(double(fee.subtotalPrice), fee.currency);
            row.feeText = NumberUtils::formatCurrency(fee.totalPrice, fee.currency);
        }
        m_services.set(r, std::move(row));
    }
}

// The id is taken by value so that the coroutine holds its own copy across the wait.
QCoro::Task<> ServiceChooserWidget::loadArrival(QString serviceId)
{
    const OwnerGuard guard(this);
    auto asking = m_sources.arrivalOf(serviceId);
    const DataState<Eta> eta = co_await asking;
    // A failed arrival request is silent and leaves the row's time empty.
    if (!guard || !eta.isSuccess())
        co_return;
    // The row is looked up by id after the wait instead of remembering an index from before it.
    const int r = rowOf(serviceId);
    if (r < 0)
        co_return;
    ServiceChoiceRow row = m_services.at(r);
    row.etaText = m_context.tr(QStringLiteral("eta"), {QString::number(eta.data().eta)});
    m_services.set(r, std::move(row));
}

int ServiceChooserWidget::rowOf(const QString &serviceId) const
{
    for (int r = 0; r < m_services.rowCount(); ++r)
        if (m_services.at(r).serviceId == serviceId)
            return r;
    return -1;
}

void ServiceChooserWidget::choose(int row)
{
    // The index comes from QML, so it is checked before at() is called; a refused service leaves
    // the sheet open.
    if (!m_services.isValidRow(row) || !m_services.at(row).selectable())
        return;
    // Closing destroys this controller with its route: keep what the action needs first.
    const QString serviceId = m_services.at(row).serviceId;
    const ChooseAction onChoose = m_onChoose;
    close();
    if (onChoose)
        onChoose(serviceId);
}

void ServiceChooserWidget::dismiss()
{
    close();
}

void ServiceChooserWidget::close()
{
    // m_route is a QPointer, null before setRoute and once the route is destroyed; without a route
    // or its navigator there is nothing to remove.
    if (m_route && m_route->navigator())
        m_route->navigator()->removeRoute(m_route);
}

} // namespace corvela
