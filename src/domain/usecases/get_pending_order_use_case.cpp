#include "domain/usecases/get_pending_order_use_case.h"

#include "core/async/detached.h"
#include "core/geometry/geo_math.h"
#include "platform_channel/platform_channel.h"

#include <QDateTime>

#include <utility>

namespace corvela {

namespace {
// The distance check passes when the host has no position or the order no stop.
QCoro::Task<bool> isNearUser(PendingOrder order)
{
    auto locating = PlatformChannel::getCurrentLocation();
    const std::optional<RouteStop> user = co_await locating;
    if (!user || order.routeStops.isEmpty())
        co_return true;
    const RouteStop &pickup = order.routeStops.first();
    const double meters = GeoMath::distance(user->lat, user->lng, pickup.lat, pickup.lng);
    co_return !(meters > GetPendingOrderUseCase::kMaxDistanceMeters);
}
} // namespace

GetPendingOrderUseCase::GetPendingOrderUseCase(std::shared_ptr<OrderRepository> repository)
    : m_repository(std::move(repository))
{}

bool GetPendingOrderUseCase::isRecent(qint64 createdAtMs, qint64 nowMs)
{
    const qint64 wholeMinutes = (nowMs - createdAtMs) / 60000; // truncated
    return wholeMinutes <= kMaxAgeMinutes;
}

QCoro::Task<DataState<PendingOrder>> GetPendingOrderUseCase::call()
{
    const std::shared_ptr<OrderRepository> repository = m_repository;
    auto loading = repository->getPendingOrders();
    const DataState<QList<PendingOrder>> stored = co_await loading;
    if (!stored.isSuccess() || stored.data().isEmpty())
        co_return DataState<PendingOrder>::failed();

    const PendingOrder order = stored.data().first();
    if (isRecent(order.createdAt, QDateTime::currentMSecsSinceEpoch())) {
        auto checkingDistance = isNearUser(order);
        if (co_await checkingDistance)
            co_return DataState<PendingOrder>::success(order);
    }

    startDetached(repository->deletePendingOrders());
    co_return DataState<PendingOrder>::failed();
}

} // namespace corvela
