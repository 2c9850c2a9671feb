#pragma once
// The pending order (box "pending_order"): an order priced but not created yet. Callers keep
// at most one by deleting all before saving; the store performs the two in that order.

#include "data/datasources/local/adapters/pending_order_adapter.h"
#include "data/datasources/local/store/box.h"

#include <QCoroTask>

namespace corvela {

class OrderDao
{
public:
    explicit OrderDao(Box<PendingOrder> &box)
        : m_box(box)
    {}

    // Stores `order` under its key when it is already a record of the box, else under a new
    // one. Answers the stored order, carrying its key, once the write is committed.
    QCoro::Task<PendingOrder> savePendingOrder(PendingOrder order);
    // Every stored order in key order (empty when none); fails when one is damaged.
    QCoro::Task<QList<PendingOrder>> getPendingOrderList() const;
    QCoro::Task<void> deleteAllPendingOrder();

private:
    Box<PendingOrder> &m_box;
};

} // namespace corvela
