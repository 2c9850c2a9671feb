#pragma once
// A finger and a keyboard on a Qt Quick window: every action is a real input event sent to the
// window (mouse presses, moves and releases with real time stamps; key presses), so the window
// delivers it as it would a rider's. A tap on a control that is disabled or covered is refused
// with the reason, as a finger would find nothing happening.

#include <QCoroTask>
#include <QPointF>
#include <QPointer>
#include <QString>

#include <chrono>
#include <optional>

class QQuickItem;
class QQuickWindow;

namespace corvela::host {

class WindowDriver
{
public:
    using Clock = std::chrono::steady_clock;

    explicit WindowDriver(QQuickWindow &window);

    // Why a finger could not tap `item` now (not shown, outside the window, disabled, covered by
    // another control), or nothing when it can.
    std::optional<QString> tapBlocker(const QQuickItem &item) const;
    // As `tapBlocker`, and also while an item with an `interactive` property (a map, a list)
    // has it off: it ignores a drag then, as a map does while its owner moves the camera.
    std::optional<QString> dragBlocker(const QQuickItem &item) const;
    // Press and release at `point` (window coordinates).
    void tap(QPointF point);
    // Press at `from`, move by `by` over a few frames, hold still (no fling), release.
    QCoro::Task<> drag(QPointF from, QPointF by);
    // Key presses for each character, to the item with the keyboard focus.
    void typeText(const QString &text);
    // The system back action (Android's back key).
    void pressBack();

    // Drags the list `list` until a shown item matching `target` lies inside it; a failure reason
    // when both ends were reached or the time ran out.
    QCoro::Task<std::optional<QString>> scrollTo(QQuickItem *list, QString target, Clock::time_point deadline);
    // Turns the wheel picker (a Tumbler) one item at a time until its current item reads `value`.
    QCoro::Task<std::optional<QString>> turnTo(QQuickItem *tumbler, QString value, Clock::time_point deadline);

    static QPointF centreOf(const QQuickItem &item);

private:
    void sendMouse(int type, QPointF point, bool buttonDown);
    void sendKey(int type, int key, const QString &text);

    QPointer<QQuickWindow> m_window;
};

} // namespace corvela::host
