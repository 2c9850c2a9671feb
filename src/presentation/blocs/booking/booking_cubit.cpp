/*
 * Carries a booking from its list of stops to a created order. init fills m_orderInfo step by
 * step; later changes go into that same object, and those made here to something the price depends
 * on end in _estimateFee. Booking states go out through _emitCurrentState, which first drops a
 * price that no longer fits, while loading, error and result states are emitted directly.
 * m_preparing and m_estimating together say whether a price is still coming. Coroutines that use
 * members after a wait test an OwnerGuard first, because the screen may have released this object
 * meanwhile.
 */
#include "presentation/blocs/booking/booking_cubit.h"

#include "core/async/detached.h"
#include "domain/entities/http_exchange_error.h"
#include "utils/analytics/analytics_events.h"

#include <algorithm>
#include <utility>

namespace corvela {

namespace {

// Calls a use case that nobody waits for, keeping it (and so its repository) alive until it has
// answered, even when the state holder is released meanwhile.
template<typename UseCase, typename... Args>
auto callKeepingAlive(std::shared_ptr<UseCase> useCase, Args... args) -> decltype(useCase->call(std::move(args)...))
{
    // The task is a named local: g++ 12 miscounts what a temporary owns inside co_await.
    auto calling = useCase->call(std::move(args)...);
    // Use case and arguments were taken by value, so they live in this coroutine's frame until the
    // answer is in; a caller's reference, such as the code in setSelectedMethod, may be gone by
    // then.
    co_return co_await calling;
}

// For a failure found here before any request is sent, when there is no use case error to pass on.
ErrorPtr errorWithoutMessage()
{
    return std::make_shared<PlainError>(QString());
}

} // namespace

// Base classes are initialised before members, so EventBusMixin reads the bus from `dependencies`
// before m_deps takes everything by move.
BookingCubit::BookingCubit(Dependencies dependencies, QObject *parent)
    : Cubit(UIInitialState{}, parent)
    , EventBusMixin(dependencies.eventBus)
    , m_deps(std::move(dependencies))
{}

// Unsubscribes before the base class closes, so that bus events are not handled by a state holder
// that is already closed.
void BookingCubit::close()
{
    cancelSubscriptions();
    Cubit::close();
}

void BookingCubit::_emitCurrentState()
{
    _dropUnfitEstimate();
    emit(BookingState{m_orderInfo, m_showSpecialRequestTooltip, priceComing(), m_creatingOrder});
}

// A price is kept only when m_estimatedFor is set and equals the order's present inputs. For
// example, a fee estimated for service A is cleared once the order has service B, and so is a fee
// without any record of its inputs. Fee and record are cleared together, so neither outlives the
// other.
void BookingCubit::_dropUnfitEstimate()
{
    if (!m_orderInfo || !m_orderInfo->estimatedFee)
        return;
    if (m_estimatedFor && *m_estimatedFor == m_orderInfo->estimateInputs())
        return;
    m_orderInfo->estimatedFee.reset();
    m_estimatedFor.reset();
}

QCoro::Task<> BookingCubit::init(SharedRouteStops stops, std::optional<PendingOrder> pendingOrder)
{
    const OwnerGuard guard(this);
    // The order reads its stops through this pointer, so a missing list becomes an empty one. An
    // empty list gets no contact and later makes _getServiceList emit an error instead of sending
    // a request.
    if (!stops)
        stops = std::make_shared<QList<RouteStop>>();
    if (!stops->isEmpty()) {
        // Written through the shared pointer, so the contact also appears in the list the screen
        // holds.
        RouteStop &pickup = (*stops)[0];
        pickup.mobile = m_deps.appConfig->userId;
        pickup.name = m_deps.appConfig->userName;
    }
    // The host's code is handed out once: it is left for a later booking when the pending
    // order brings its own.
    std::optional<QString> promoCode;
    if (pendingOrder && pendingOrder->promoCode)
        promoCode = pendingOrder->promoCode;
    else
        promoCode = m_deps.appConfig->getPendingPromoCode();
    m_orderInfo = std::make_shared<OrderInfo>(std::move(promoCode), std::move(stops));

    // From the first state on, the price is on its way.
    m_preparing = true;
    auto checkingTooltip = _specialRequestSeen();
    co_await checkingTooltip;
    if (!guard)
        co_return;
    _emitCurrentState();
    std::optional<QString> preferredServiceId;
    if (pendingOrder) {
        // Must be set before _preparePrice, because _getDefaultPaymentMethod picks the method by
        // this code. Without a pending order a code left by getOrderDetail or setSelectedMethod
        // stays in force.
        m_selectedPaymentCode = pendingOrder->paymentMethodCode;
        preferredServiceId = pendingOrder->serviceId;
    }
    auto preparing = _preparePrice(std::move(preferredServiceId), true);
    co_await preparing;
    if (!guard)
        co_return;
    auto loadingEta = _getEta();
    co_await loadingEta;
}

// The steps run in sequence because the estimate needs a service and depends on the payment
// method. A failed step does not stop the next: after a failed service request the payment methods
// are still fetched, and _estimateFee then just emits the state with no price coming.
QCoro::Task<> BookingCubit::_preparePrice(std::optional<QString> preferredServiceId, bool fetchServices)
{
    const OwnerGuard guard(this);
    m_preparing = true;
    if (fetchServices || !m_orderInfo || !m_orderInfo->service) {
        auto loadingServices = _getServiceList(std::move(preferredServiceId));
        co_await loadingServices;
        if (!guard)
            co_return;
    }
    if (!m_paymentMethods) {
        auto loadingPaymentMethod = _getDefaultPaymentMethod();
        co_await loadingPaymentMethod;
        if (!guard)
            co_return;
    }
    // Cleared right before _estimateFee, with no state emitted in between. That method raises
    // m_estimating before its first state, so the screen sees one unbroken wait; when nothing can
    // be priced, its state shows that the wait is over.
    m_preparing = false;
    auto estimating = _estimateFee();
    co_await estimating;
}

QCoro::Task<> BookingCubit::retryPrice()
{
    const OwnerGuard guard(this);
    // _preparePrice sets m_preparing before its first request, so a second tap during a retry ends
    // here.
    if (!m_orderInfo || priceComing() || m_creatingOrder)
        co_return;
    std::optional<QString> preferredServiceId;
    if (m_orderInfo->service)
        preferredServiceId = m_orderInfo->service->id;
    auto preparing = _preparePrice(std::move(preferredServiceId), false);
    co_await preparing;
    if (!guard)
        co_return;
    auto loadingEta = _getEta();
    co_await loadingEta;
}

QCoro::Task<> BookingCubit::_specialRequestSeen()
{
    const OwnerGuard guard(this);
    const auto getSeen = m_deps.getSpecialRequestTooltipSeen;
    auto loadingSeen = getSeen->call();
    const DataState<qint64> seen = co_await loadingSeen;
    if (!guard || !seen.isSuccess())
        co_return;
    // A stored count of 10 still shows the tooltip and asks for another increase; from 11 on it is
    // hidden. When the count cannot be read, the method has already returned, so the tooltip stays
    // shown and nothing is counted.
    if (seen.data() > 10)
        m_showSpecialRequestTooltip = false;
    else
        startDetached(callKeepingAlive(m_deps.increaseSpecialRequestTooltipSeen));
}

QCoro::Task<> BookingCubit::_getServiceList(std::optional<QString> preferredServiceId)
{
    const OwnerGuard guard(this);
    if (!m_orderInfo || m_orderInfo->stops().isEmpty()) {
        emit(UIErrorState{errorWithoutMessage()});
        co_return;
    }
    // Used only until the coordinates are copied into the parameters. The stops may be replaced
    // during the wait, so this reference must not be read after it.
    const RouteStop &pickup = m_orderInfo->stops().first();
    LocationParams params;
    params.lat = pickup.lat;
    params.lng = pickup.lng;
    emit(UILoadingState{true});
    const auto useCase = m_deps.getServiceList;
    auto loading = useCase->call(params);
    const DataState<QList<ServiceProvider>> services = co_await loading;
    if (!guard)
        co_return;
    emit(UILoadingState{false});
    if (!services.isSuccess()) {
        if (const ErrorPtr error = services.error())
            emit(UIErrorState{error});
        // On failure m_services and the order's service keep their earlier values, so a booking
        // that already had a service can still be priced with it.
        co_return;
    }
    m_services = services.data();
    if (services.data().isEmpty()) {
        emit(PickupLocationNotSupport{});
        co_return;
    }
    // The first service is the fallback. With A, B and C offered, a preferred B gives B, while a
    // preferred D, or no preference, gives A.
    const ServiceProvider *chosen = &services.data().first();
    if (preferredServiceId) {
        for (const ServiceProvider &service : services.data()) {
            if (service.id == *preferredServiceId) {
                chosen = &service;
                break;
            }
        }
    }
    // The service is set before validateRequests, which has to check the special requests against
    // the new service and not the old one.
    m_orderInfo->service = *chosen;
    m_orderInfo->validateRequests();
    _emitCurrentState();
}

QCoro::Task<> BookingCubit::_getDefaultPaymentMethod(bool estimateWhenChanged)
{
    const OwnerGuard guard(this);
    const auto useCase = m_deps.getOrderPaymentMethod;
    auto loading = useCase->call();
    const DataState<QList<PaymentMethod>> methods = co_await loading;
    if (!guard)
        co_return;
    // m_paymentMethods stays unset on failure, and that is what makes _preparePrice fetch the
    // methods again on a retry.
    if (!methods.isSuccess()) {
        if (const ErrorPtr error = methods.error())
            emit(UIErrorState{error});
        co_return;
    }
    QList<PaymentMethod> usable;
    for (const PaymentMethod &method : methods.data())
        if (method.isValid())
            usable.append(method);
    // Set even when no method is usable. _preparePrice then counts the methods as fetched, while
    // setSelectedMethod finds no match in the empty list and fetches them again.
    m_paymentMethods = usable;

    // Taken before the choice below, so that a changed method can be told from one that was merely
    // confirmed.
    const std::optional<PaymentMethod> before = m_orderInfo ? m_orderInfo->paymentMethod : std::nullopt;
    if (m_orderInfo) {
        if (m_selectedPaymentCode) {
            // Every match is taken in turn, so the last one wins.
            for (const PaymentMethod &method : usable)
                if (method.code.compare(*m_selectedPaymentCode, Qt::CaseInsensitive) == 0)
                    m_orderInfo->paymentMethod = method;
        }
        // Reached with a method when the selected code matched or the order already had one; that
        // method is kept. Otherwise the default wins, then the first usable one. For example, with
        // cash and a default card, no code gives the card, while the code "CASH" gives a method
        // coded "cash".
        if (!m_orderInfo->paymentMethod) {
            const auto isDefault = std::find_if(usable.cbegin(), usable.cend(),
                                                [](const PaymentMethod &method) { return method.isDefault; });
            if (isDefault != usable.cend())
                m_orderInfo->paymentMethod = *isDefault;
            else if (!usable.isEmpty())
                m_orderInfo->paymentMethod = usable.first();
        }
    }
    // A price asked for another method no longer fits: the method chosen is priced.
    if (estimateWhenChanged && m_orderInfo && m_orderInfo->paymentMethod != before)
        startDetached(_estimateFee());
    else
        _emitCurrentState();
}

QCoro::Task<> BookingCubit::_estimateFee()
{
    const OwnerGuard guard(this);
    // A price needs a pickup, at least one drop-off and a service. The state is still emitted,
    // because callers such as removePromoCode change the order and leave the emission to this
    // method.
    if (!m_orderInfo || m_orderInfo->stops().size() < 2 || !m_orderInfo->service) {
        _emitCurrentState();
        co_return;
    }
    // Kept in the coroutine to judge the answer by. The order can change during the wait, and
    // several estimates can run at once: if a request for service A is overtaken by one for B, A's
    // answer finds B in the order and is dropped. Should the user return to A before that answer
    // arrives, it fits again and is used.
    const EstimateInputs asked = m_orderInfo->estimateInputs();
    // The price shown so far goes when it was for other inputs; the panel shows the new one coming.
    ++m_estimating;
    _emitCurrentState();
    emit(UILoadingState{true});
    const auto useCase = m_deps.estimateFee;
    auto estimating = useCase->call(*m_orderInfo);
    const DataState<QList<EstimatedFeeData>> answer = co_await estimating;
    if (!guard)
        co_return;
    // A counter and not a flag, because estimates overlap: with two under way the first answer
    // takes it from 2 to 1, and the price still shows as coming until the second is in.
    --m_estimating;
    emit(UILoadingState{false});
    // Asked for what the order no longer is: a later estimate prices the order as it is now.
    const bool fits = m_orderInfo && m_orderInfo->estimateInputs() == asked;
    if (!answer.isSuccess()) {
        if (const ErrorPtr error = answer.error(); error && fits)
            emit(UIErrorState{error});
        // Emitted for a failure too, since the lowered m_estimating has to reach the screen. A
        // price that still fits the order is kept.
        _emitCurrentState();
        co_return;
    }
    // The answer is a list, from which only the entry of the service that was asked for counts.
    // With no such entry, or one holding neither error nor data, the order's price is left as it
    // is.
    const EstimatedFeeData *entry = fits ? entryForService(answer.data(), *asked.serviceId) : nullptr;
    if (entry) {
        if (entry->error) {
            m_orderInfo->estimatedFee.reset();
            m_estimatedFor.reset();
            emit(EstimatedFeeError{*entry->error});
        } else if (entry->data) {
            m_orderInfo->estimatedFee = entry->data;
            // Recorded together with the fee; without it the next _emitCurrentState would take the
            // price for an unfit one and clear it.
            m_estimatedFor = asked;
            startDetached(_savePendingOrder());
        }
    }
    _emitCurrentState();
}

QCoro::Task<> BookingCubit::_getEta()
{
    const OwnerGuard guard(this);
    if (!m_orderInfo || m_orderInfo->stops().isEmpty() || !m_orderInfo->service)
        co_return;
    GetEtaParams params;
    params.pickup = m_orderInfo->stops().first();
    params.serviceId = m_orderInfo->service->id;
    emit(UILoadingState{true});
    const auto useCase = m_deps.getEta;
    auto estimating = useCase->call(std::move(params));
    const DataState<Eta> eta = co_await estimating;
    if (!guard)
        co_return;
    emit(UILoadingState{false});
    // A failed lookup emits no error and leaves the arrival time as it was, since a booking can go
    // on without it.
    if (!eta.isSuccess() || !m_orderInfo)
        co_return;
    m_orderInfo->eta = eta.data().eta;
    _emitCurrentState();
}

// Needs no OwnerGuard, because members are read only before the first wait: the pending copy and
// the bus are locals, and callKeepingAlive holds the use case.
QCoro::Task<> BookingCubit::_savePendingOrder()
{
    const std::optional<PendingOrder> pending = m_orderInfo ? m_orderInfo->toPendingOrder() : std::nullopt;
    if (!pending) {
        // An order that cannot be booked replaces no pending order: the store is only cleared.
        auto deleting = callKeepingAlive(m_deps.deletePendingOrders);
        co_await deleting;
        co_return;
    }
    const std::shared_ptr<EventBus> bus = m_deps.eventBus;
    auto saving = callKeepingAlive(m_deps.savePendingOrder, *pending);
    co_await saving;
    // The home screen reloads on this event, also when this booking screen was closed meanwhile.
    bus->fire(PendingOrderCreatedEvent{});
}

QCoro::Task<> BookingCubit::getOnGoingOrders()
{
    const OwnerGuard guard(this);
    const auto useCase = m_deps.getOnGoingOrders;
    auto loading = useCase->call();
    const DataState<QList<Order>> orders = co_await loading;
    if (guard && orders.isSuccess() && !orders.data().isEmpty())
        emit(HasOnGoingOrderState{});
}

QCoro::Task<> BookingCubit::getOrderDetail(QString orderId)
{
    const OwnerGuard guard(this);
    const auto useCase = m_deps.getOrderDetail;
    auto loading = useCase->call(std::move(orderId));
    const DataState<OrderDetail> detail = co_await loading;
    if (!guard || !detail.isSuccess())
        co_return;
    // Set before the state goes out, so that a screen starting a booking in response already has
    // the code in place. It does not touch an order under way until the payment methods are next
    // fetched.
    m_selectedPaymentCode = detail.data().paymentMethod;
    emit(GetOrderDetailSuccess{detail.data()});
}

QCoro::Task<> BookingCubit::updateRouteStops(SharedRouteStops stops)
{
    const OwnerGuard guard(this);
    if (!m_orderInfo || !stops)
        co_return;
    // Compared before the path is replaced, since the old pickup cannot be read afterwards. Only
    // the pickup matters here, because the services are looked up by its position alone.
    const QList<RouteStop> &previous = m_orderInfo->stops();
    // Any difference counts, however small.
    const bool pickupMoved = !stops->isEmpty() && !previous.isEmpty() &&
                             (stops->first().lat != previous.first().lat || stops->first().lng != previous.first().lng);
    m_orderInfo->path = std::move(stops);
    if (pickupMoved) {
        std::optional<QString> currentServiceId;
        if (m_orderInfo->service)
            currentServiceId = m_orderInfo->service->id;
        // Keeps the price marked as coming in the state _getServiceList emits, as the estimate
        // follows only after the services.
        m_preparing = true;
        auto loadingServices = _getServiceList(std::move(currentServiceId));
        co_await loadingServices;
        if (!guard)
            co_return;
        m_preparing = false;
    }
    startDetached(_estimateFee());
    startDetached(_getEta());
}

QCoro::Task<> BookingCubit::onSwitchTap()
{
    const OwnerGuard guard(this);
    if (!m_orderInfo || m_orderInfo->stops().size() <= 2)
        co_return;
    // Pickup, A, B becomes pickup, B, A. The pickup stays in place, so the services need no new
    // lookup, but the stops are part of the priced inputs and the old fee goes with the first
    // state of _estimateFee.
    m_orderInfo->path->swapItemsAt(1, 2);
    auto estimating = _estimateFee();
    co_await estimating;
    if (!guard)
        co_return;
    auto loadingEta = _getEta();
    co_await loadingEta;
}

void BookingCubit::setSelectedMethod(const QString &code, const std::optional<QString> &methodId)
{
    // Set first, because _getDefaultPaymentMethod matches the fetched methods against it.
    m_selectedPaymentCode = code;
    if (!m_paymentMethods) {
        startDetached(_getDefaultPaymentMethod(true));
    } else {
        // Without an instrument id the first method with this code is taken; with one, both must
        // match, which tells two cards of the same code apart.
        const bool matchId = methodId && !methodId->isEmpty();
        const auto found =
            std::find_if(m_paymentMethods->cbegin(), m_paymentMethods->cend(), [&](const PaymentMethod &method) {
                return method.code == code && (!matchId || method.methodId == methodId);
            });
        if (found != m_paymentMethods->cend() && m_orderInfo) {
            m_orderInfo->paymentMethod = *found;
            startDetached(_estimateFee());
        } else {
            // Fetched again, the methods are matched by the new code without regard to case.
            startDetached(_getDefaultPaymentMethod(true));
        }
    }
    // Saved whether or not a method matched above.
    startDetached(callKeepingAlive(m_deps.saveLastUsePayment, code));
}

void BookingCubit::applyRequest(const QList<SpecialRequest> &requests)
{
    if (!m_orderInfo)
        return;
    m_orderInfo->requests = requests;
    // Choosing a request shows that the hint has done its work. An empty list leaves the tooltip
    // as it is.
    if (!requests.isEmpty())
        m_showSpecialRequestTooltip = false;
    startDetached(_estimateFee());
}

void BookingCubit::removePromoCode()
{
    if (!m_orderInfo)
        return;
    m_orderInfo->promoCode.reset();
    startDetached(_estimateFee());
}

void BookingCubit::updateOrderInfo(std::shared_ptr<OrderInfo> orderInfo)
{
    if (!orderInfo)
        return;
    m_orderInfo = std::move(orderInfo);
    // Whoever hands the order over priced it as it stands (the promo list asks with its code).
    if (m_orderInfo->estimatedFee)
        m_estimatedFor = m_orderInfo->estimateInputs();
    else
        m_estimatedFor.reset();
    _emitCurrentState();
    startDetached(_savePendingOrder());
}

void BookingCubit::updateForOtherBookingInfo(const std::optional<ForOtherBookingInfo> &info)
{
    if (!m_orderInfo)
        return;
    // The passenger is not among the priced inputs, so the fee survives this change.
    m_orderInfo->forOtherBooking = info;
    _emitCurrentState();
}

void BookingCubit::removeForOtherBookingInfo()
{
    updateForOtherBookingInfo(std::nullopt);
}

QCoro::Task<> BookingCubit::onBookTap()
{
    const OwnerGuard guard(this);
    if (m_creatingOrder)
        co_return;
    // Runs before the order is checked and copied, so neither isValid nor the creation request
    // sees a price for other inputs.
    _dropUnfitEstimate();
    const std::shared_ptr<OrderInfo> current = m_orderInfo;
    if (!current || !current->isValid()) {
        _trackBookBtnEvent(current ? *current : OrderInfo(), std::nullopt);
        co_return;
    }
    // A local copy, because the request and the analytics after the wait must not depend on
    // m_orderInfo, which may be replaced or gone by then.
    const OrderInfo order = current->forCreation();
    // Raised before the first emission and the wait, so a second press returns at the top and
    // cannot create another order.
    m_creatingOrder = true;
    _emitCurrentState();
    emit(UILoadingState{true});
    const auto createOrder = m_deps.createOrder;
    const auto deletePendingOrders = m_deps.deletePendingOrders;
    auto creating = createOrder->call(order);
    const DataState<Order> created = co_await creating;
    // The order exists once created, so the pending copy goes and the analytics are reported
    // even when the screen was closed meanwhile; only the states need the state holder.
    if (guard)
        emit(UILoadingState{false});
    if (created.isSuccess()) {
        // Book stays busy: this booking is done. The screens hand the order to the host and ask
        // to be closed only after these calls have gone out.
        const QString orderId = created.data().id;
        if (guard)
            emit(CreateOrderSuccess{orderId, order.paymentMethod.value_or(PaymentMethod{})});
        startDetached(callKeepingAlive(deletePendingOrders));
        // Success reports two events, the created order with its id and then the press itself. An
        // invalid order or a failed creation reports only the press. The method is static, so it
        // can run after this object is gone.
        _trackBookBtnEvent(order, orderId);
        _trackBookBtnEvent(order, std::nullopt);
        co_return;
    }
    if (guard) {
        // Lowered before the error is emitted, so whoever reacts to the error already finds Book
        // available again.
        m_creatingOrder = false;
        if (const ErrorPtr error = created.error())
            emit(UIErrorState{error});
        _emitCurrentState();
    }
    _trackBookBtnEvent(order, std::nullopt);
}

void BookingCubit::_trackBookBtnEvent(const OrderInfo &order, const std::optional<QString> &orderId)
{
    if (orderId)
        AnalyticsEvents::track([&] { return AnalyticsEvents::placeOrderBookCreated(*orderId, order); });
    else
        AnalyticsEvents::track([&] { return AnalyticsEvents::placeOrderBook(order); });
}

QCoro::Task<DataState<QList<EstimatedFeeData>>> BookingCubit::estimateServices()
{
    EstimateServicesFeeParams params;
    // Cloned, so that changes made to the order while the request runs do not reach it. No member
    // is used after the wait, hence no guard.
    if (m_orderInfo)
        params.orderInfo = m_orderInfo->clone();
    for (const ServiceProvider &service : m_services)
        params.serviceIds.append(service.id);
    const auto useCase = m_deps.estimateServicesFee;
    auto estimating = useCase->call(std::move(params));
    co_return co_await estimating;
}

QCoro::Task<DataState<Eta>> BookingCubit::etaOf(QString serviceId)
{
    // The lookup starts from the pickup, so without one the caller gets a failure and no request
    // is sent.
    if (!m_orderInfo || m_orderInfo->stops().isEmpty())
        co_return DataState<Eta>::failed();
    GetEtaParams params;
    params.pickup = m_orderInfo->stops().first();
    params.serviceId = std::move(serviceId);
    const auto useCase = m_deps.getEta;
    auto estimating = useCase->call(std::move(params));
    co_return co_await estimating;
}

QCoro::Task<> BookingCubit::chooseService(QString serviceId)
{
    const OwnerGuard guard(this);
    if (!m_orderInfo || (m_orderInfo->service && m_orderInfo->service->id == serviceId))
        co_return;
    const auto offered = std::find_if(m_services.cbegin(), m_services.cend(),
                                      [&](const ServiceProvider &service) { return service.id == serviceId; });
    // m_services holds the last fetched list, so a service from an older list that is no longer
    // offered is ignored.
    if (offered == m_services.cend())
        co_return;
    m_orderInfo->service = *offered;
    m_orderInfo->validateRequests();
    // The old service's price no longer fits (the emission drops it); its arrival time goes too.
    m_orderInfo->eta.reset();
    _emitCurrentState();
    AnalyticsEvents::track([&] { return AnalyticsEvents::placeOrderChangeService(serviceId); });
    auto estimating = _estimateFee();
    co_await estimating;
    if (!guard)
        co_return;
    auto loadingEta = _getEta();
    co_await loadingEta;
}

QCoro::Task<> BookingCubit::getDriverInfoBookNow(QString code, QString serviceId)
{
    const OwnerGuard guard(this);
    GetDriverInfoBookNowParams params;
    params.code = std::move(code);
    params.serviceId = std::move(serviceId);
    emit(UILoadingState{true});
    const auto useCase = m_deps.getDriverInfoBookNow;
    auto loading = useCase->call(std::move(params));
    const DataState<DriverInfoBookNow> driver = co_await loading;
    if (!guard)
        co_return;
    emit(UILoadingState{false});
    // A driver is found only when the answer names one: an answer without the driver's id (an
    // empty object) would book without the driver.
    if (driver.isSuccess() && driver.data().id && !driver.data().id->isEmpty()) {
        emit(GetDriverInfoBookNowSuccess{driver.data()});
        co_return;
    }
    // Every failed lookup is reported, with the back end's error record when it gave one; the
    // screen shows its general text for the others (a page that is not JSON, an unreadable or
    // empty answer, no answer at all).
    const auto failure = std::dynamic_pointer_cast<const HttpExchangeError>(driver.error());
    emit(GetDriverInfoBookNowError{failure ? failure->httpError() : HttpError{}});
}

} // namespace corvela
