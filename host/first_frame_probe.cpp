#include "first_frame_probe.h"

#include "item_finder.h"
#include "profile_host.h"

#include <QThread>

namespace corvela::host {

FirstFrameProbe::FirstFrameProbe(QStringList targets, std::function<QQuickWindow *()> window, QElapsedTimer sinceMain)
    : m_targets(std::move(targets))
    , m_window(std::move(window))
    , m_sinceMain(sinceMain)
{
    // The module makes its window once it has started; until then there is nothing to watch.
    m_windowWait.setInterval(2);
    connect(&m_windowWait, &QTimer::timeout, this, &FirstFrameProbe::lookForWindow);
    m_windowWait.start();
}

void FirstFrameProbe::lookForWindow()
{
    QQuickWindow *window = m_window();
    if (!window)
        return;
    m_windowWait.stop();
    m_watched = window;
    // Looked at as the frame is swapped when this thread rendered it, so that work queued behind
    // the frame does not count; a frame from a render thread is looked at on this thread after it.
    m_frames = connect(
        window, &QQuickWindow::frameSwapped, this,
        [this] {
            if (QThread::currentThread() == thread())
                check();
            else
                QMetaObject::invokeMethod(this, &FirstFrameProbe::check, Qt::QueuedConnection);
        },
        Qt::DirectConnection);
    window->update();
}

void FirstFrameProbe::check()
{
    if (!m_watched)
        return;
    const ItemFinder finder(*m_watched);
    for (const QString &target : std::as_const(m_targets))
        if (finder.find(target).isEmpty())
            return;
    disconnect(m_frames);
    Json shows = Json::array();
    for (const QString &target : std::as_const(m_targets))
        shows.push_back(target.toStdString());
    ProfileHost::print(Json{{"event", "firstFrame"}, {"shows", shows}, {"ms", m_sinceMain.elapsed()}});
}

} // namespace corvela::host
