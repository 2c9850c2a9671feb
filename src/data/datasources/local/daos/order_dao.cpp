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
    auto clearing = m_box.clear();
    co_await clearing;
}

} // namespace corvela
