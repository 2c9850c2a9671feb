#include "data/datasources/local/daos/order_dao.h"

namespace corvela {

QCoro::Task<PendingOrder> OrderDao::savePendingOrder(PendingOrder order)
{
    const qint64 key = order.storeKey && m_box.containsKey(*order.storeKey) ? *order.storeKey : m_box.nextKey();
    order.storeKey = key;
    auto writing = m_box.put(key, order);
    co_await writing;
    co_return order;
}

QCoro::Task<QList<PendingOrder>> OrderDao::getPendingOrderList() const
{
    co_return m_box.values();
}

QCoro::Task<void> OrderDao::deleteAllPendingOrder()
{
    // Both are queued now, in this order, so a save asked for later still comes after them.
    auto clearing = m_box.clear();
    auto clearingSent = m_sent.clear();
    co_await clearing;
    co_await clearingSent;
}

QCoro::Task<void> OrderDao::markCreationSent(PendingOrder order)
{
    order.storeKey.reset();
    auto writing = m_sent.put(0, std::move(order));
    co_await writing;
}

QCoro::Task<void> OrderDao::clearCreationSent()
{
    auto clearing = m_sent.clear();
    co_await clearing;
}

} // namespace corvela
