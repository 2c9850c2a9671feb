#pragma once
// When the module's window has drawn its first frame. Work that may come after it (what the
// network answers, and what that changes on screen) waits for it, so that a quick answer does
// not hold up the first picture of the screen. Without a window on its way (a screen driven by a
// test, or once the frame is drawn) the work runs at once.

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

#include <functional>
#include <utility>

class QQuickWindow;

namespace corvela {

class FirstFrame : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // A window is being built: work waits from now on.
    void expect();
    // The window expected; the first frame it swaps lets the waiting work run.
    void watch(QQuickWindow &window);
    // No window comes after all (its view failed to load): the waiting work runs now.
    void cancel();

    bool pending() const { return m_pending; }
    // Runs `action` now, or once the first frame is drawn while `context` still exists.
    void whenDrawn(QObject *context, std::function<void()> action);

private:
    void release();

    bool m_pending = false;
    QList<std::pair<QPointer<QObject>, std::function<void()>>> m_waiting;
    QMetaObject::Connection m_frames;
};

} // namespace corvela
