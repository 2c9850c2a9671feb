/*
 * Creates an order only after settling an earlier creation that may still be open. The
 * repository's mark of an unanswered creation leads to a look at the ongoing orders, and only an
 * empty list clears the mark and lets the new creation through.
 */
#include "domain/usecases/create_order_use_case.h"

#include "domain/usecases/get_on_going_orders_use_case.h"

namespace corvela {

QCoro::Task<DataState<Order>> CreateOrderUseCase::call(OrderInfo params)
{
    // The coroutine frame holds its own reference, so the repository outlives a use case released
    // during a wait.
    const std::shared_ptr<OrderRepository> repository = m_repository;
    auto askingStore = repository->isCreationSent();
    const DataState<bool> sent = co_await askingStore;
    // When the mark itself cannot be read, the check is skipped and the order is sent.
    if (sent.isSuccess() && sent.data()) {
        GetOnGoingOrdersUseCase ongoingOrders(repository);
        auto askingBackEnd = ongoingOrders.call();
        const DataState<QList<Order>> ongoing = co_await askingBackEnd;
        if (!ongoing.isSuccess())
            co_return DataState<Order>::failed(ongoing.error());
        if (!ongoing.data().isEmpty())
            co_return DataState<Order>::failed(
                std::make_shared<PlainError>(QStringLiteral("an order of the user is already under way")));
        auto forgetting = repository->clearCreationSent();
        co_await forgetting;
    }
    auto creating = repository->createOrder(std::move(params));
    co_return co_await creating;
}

} // namespace corvela
