/*
 * Keeps one pending action beside a single-shot timer; each run replaces the action and restarts
 * the countdown.
 */
#include "core/debouncer.h"

namespace corvela {

Debouncer::Debouncer(std::chrono::milliseconds delay)
{
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer); // a coarse timer may fire up to 5% early
    m_timer.setInterval(delay);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // Emptied before the call, so an action that calls run() keeps its newly scheduled one.
        auto action = std::move(m_action);
        m_action = nullptr;
        if (action)
            action();
    });
}

void Debouncer::run(std::function<void()> action)
{
    m_action = std::move(action);
    m_timer.start();
}

void Debouncer::cancel()
{
    m_timer.stop();
    m_action = nullptr;
}

} // namespace corvela
