#pragma once
// A broadcast bus of event objects. Each fired event reaches the listeners subscribed at that
// moment, later on the event loop, never inside `fire`; a cancelled listener hears nothing more.

#include <QList>

#include <functional>
#include <memory>

namespace corvela {

// The most general event type: listening to it hears every event.
struct Event
{
    virtual ~Event() = default;
};

class EventSubscription
{
public:
    EventSubscription() = default;
    void cancel();

private:
    friend class EventBus;
    struct Listener
    {
        std::function<void(const Event &)> handler;
        bool active = true;
    };
    explicit EventSubscription(std::shared_ptr<Listener> l)
        : m_listener(std::move(l))
    {}
    std::shared_ptr<Listener> m_listener;
};

class EventBus
{
public:
    template<typename T> void fire(T event) { post(std::make_shared<const T>(std::move(event))); }

    template<typename T> EventSubscription listen(std::function<void(const T &)> handler)
    {
        return subscribe([h = std::move(handler)](const Event &e) {
            if (const auto *typed = dynamic_cast<const T *>(&e))
                h(*typed);
        });
    }

private:
    void post(std::shared_ptr<const Event> event);
    EventSubscription subscribe(std::function<void(const Event &)> handler);

    QList<std::weak_ptr<EventSubscription::Listener>> m_listeners;
};

} // namespace corvela
