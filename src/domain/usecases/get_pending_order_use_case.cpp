#include "domain/usecases/get_pending_order_use_case.h"

#include "core/async/detached.h"
#include "core/geometry/geo_math.h"
#include "domain/usecases/get_on_going_orders_use_case.h"

#include <QDateTime>

#include <utility>

namespace corvela {

namespace {
// The distance check passes when the host has no position or the order no stop.
QCoro::Task<bool> isNearUser(PendingOrder order, std::shared_ptr<HostLocation> host)
{
    if (!host)
        co_return true;
    auto locating = host->getCurrentLocation();
    const std::optional<RouteStop> user = co_await locating;
    if (!user || order.routeStops.isEmpty())
        co_return true;
    const RouteStop &pickup = order.routeStops.first();
    const double meters = GeoMath::distance(user->lat, user->lng, pickup.lat, pickup.lng);
    co_return !(meters > GetPendingOrderUseCase::kMaxDistanceMeters);
}

// After a creation that was sent and never answered, the order may exist on the back end: the
// pending order is offered again only once the user's ongoing orders are known and there are
// none. While they cannot be read, or one is under way, it stays stored and is not offered.
QCoro::Task<bool> mayBeOffered(std::shared_ptr<OrderRepository> repository)
{
    auto askingStore = repository->isCreationSent();
    const DataState<bool> sent = co_await askingStore;
    if (sent.isSuccess() && !sent.data())
        co_return true;
    GetOnGoingOrdersUseCase ongoingOrders(repository);
    auto askingBackEnd = ongoingOrders.call();
    const DataState<QList<Order>> ongoing = co_await askingBackEnd;
    if (!ongoing.isSuccess() || !ongoing.data().isEmpty())
        co_return false;
    startDetached(repository->clearCreationSent());
    co_return true;
}

} // namespace

GetPendingOrderUseCase::GetPendingOrderUseCase(std::shared_ptr<OrderRepository> repository,
                                               std::shared_ptr<HostLocation> hostLocation)
    : m_repository(std::move(repository))
    , m_hostLocation(std::move(hostLocation))
{}

bool GetPendingOrderUseCase::isRecent(qint64 createdAtMs, qint64 nowMs)
{
    // An order made "in the future" was priced while the clock was ahead: its real age is
    // unknown, so it is not taken for fresh.
    if (nowMs < createdAtMs)
        return false;
    const qint64 wholeMinutes = (nowMs - createdAtMs) / 60000; // truncated
    return wholeMinutes <= kMaxAgeMinutes;
}

QCoro::Task<DataState<PendingOrder>> GetPendingOrderUseCase::call()
{
    const std::shared_ptr<OrderRepository> repository = m_repository;
    const std::shared_ptr<HostLocation> host = m_hostLocation;
    auto loading = repository->getPendingOrders();
    const DataState<QList<PendingOrder>> stored = co_await loading;
    if (!stored.isSuccess() || stored.data().isEmpty())
        co_return DataState<PendingOrder>::failed();

    const PendingOrder order = stored.data().first();
    if (isRecent(order.createdAt, QDateTime::currentMSecsSinceEpoch())) {
        auto checkingDistance = isNearUser(order, host);
        if (co_await checkingDistance) {
            auto checkingSent = mayBeOffered(repository);
            if (co_await checkingSent)
                co_return DataState<PendingOrder>::success(order);
            co_return DataState<PendingOrder>::failed(); // kept until the back end has answered
        }
    }

    startDetached(repository->deletePendingOrders());
    co_return DataState<PendingOrder>::failed();
}

} // namespace corvela
