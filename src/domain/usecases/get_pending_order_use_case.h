#pragma once
// The pending order, when it may still be offered to the user.

#include "core/usecases/usecase.h"
#include "domain/repositories/host_location.h"
#include "domain/repositories/order_repository.h"

#include <memory>

namespace corvela {

class GetPendingOrderUseCase : public NoParamsUseCase<PendingOrder>
{
public:
    static constexpr qint64 kMaxAgeMinutes = 15;
    static constexpr double kMaxDistanceMeters = 300;

    GetPendingOrderUseCase(std::shared_ptr<OrderRepository> repository, std::shared_ptr<HostLocation> hostLocation);

    // The first stored order while it is at most 15 whole minutes old and its pickup is at most
    // 300 m from where the host app says the user is (no host location: no check), and, when its creation was sent
    // without an answer, once the back end lists no ongoing order of the user. A stale order starts the clearing of the
    // store (not awaited). Every other outcome is a failure without error.
    QCoro::Task<DataState<PendingOrder>> call() override;

    // Whole minutes from `createdAtMs` to `nowMs`, truncated, at most 15; a negative age (made
    // while the clock was ahead) is not recent.
    static bool isRecent(qint64 createdAtMs, qint64 nowMs);

private:
    std::shared_ptr<OrderRepository> m_repository;
    std::shared_ptr<HostLocation> m_hostLocation;
};

} // namespace corvela
