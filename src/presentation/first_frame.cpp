#include "presentation/first_frame.h"

#include <QQuickWindow>

namespace corvela {

void FirstFrame::expect()
{
    m_pending = true;
}

void FirstFrame::watch(QQuickWindow &window)
{
    disconnect(m_frames);
    if (!m_pending)
        return;
    // Queued: a threaded render loop swaps frames on its own thread.
    m_frames = connect(&window, &QQuickWindow::frameSwapped, this, &FirstFrame::release, Qt::QueuedConnection);
}

void FirstFrame::cancel()
{
    release();
}

void FirstFrame::whenDrawn(QObject *context, std::function<void()> action)
{
    if (m_pending)
        m_waiting.append({QPointer<QObject>(context), std::move(action)});
    else
        action();
}

void FirstFrame::release()
{
    disconnect(m_frames);
    m_pending = false;
    // An action may ask for more work; it runs at once now.
    const auto waiting = std::exchange(m_waiting, {});
    for (const auto &[context, action] : waiting) {
        if (context)
            action();
    }
}

} // namespace corvela
