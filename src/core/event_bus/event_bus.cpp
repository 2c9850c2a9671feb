/*
 * Holds listeners weakly, so dropping the last copy of a subscription ends delivery just as
 * cancel() does, and hands each posted event to a snapshot of the list.
 */
#include "core/event_bus/event_bus.h"

#include <QCoreApplication>
#include <QTimer>

namespace corvela {

void EventSubscription::cancel()
{
    if (m_listener)
        m_listener->active = false;
}

EventSubscription EventBus::subscribe(std::function<void(const Event &)> handler)
{
    auto listener = std::make_shared<EventSubscription::Listener>();
    listener->handler = std::move(handler);
    m_listeners.removeIf([](const auto &weak) { return weak.expired() || !weak.lock()->active; });
    m_listeners.append(listener);
    return EventSubscription(listener);
}

void EventBus::post(std::shared_ptr<const Event> event)
{
    QList<std::weak_ptr<EventSubscription::Listener>> receivers = m_listeners;
    QTimer::singleShot(0, QCoreApplication::instance(), [event = std::move(event), receivers = std::move(receivers)] {
        for (const auto &weak : receivers) {
            // Checked at delivery, so a cancel after the post, even by an earlier handler in this
            // loop, still counts.
            if (const auto listener = weak.lock(); listener && listener->active)
                listener->handler(*event);
        }
    });
}

} // namespace corvela
