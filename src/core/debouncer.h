#pragma once
// Runs only the last of a burst of actions, once the burst has been quiet for the delay.

#include <QTimer>

#include <chrono>
#include <functional>

namespace corvela {

class Debouncer
{
public:
    explicit Debouncer(std::chrono::milliseconds delay = std::chrono::milliseconds(500));

    // Cancels the pending action, then schedules `action` once after the delay.
    void run(std::function<void()> action);
    // Cancels the pending action; nothing runs.
    void cancel();

private:
    QTimer m_timer;
    std::function<void()> m_action;
};

} // namespace corvela
