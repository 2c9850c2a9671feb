/*
 * Replaces the stored pending order in two awaited steps, because GetPendingOrderUseCase looks
 * only at the first stored entry.
 */
#include "domain/usecases/save_pending_order_use_case.h"

#include <utility>

namespace corvela {

SavePendingOrderUseCase::SavePendingOrderUseCase(std::shared_ptr<OrderRepository> repository)
    : m_repository(std::move(repository))
{}

QCoro::Task<DataState<Unit>> SavePendingOrderUseCase::call(PendingOrder params)
{
    // Holds the repository across both awaits, even if this use case is released meanwhile.
    const std::shared_ptr<OrderRepository> repository = m_repository;
    auto deleting = repository->deletePendingOrders();
    co_await deleting; // a failed delete does not stop the save
    auto saving = repository->savePendingOrder(std::move(params));
    co_return co_await saving;
}

} // namespace corvela
