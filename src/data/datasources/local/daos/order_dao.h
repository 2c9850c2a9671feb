#pragma once
// The pending order (box "pending_order"): an order priced but not created yet. Callers keep
// at most one by deleting all before saving; the store performs the two in that order.
//
// Beside it, box "pending_order_sent" remembers that the creation of an order was sent and its
// outcome is not known yet (the module was killed while the back end held its answer, or the
// answer never came): the order may exist on the back end, so the pending order must not be
// offered again until the back end has said whether it does.

#include "data/datasources/local/adapters/pending_order_adapter.h"
#include "data/datasources/local/store/box.h"

#include <QCoroTask>

namespace corvela {

class OrderDao
{
public:
    OrderDao(Box<PendingOrder> &box, Box<PendingOrder> &sent)
        : m_box(box)
        , m_sent(sent)
    {}

    // Stores `order` under its key when it is already a record of the box, else under a new
    // one. Answers the stored order, carrying its key, once the write is committed.
    QCoro::Task<PendingOrder> savePendingOrder(PendingOrder order);
    // Every stored order in key order (empty when none); fails when one is damaged.
    QCoro::Task<QList<PendingOrder>> getPendingOrderList() const;
    // Removes the pending orders, then what was remembered of a creation sent: a kill between the
    // two leaves a mark without an order, which holds nothing back.
    QCoro::Task<void> deleteAllPendingOrder();

    // Remembers, once committed, that the creation of `order` is being sent.
    QCoro::Task<void> markCreationSent(PendingOrder order);
    // Whether a creation was sent and its outcome is still unknown.
    bool creationSent() const { return m_sent.size() > 0; }
    // The back end has said whether the order exists.
    QCoro::Task<void> clearCreationSent();

private:
    Box<PendingOrder> &m_box;
    Box<PendingOrder> &m_sent;
};

} // namespace corvela
