/*
 * Turns each booking state into a flat set of values for the view, and turns taps into cubit
 * calls, sheets and routes. Drawing works from the state it is handed, while most taps read the
 * order from the cubit again, so they act on the order as it is at that moment. Longer steps run
 * as detached coroutines and check that the panel still exists before they use it. A counter of
 * holds delays Book while another screen may still change the order.
 */
#include "presentation/view/screen_booking/booking_panel.h"

#include "config/routes/input_code_arguments.h"
#include "config/routes/route_names.h"
#include "core/async/detached.h"
#include "platform_channel/platform_channel.h"
#include "presentation/view/screen_promo_code_detail/promo_code_detail_screen.h"
#include "presentation/view/service_chooser_bottom_sheet/service_chooser_bottom_sheet.h"
#include "presentation/view/special_request_bottom_sheet/special_request_bottom_sheet.h"
#include "utils/analytics/analytics_events.h"
#include "utils/number_utils.h"

#include <utility>

namespace corvela {

BookingPanel::BookingPanel(ScreenContext context, std::shared_ptr<BookingCubit> cubit, QObject *parent)
    : QObject(parent)
    , m_context(std::move(context))
    , m_cubit(std::move(cubit))
{}

void BookingPanel::show(const BookingState &state)
{
    // The whole view is rebuilt and compared, so a state that alters nothing visible causes no
    // signal and no redraw.
    const View view = viewOf(state);
    if (view == m_view)
        return;
    m_view = view;
    Q_EMIT changed();
}

// Starts from the defaults and fills in what the order has. Without an order the defaults are
// returned: every text is empty and Book is disabled.
BookingPanel::View BookingPanel::viewOf(const BookingState &state) const
{
    View view;
    const std::shared_ptr<OrderInfo> &order = state.orderInfo;
    if (!order)
        return view;

    const std::optional<ServiceProvider> &service = order->service;
    // A missing service and a service without such requests both give an empty list, so the checks
    // further down need only look at the list.
    const QList<SpecialRequest> offered =
        service ? service->booleanRequests().value_or(QList<SpecialRequest>{}) : QList<SpecialRequest>{};
    const bool hasSelected = order->requests && !order->requests->isEmpty();

    if (service) {
        view.hasService = true;
        view.serviceName = service->name;
        view.serviceIconUrl = service->iconUrl;
        if (service->vehicleInfo && service->vehicleInfo->numberOfSeats)
            view.seatsText = m_context.trCount(QStringLiteral("number_of_seats"), *service->vehicleInfo->numberOfSeats);
    }
    if (order->eta)
        view.etaText = m_context.tr(QStringLiteral("eta"), {QString::number(*order->eta)});

    if (const std::optional<EstimatedFee> &fee = order->estimatedFee) {
        // The struck-through price appears only when it differs from the total and is above zero.
        // A subtotal of 60000 with a total of 50000 shows both; 50000 and 50000, or a subtotal of
        // 0, shows the total alone.
        if (fee->subtotalPrice != fee->totalPrice && fee->subtotalPrice > 0)
            view.subtotalText = NumberUtils::formatCurrency(double(fee->subtotalPrice), fee->currency);
        view.feeText = NumberUtils::formatCurrency(fee->totalPrice, fee->currency);
    } else if (state.priceComing) {
        // Reached only without a fee. A fee the order already carries is still shown while another
        // price is on its way.
        view.feeText = m_context.tr(QStringLiteral("estimating_fee"));
        view.feeComing = true;
    } else {
        view.feeText = m_context.tr(QStringLiteral("estimage_fee_error"));
        view.feeIsError = true;
    }

    view.promoRejected = order->hasInvalidPromoCode();
    // An empty code counts as no code, here as well as when the cell is tapped.
    view.promoText = (order->promoCode && !order->promoCode->isEmpty() ? *order->promoCode
                                                                       : m_context.tr(QStringLiteral("add_promotion")))
                         .toUpper();

    if (const std::optional<PaymentMethod> &payment = order->paymentMethod) {
        view.hasPayment = true;
        view.paymentIconUrl = payment->iconUrl;
        view.paymentText = payment->getDisplayName().toUpper();
    }

    view.showSpecialRequests = !offered.isEmpty();
    view.hasSelectedRequests = hasSelected;
    // The hint goes away once any request is selected. It also needs something on offer, which
    // implies a service, so the code below may use the service without checking it.
    view.showTooltip = state.showSpecialRequestTooltip && !offered.isEmpty() && !hasSelected;
    if (view.showTooltip) {
        if (offered.size() == 1) {
            const SpecialRequest &request = offered.first();
            // The price is named only when both the price and the currency are known; otherwise
            // the request's name stands alone.
            view.tooltipText =
                request.price && service->currency
                    ? m_context.tr(QStringLiteral("special_request_desc"),
                                   {request.name, NumberUtils::formatCurrency(*request.price, *service->currency)})
                    : request.name;
            view.tooltipAction = m_context.tr(QStringLiteral("add_now"));
        } else {
            view.tooltipText = m_context.tr(QStringLiteral("special_request_tooltip"));
            view.tooltipAction = m_context.tr(QStringLiteral("see_all"));
        }
    }

    view.showZentap = !order->forOtherBooking;
    view.bookBusy = state.creatingOrder;
    // Busy, Book still takes the press (and ignores it), so the button does not flicker grey.
    view.bookEnabled = order->isValid() || state.creatingOrder;
    return view;
}

QList<SpecialRequest> BookingPanel::booleanRequests() const
{
    // Reads the cubit's current order rather than the last drawn view, for the tap handlers.
    const std::shared_ptr<OrderInfo> &order = m_cubit->orderInfo();
    if (!order || !order->service)
        return {};
    return order->service->booleanRequests().value_or(QList<SpecialRequest>{});
}

void BookingPanel::tapService()
{
    const std::shared_ptr<OrderInfo> &order = m_cubit->orderInfo();
    if (!order || !order->service || m_cubit->services().isEmpty())
        return;
    // The sheet may outlive this panel for a moment; the cubit it asks stays with it.
    const std::shared_ptr<BookingCubit> cubit = m_cubit;
    ServiceChooserWidget::Sources sources;
    sources.estimate = [cubit] { return cubit->estimateServices(); };
    sources.arrivalOf = [cubit](QString serviceId) { return cubit->etaOf(std::move(serviceId)); };
    // The choice callback holds the cubit weakly, unlike the two sources above: if the booking is
    // gone when a service is picked, the choice is dropped.
    const std::weak_ptr<BookingCubit> chooser = m_cubit;
    ServiceChooserBottomSheet::show(m_context, m_cubit->services(), order->service->id, order->eta, std::move(sources),
                                    [chooser](const QString &serviceId) {
                                        if (const auto booking = chooser.lock())
                                            startDetached(booking->chooseService(serviceId));
                                    });
}

void BookingPanel::tapPromo()
{
    const std::shared_ptr<OrderInfo> &order = m_cubit->orderInfo();
    if (!order)
        return;
    if (order->promoCode && !order->promoCode->isEmpty()) {
        openPromoDetail(*order->promoCode);
        m_context.track(AnalyticsEvents::placeOrderPromo());
        return;
    }
    // The list screen gets a clone, so nothing it does to the order counts until it hands one
    // back.
    startDetached(openPromoList(order->clone()));
}

QCoro::Task<> BookingPanel::openPromoList(OrderInfo copy)
{
    QPointer self(this);
    // Released when the coroutine ends, which is after the order has been updated. A Book press
    // made during the wait therefore books with the new promo.
    const Hold hold(*this);
    auto choosing = m_context.navigator().pushFor<OrderInfo>(RouteNames::promoCodeList, QVariant::fromValue(copy));
    const std::optional<OrderInfo> applied = co_await choosing;
    if (!self)
        co_return;
    // Coming back without a result leaves the order alone; the event is tracked in both cases.
    if (applied)
        m_cubit->updateOrderInfo(std::make_shared<OrderInfo>(*applied));
    m_context.track(AnalyticsEvents::placeOrderPromo());
}

void BookingPanel::tapPayment()
{
    startDetached(choosePayment());
}

QCoro::Task<> BookingPanel::choosePayment()
{
    // Takes its own share of the order and copies out the values the picker needs. Each one stays
    // empty if the order, the service or the payment method is missing.
    const std::shared_ptr<OrderInfo> order = m_cubit->orderInfo();
    const std::optional<QString> serviceId =
        order && order->service ? std::optional<QString>(order->service->id) : std::nullopt;
    const std::optional<QString> methodId =
        order && order->paymentMethod ? order->paymentMethod->methodId : std::nullopt;
    const std::optional<EstimatedFee> estimate = order ? order->estimatedFee : std::nullopt;

    QPointer self(this);
    auto picking = PlatformChannel::getOrderPaymentMethod(serviceId, methodId, estimate);
    const std::optional<PaymentMethodChoice> choice = co_await picking;
    if (!self)
        co_return;
    // Without a choice the current method stays.
    if (choice)
        m_cubit->setSelectedMethod(choice->code, choice->methodId);
    m_context.track(AnalyticsEvents::placeOrderPayment());
}

void BookingPanel::tapSpecialRequests()
{
    openSpecialRequestSheet();
}

void BookingPanel::tapTooltipAction()
{
    const QList<SpecialRequest> offered = booleanRequests();
    // With exactly one request there is nothing to choose, so the sheet is skipped. If the order
    // has lost its requests since the tooltip was drawn, neither branch runs.
    if (offered.size() == 1) {
        m_cubit->applyRequest(offered);
        m_context.toasts().showSuccessIconMsg(m_context.tr(QStringLiteral("apply_special_request_success")));
    } else if (offered.size() > 1) {
        openSpecialRequestSheet();
    }
}

void BookingPanel::openPromoDetail(const QString &code)
{
    QPointer self(this);
    // The detail screen may call back after the panel is gone, so the callback checks the pointer
    // before it removes the code.
    PromoCodeDetailScreen::show(m_context, code, [self] {
        if (self)
            self->m_cubit->removePromoCode();
    });
}

void BookingPanel::openSpecialRequestSheet()
{
    const QList<SpecialRequest> offered = booleanRequests();
    const std::shared_ptr<OrderInfo> &order = m_cubit->orderInfo();
    // A non-empty list proves that the order has a service, which is why the service is used below
    // without a check of its own.
    if (offered.isEmpty() || !order)
        return;
    QPointer self(this);
    const ScreenContext context = m_context;
    SpecialRequestBottomSheet::show(
        m_context.navigator(), order->service->currency.value_or(QString()),
        [self, context](const QList<SpecialRequest> &chosen) {
            if (!self)
                return;
            self->m_cubit->applyRequest(chosen);
            // An empty choice is still applied, but it gets no success message.
            if (!chosen.isEmpty())
                context.toasts().showSuccessIconMsg(context.tr(QStringLiteral("apply_special_request_success")));
        },
        offered, order->requests.value_or(QList<SpecialRequest>{}));
}

void BookingPanel::tapZentap()
{
    const std::shared_ptr<OrderInfo> &order = m_cubit->orderInfo();
    if (!order)
        return;
    // The driver-code screen works on this very order info, not a copy.
    m_context.navigator().open(RouteNames::inputCode, QVariant::fromValue(InputCodeArguments{order}));
}

void BookingPanel::tapFee()
{
    // Tests the drawn view, so the fee reacts exactly when the error text is on display.
    if (m_view.feeIsError)
        startDetached(m_cubit->retryPrice());
}

void BookingPanel::book()
{
    // The press is remembered, not lost. It is a flag and not a count, so several presses during a
    // hold lead to one booking.
    if (m_holds > 0) {
        m_bookWaiting = true;
        return;
    }
    startDetached(m_cubit->onBookTap());
}

void BookingPanel::holdBooking()
{
    ++m_holds;
}

void BookingPanel::releaseBooking()
{
    // Holds can overlap, so only the last release lets a waiting press through. With two holds and
    // one press, the first release goes from 2 to 1 and does nothing; the second reaches 0 and
    // books once. The exchange clears the flag before booking, so the same press cannot book
    // again.
    if (m_holds > 0)
        --m_holds;
    if (m_holds == 0 && std::exchange(m_bookWaiting, false))
        startDetached(m_cubit->onBookTap());
}

} // namespace corvela
