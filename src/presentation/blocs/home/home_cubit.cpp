/*
 * Feeds the home screen by running one use case per request and emitting its result as a state.
 * Construction subscribes to the event bus and starts asking the host for an order request; that
 * path runs the ongoing-order check first and emits the requested stops only when the check finds
 * nothing. Failed loads of places, history or a pending order emit nothing.
 */
#include "presentation/blocs/home/home_cubit.h"

#include "core/async/detached.h"
#include "platform_channel/platform_channel.h"

#include <QPointer>

namespace corvela {

// The base classes are initialised before m_deps, so the event bus is read before the move empties
// dependencies.
HomeCubit::HomeCubit(Dependencies dependencies, QObject *parent)
    : Cubit(UIInitialState{}, parent)
    , EventBusMixin(dependencies.eventBus)
    , m_deps(std::move(dependencies))
{
    QPointer self(this);
    listenEvent<Event>([self](const Event &event) {
        if (self && dynamic_cast<const PendingOrderCreatedEvent *>(&event))
            startDetached(self->getPendingOrder());
    });
    startDetached(_checkCreateOrderRequest());
}

void HomeCubit::close()
{
    cancelSubscriptions();
    Cubit::close();
}

QCoro::Task<bool> HomeCubit::getOnGoingOrders()
{
    QPointer self(this);
    // The local copy keeps the use case alive across the wait, even if the cubit is destroyed
    // meanwhile; the other loaders do the same.
    const auto useCase = m_deps.getOnGoingOrders;
    auto ongoingOrders = useCase->call();
    const auto result = co_await ongoingOrders;
    // A failed check counts as no order in progress, so it does not hold back a host request.
    if (!self || !result.isSuccess() || result.data().isEmpty())
        co_return false;
    emit(HasOnGoingOrderState{});
    co_return true;
}

QCoro::Task<> HomeCubit::getSavePlaces()
{
    QPointer self(this);
    const auto useCase = m_deps.getSavePlaces;
    auto savedPlaces = useCase->call();
    const auto result = co_await savedPlaces;
    if (self && result.isSuccess())
        emit(UIDataLoadedState<QList<SavePlace>>{result.data()});
}

QCoro::Task<> HomeCubit::getSearchHistory()
{
    QPointer self(this);
    const auto useCase = m_deps.getLocalRouteStops;
    auto history = useCase->call();
    const auto result = co_await history;
    if (self && result.isSuccess())
        emit(UIDataLoadedState<QList<RouteStop>>{result.data()});
}

QCoro::Task<> HomeCubit::getCurrentLocationSDK()
{
    QPointer self(this);
    const auto useCase = m_deps.getCurrentLocation;
    auto locating = useCase->getCurrentLocationSDK();
    const std::optional<RouteStop> stop = co_await locating;
    if (self)
        emit(UIDataLoadedState<std::optional<RouteStop>>{stop});
}

QCoro::Task<> HomeCubit::getPendingOrder()
{
    QPointer self(this);
    const auto useCase = m_deps.getPendingOrder;
    auto pendingOrder = useCase->call();
    const auto result = co_await pendingOrder;
    if (self && result.isSuccess())
        emit(UIDataLoadedState<PendingOrder>{result.data()});
}

QCoro::Task<> HomeCubit::_checkCreateOrderRequest()
{
    QPointer self(this);
    // A request with a mistyped value arrives as nothing: it is dropped whole.
    auto askingHost = PlatformChannel::getCreateOrderRequest();
    const std::optional<CreateOrderRequest> request = co_await askingHost;
    if (!self || !request)
        co_return;
    auto ongoingOrders = getOnGoingOrders();
    const bool hasOnGoingOrder = co_await ongoingOrders;
    // An order in progress drops the request together with its promo code; getOnGoingOrders has
    // already emitted the state for it.
    if (self && !hasOnGoingOrder)
        _handleCreateOrderRequest(*request);
}

void HomeCubit::_handleCreateOrderRequest(const CreateOrderRequest &request)
{
    // The code is stored even when the request is refused, and a request without one leaves the
    // stored code alone.
    if (request.promoCode)
        m_deps.appConfig->promoCode = request.promoCode; // the next booking takes it
    if (!request.refused)
        emit(HasCreateOrderRequestState{request.path});
}

} // namespace corvela
