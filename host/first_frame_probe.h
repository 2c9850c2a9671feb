#pragma once
// Tells when the module's window first shows what a rider waits for: after every frame it looks
// for each target (accessible name or text, as journeys find them) and, the first time all are
// on screen, prints one JSON line {"event": "firstFrame", "shows": [...], "ms": ...} (ms since
// the host's main began). The start-up benchmark waits for that line.

#include <QElapsedTimer>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace corvela::host {

class FirstFrameProbe : public QObject
{
    Q_OBJECT
public:
    FirstFrameProbe(QStringList targets, std::function<QQuickWindow *()> window, QElapsedTimer sinceMain);

private:
    void lookForWindow();
    void check();

    QStringList m_targets;
    std::function<QQuickWindow *()> m_window;
    QElapsedTimer m_sinceMain;
    QTimer m_windowWait;
    QPointer<QQuickWindow> m_watched;
    QMetaObject::Connection m_frames;
};

} // namespace corvela::host
