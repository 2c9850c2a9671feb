/*
 * Turns edits of the code field into a driver lookup, and the cubit's states into a sheet, an
 * inline message, a dialog or a reported order. Results do not come back as return values:
 * editCode and confirmDriver start detached work, and onState picks up what the cubit emits. A
 * found driver is stored before its sheet opens, since confirmDriver later reads the id from it.
 * start() has to run before the first edit, because it creates the listener that feeds onState.
 */
#include "presentation/view/screen_input_code/input_code_screen.h"

#include "config/settings.h"
#include "core/async/detached.h"
#include "core/extensions/overloaded.h"
#include "presentation/utils/error_text.h"
#include "presentation/view/screen_booking/report_created_order.h"
#include "presentation/view/screen_input_code/driver_info_bottom_sheet.h"
#include "presentation/widget/filtering_text_input_formatter.h"
#include "presentation/widget/primary_dialog.h"
#include "utils/number_utils.h"

#include <QRegularExpression>

namespace corvela {

InputCodeScreen::InputCodeScreen(ScreenContext context, std::shared_ptr<BookingCubit> bookingCubit,
                                 InputCodeArguments arguments)
    : m_context(std::move(context))
    , m_bookingCubit(std::move(bookingCubit))
    , m_orderInfo(std::move(arguments.orderInfo))
{
    // The order info may be null: the stop list is then left unfilled, and the getters below give
    // empty texts or a zero price.
    if (m_orderInfo)
        m_routeStops.setStops(m_orderInfo->stops());
}

// Members are destroyed in reverse order, so m_listener, declared last, goes before the properties
// and the stop list its callback writes to.
InputCodeScreen::~InputCodeScreen() = default;

QUrl InputCodeScreen::view()
{
    return moduleView(QStringLiteral("presentation/view/screen_input_code/InputCodeScreen.qml"));
}

void InputCodeScreen::start()
{
    // Quietly: errors here are a dialog, not the general toast, and the screen shows the loading
    // indicator itself.
    m_listener =
        m_context.listenQuietly(*m_bookingCubit, [this](const auto &state) { onState(BookingCubitState(state)); });
    // Comes after the listener is in place, so a state emitted during this call can already reach
    // onState.
    if (m_orderInfo)
        m_bookingCubit->updateOrderInfo(m_orderInfo);
}

QString InputCodeScreen::serviceName() const
{
    return m_orderInfo && m_orderInfo->service ? m_orderInfo->service->name : QString();
}

QString InputCodeScreen::serviceIcon() const
{
    return m_orderInfo && m_orderInfo->service ? m_orderInfo->service->iconUrl : QString();
}

QString InputCodeScreen::paymentName() const
{
    return m_orderInfo && m_orderInfo->paymentMethod ? m_orderInfo->paymentMethod->getDisplayName() : QString();
}

QString InputCodeScreen::paymentIcon() const
{
    return m_orderInfo && m_orderInfo->paymentMethod ? m_orderInfo->paymentMethod->iconUrl : QString();
}

QString InputCodeScreen::totalPrice() const
{
    if (!m_orderInfo || !m_orderInfo->estimatedFee)
        return NumberUtils::formatCurrency(0, QString());
    return NumberUtils::formatCurrency(m_orderInfo->estimatedFee->totalPrice, m_orderInfo->estimatedFee->currency);
}

void InputCodeScreen::editCode(const QString &text)
{
    static const QRegularExpression allowed(codeCharacters());
    // Filtering comes before the cut, so rejected characters take up no room: "+1a234" becomes
    // "+1234" and then "+123". Cutting first would leave only "+12".
    const QString code = FilteringTextInputFormatter::filter(text, allowed).left(codeLength());
    // A fifth digit typed after "1234" is cut away and gives "1234" again; this return keeps it
    // from starting a second lookup.
    if (code == m_code.value())
        return;
    m_code = code;
    if (code.size() == codeLength()) {
        const QString serviceId = m_orderInfo && m_orderInfo->service ? m_orderInfo->service->id : QString();
        startDetached(m_bookingCubit->getDriverInfoBookNow(code, serviceId));
    } else {
        m_description = QString();
    }
}

void InputCodeScreen::closeScreen()
{
    Q_EMIT codeFocusReleased();
    m_context.close();
}

void InputCodeScreen::onState(const BookingCubitState &state)
{
    // There is no catch-all handler, so a new state that none of these lambdas accepts stops the
    // build instead of being dropped silently.
    std::visit(overloaded{
                   [this](const UILoadingState &loading) {
                       if (loading.isLoading)
                           m_context.showLoading();
                       else
                           m_context.hideLoading();
                   },
                   [this](const GetDriverInfoBookNowSuccess &found) {
                       m_driverInfo = found.driverInfo;
                       showDriverSheet(m_driverInfo);
                   },
                   [this](const GetDriverInfoBookNowError &refused) {
                       const std::optional<QString> &text = refused.error.description;
                       m_description =
                           text && !text->isEmpty() ? *text : m_context.tr(QStringLiteral("something_went_wrong"));
                   },
                   // The order exists: the host hears of it, and the module hands control back.
                   [this](const CreateOrderSuccess &created) { reportCreatedOrder(m_context, created); },
                   [this](const UIErrorState &failed) { showErrorDialog(failed.error); },
                   [this](const BookingState &) {
                       // The order info is shared and can change in place, so the stops are set
                       // again; the summary getters read it directly and need only the signal.
                       if (m_orderInfo)
                           m_routeStops.setStops(m_orderInfo->stops());
                       Q_EMIT summaryChanged();
                   },
                   [](const UIInitialState &) {},
                   [](const EstimatedFeeError &) {},
                   [](const GetOrderDetailSuccess &) {},
                   [](const HasOnGoingOrderState &) {},
                   [](const PickupLocationNotSupport &) {},
               },
               state);
}

void InputCodeScreen::showDriverSheet(const DriverInfoBookNow &driver)
{
    // The sheet holds these callbacks and may call them after the screen has gone, so they go
    // through a guarded pointer. The first confirms the driver, the second rejects.
    QPointer<InputCodeScreen> self(this);
    m_driverSheet = DriverInfoBottomSheet::show(m_context.navigator(), driver, Settings::current().defaultDriverAvatar,
                                                {[self] {
                                                     if (self)
                                                         self->confirmDriver();
                                                 },
                                                 [self] {
                                                     if (self)
                                                         self->rejectDriver();
                                                 }});
}

void InputCodeScreen::confirmDriver()
{
    if (!m_orderInfo)
        return;
    // The booking screen holds this very object: the driver reaches its order too.
    m_orderInfo->booknowSupplierId = m_driverInfo.id;
    // Runs between writing the supplier id and starting the booking, so the chosen driver is in
    // the order info by the time onBookTap runs.
    m_bookingCubit->updateOrderInfo(m_orderInfo);
    startDetached(m_bookingCubit->onBookTap());
}

void InputCodeScreen::rejectDriver()
{
    // Emptying the code also lets the rider type the same four characters again: editCode ignores
    // a text equal to the code it holds.
    m_code = QString();
    Q_EMIT codeFocusRequested();
}

void InputCodeScreen::showErrorDialog(const ErrorPtr &error)
{
    QPointer<InputCodeScreen> self(this);
    DialogUtils::PrimaryDialogOptions options;
    // The rider has to leave through the button, because its callback is what closes a driver
    // sheet still open underneath.
    options.dismissible = false;
    m_context.showPrimaryDialog(
        errorText(error, m_context.localization()),
        [self] {
            if (self && self->m_driverSheet)
                self->m_driverSheet->close();
        },
        m_context.tr(QStringLiteral("agree")), std::move(options));
}

} // namespace corvela
