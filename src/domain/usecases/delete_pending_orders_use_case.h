/*
 * Passes the call to the order repository and returns its task unchanged. The same call forgets a
 * creation sent, so CreateOrderUseCase then has no mark that makes it look for ongoing orders.
 */
#pragma once
// Forgets the pending order.

#include "core/usecases/usecase.h"
#include "domain/repositories/order_repository.h"

#include <memory>
#include <utility>

namespace corvela {

class DeletePendingOrdersUseCase : public UseCase<Unit, void>
{
public:
    explicit DeletePendingOrdersUseCase(std::shared_ptr<OrderRepository> repository)
        : m_repository(std::move(repository))
    {}

    QCoro::Task<DataState<Unit>> call() override { return m_repository->deletePendingOrders(); }

private:
    std::shared_ptr<OrderRepository> m_repository;
};

} // namespace corvela
