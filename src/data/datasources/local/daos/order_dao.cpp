#include "data/datasources/local/daos/order_dao.h"

namespace corvela {

QCoro::Task<PendingOrder> OrderDao::savePendingOrder(PendingOrder order)
{
    const qint64 key = order.storeKey && m_box.containsKey(*order.storeKey) ? *order.storeKey : m_box.nextKey();
    order.storeKey = key;
    co_await m_box.put(key, order);
    co_return order;
}

QCoro::Task<QList<PendingOrder>> OrderDao::getPendingOrderList() const
{
    co_return m_box.values();
}

QCoro::Task<void> OrderDao::deleteAllPendingOrder()
{
    co_await m_box.clear();
}

} // namespace corvela
