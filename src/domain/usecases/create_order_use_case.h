#pragma once
// Creates the order being booked on the ride back end.

#include "core/usecases/usecase.h"
#include "domain/repositories/order_repository.h"

#include <memory>
#include <utility>

namespace corvela {

class CreateOrderUseCase : public UseCase<Order, OrderInfo>
{
public:
    explicit CreateOrderUseCase(std::shared_ptr<OrderRepository> repository)
        : m_repository(std::move(repository))
    {}

    QCoro::Task<DataState<Order>> call(OrderInfo params) override
    {
        return m_repository->createOrder(std::move(params));
    }

private:
    std::shared_ptr<OrderRepository> m_repository;
};

} // namespace corvela
