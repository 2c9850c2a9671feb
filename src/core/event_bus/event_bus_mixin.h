#pragma once
// Gives a state holder the shared event bus and its own list of subscriptions.

#include "core/event_bus/event_bus.h"

namespace corvela {

class EventBusMixin
{
public:
    explicit EventBusMixin(std::shared_ptr<EventBus> bus)
        : m_bus(std::move(bus))
    {}

    template<typename T> void fireEvent(T event) { m_bus->fire(std::move(event)); }

    template<typename T> void listenEvent(std::function<void(const T &)> handler)
    {
        m_subscriptions.append(m_bus->listen<T>(std::move(handler)));
    }

    // Cancels every subscription, in order.
    void cancelSubscriptions()
    {
        for (auto &s : m_subscriptions)
            s.cancel();
        m_subscriptions.clear();
    }

protected:
    ~EventBusMixin() { cancelSubscriptions(); }

private:
    std::shared_ptr<EventBus> m_bus;
    QList<EventSubscription> m_subscriptions;
};

// A pending order was saved.
struct PendingOrderCreatedEvent : Event
{
};

} // namespace corvela
