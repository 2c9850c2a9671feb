#pragma once
// The user's ride orders that are still in progress.

#include "core/usecases/usecase.h"
#include "domain/repositories/order_repository.h"

#include <memory>

namespace corvela {

class GetOnGoingOrdersUseCase : public NoParamsUseCase<QList<Order>>
{
public:
    explicit GetOnGoingOrdersUseCase(std::shared_ptr<OrderRepository> repository);

    // Orders paying, assigning, accepted or in process whose service is a ride service, in the
    // back end's order.
    QCoro::Task<DataState<QList<Order>>> call() override;

private:
    std::shared_ptr<OrderRepository> m_repository;
};

} // namespace corvela
