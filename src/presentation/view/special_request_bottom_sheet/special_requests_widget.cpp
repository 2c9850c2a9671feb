/*
 * Keeps an ordered selection of requests and mirrors it into the `selected` flag of the rows that
 * QML shows. The selection is the authority: rows are built from it once and brought back in line
 * after each toggle. Applying closes the sheet and then reports the selection, while dismissing
 * only closes it.
 */
#include "presentation/view/special_request_bottom_sheet/special_requests_widget.h"

#include "config/routes/navigator.h"
#include "core/async/detached.h"
#include "platform_channel/platform_channel.h"
#include "utils/number_utils.h"

namespace corvela {

SpecialRequestsWidget::SpecialRequestsWidget(QList<SpecialRequest> availableRequests,
                                             const QList<SpecialRequest> &selectedRequests, QString currency,
                                             ApplyAction onApply)
    : m_onApply(std::move(onApply))
{
    // The selection is keyed by id: a request listed twice is kept once, where it came first.
    for (const SpecialRequest &request : selectedRequests)
        if (selectedIndex(request.id) < 0)
            m_selection.append(request);
    QList<SpecialRequestRow> rows;
    // The flag and title must be worked out before the request is moved into its row, because its
    // fields cannot be relied on after that.
    for (SpecialRequest &request : availableRequests) {
        const bool selected = selectedIndex(request.id) >= 0;
        QString title = titleOf(request, currency);
        rows.append(SpecialRequestRow{std::move(request), std::move(title), selected});
    }
    m_requests.reset(std::move(rows));
}

QString SpecialRequestsWidget::titleOf(const SpecialRequest &request, const QString &currency)
{
    // Only an absent price drops the suffix; a price of 0 that is present is still formatted and
    // appended.
    if (!request.price)
        return request.name;
    return request.name + QStringLiteral(" - ") + NumberUtils::formatCurrency(*request.price, currency);
}

qsizetype SpecialRequestsWidget::selectedIndex(const QString &id) const
{
    for (qsizetype i = 0; i < m_selection.size(); ++i)
        if (m_selection.at(i).id == id)
            return i;
    return -1;
}

void SpecialRequestsWidget::toggle(int row)
{
    if (!m_requests.isValidRow(row))
        return;
    // Adding goes at the end, so order follows the taps: with A and B selected, tapping A leaves
    // B, and tapping it again gives B, A.
    SpecialRequestRow changed = m_requests.at(row);
    if (const qsizetype at = selectedIndex(changed.request.id); at >= 0)
        m_selection.removeAt(at);
    else
        m_selection.append(changed.request);
    // Every card of the same id follows the selection.
    for (int r = 0; r < m_requests.rowCount(); ++r) {
        SpecialRequestRow other = m_requests.at(r);
        const bool selected = selectedIndex(other.request.id) >= 0;
        // Rows whose flag already agrees are not written, so a tap updates only the cards it
        // affects.
        if (other.selected != selected) {
            other.selected = selected;
            m_requests.set(r, std::move(other));
        }
    }
}

void SpecialRequestsWidget::learnMore(int row)
{
    if (!m_requests.isValidRow(row))
        return;
    const SpecialRequest &request = m_requests.at(row).request;
    const QString url = request.descriptionUrl.value_or(QString());
    if (url.isEmpty())
        return;
    startDetached(PlatformChannel::openWebPage(url, request.name));
}

void SpecialRequestsWidget::apply()
{
    // Closing destroys this controller with its route: keep what the action needs first.
    const QList<SpecialRequest> selection = m_selection;
    const ApplyAction onApply = m_onApply;
    close();
    // From here on no member may be used, only the two local copies. The action may be empty, and
    // calling an empty std::function would throw.
    if (onApply)
        onApply(selection);
}

void SpecialRequestsWidget::dismiss()
{
    close();
}

void SpecialRequestsWidget::close()
{
    // The QPointer reads as null once the route is destroyed, so closing again then does nothing.
    if (m_route && m_route->navigator())
        m_route->navigator()->removeRoute(m_route);
}

} // namespace corvela
