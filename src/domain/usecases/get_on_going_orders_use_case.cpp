/*
 * Asks the back end for the orders in four unfinished states, then keeps those of a ride service;
 * a failed load is answered as it came.
 */
#include "domain/usecases/get_on_going_orders_use_case.h"

#include <utility>

namespace corvela {

namespace {
// Built outside the coroutine: g++ 12 cannot keep a braced list in a coroutine frame.
QList<OrderStatus> ongoingStatuses()
{
    return {OrderStatus::paying, OrderStatus::assigning, OrderStatus::accepted, OrderStatus::inProcess};
}
} // namespace

GetOnGoingOrdersUseCase::GetOnGoingOrdersUseCase(std::shared_ptr<OrderRepository> repository)
    : m_repository(std::move(repository))
{}

QCoro::Task<DataState<QList<Order>>> GetOnGoingOrdersUseCase::call()
{
    // Keeps the repository alive if this use case is released during the await.
    const std::shared_ptr<OrderRepository> repository = m_repository;
    auto loading = repository->getOrders(ongoingStatuses());
    DataState<QList<Order>> orders = co_await loading;
    if (!orders.isSuccess())
        co_return orders;
    QList<Order> rides;
    // An order without a service is dropped too: a ride, a non-ride and one without service give
    // one entry.
    for (const Order &order : orders.data())
        if (order.service && order.service->isRideService())
            rides.append(order);
    co_return DataState<QList<Order>>::success(std::move(rides));
}

} // namespace corvela
