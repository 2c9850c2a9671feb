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

    // When an earlier creation was sent and never answered (a time-out, say), the order may
    // exist: it is created again only once the back end lists no ongoing order of the user.
    // While the list cannot be read, or an order is under way, nothing is sent and the result
    // is a failure (the list's error, or one saying an order is under way).
    QCoro::Task<DataState<Order>> call(OrderInfo params) override;

private:
    std::shared_ptr<OrderRepository> m_repository;
};

} // namespace corvela
