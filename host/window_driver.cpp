/*
 * Plays a user's input into a Qt Quick window by building mouse and key events and sending them
 * synchronously. The blocker queries are separate from the senders, which check nothing but that
 * the window exists. `scrollTo` and `turnTo` are built on `drag`: look, drag one step, wait for
 * the motion to end and look again, until a match, the deadline or a second dead end. Their pauses
 * let the event loop run, so the window and the items are held in QPointers and checked again
 * afterwards.
 */
#include "window_driver.h"

#include "item_finder.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>

namespace corvela::host {

namespace {

using namespace std::chrono_literals;

// Event time stamps in milliseconds: Flickable and friends measure speed from them.
ulong timestamp()
{
    // One clock serves the mouse and key events of all drivers, so their stamps stay comparable.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    // The first event is stamped 1 rather than 0.
    return ulong(clock.elapsed() + 1);
}

// `hit` must not be null: it is dereferenced when the first two tests fail.
bool related(const QQuickItem &target, const QQuickItem *hit)
{
    // A control's own parts or the control it is part of; for a mere label, also a sibling area
    // laid over it (a label beside the MouseArea that fills their common parent).
    if (hit == &target || target.isAncestorOf(hit) || hit->isAncestorOf(&target))
        return true;
    // A target with an input area of its own gets no such allowance; otherwise a button covered by
    // a sibling overlay would pass as tappable.
    return !ItemFinder::hasInputArea(target) && target.parentItem() && target.parentItem()->isAncestorOf(hit);
}

QString at(QPointF p)
{
    return QStringLiteral("(%1, %2)").arg(qRound(p.x())).arg(qRound(p.y()));
}

// Waits until a flickable or wheel stops moving.
QCoro::Task<> settle(QPointer<QQuickItem> item, WindowDriver::Clock::time_point deadline)
{
    // Pauses before the first look, as motion may start only after the release. An item without a
    // `moving` property ends the wait after one pause.
    do {
        auto pausing = QCoro::sleepFor(30ms);
        co_await pausing;
    } while (item && item->property("moving").toBool() && WindowDriver::Clock::now() < deadline);
}

} // namespace

WindowDriver::WindowDriver(QQuickWindow &window)
    : m_window(&window)
{}

QPointF WindowDriver::centreOf(const QQuickItem &item)
{
    // The middle of the control's box, where a finger aims, whatever its text measures.
    const QRectF box(0, 0, item.width(), item.height());
    // An item of zero width or height has an empty box, so the centre of its bounding rectangle is
    // used instead.
    return item.mapToScene(box.isEmpty() ? item.boundingRect().center() : box.center());
}

std::optional<QString> WindowDriver::tapBlocker(const QQuickItem &item) const
{
    if (!m_window)
        return QStringLiteral("the window is gone");
    const ItemFinder finder(*m_window);
    if (!finder.isShown(item))
        return QStringLiteral("is not shown");
    const QPointF centre = centreOf(item);
    if (!QRectF(QPointF(0, 0), m_window->size()).contains(centre))
        return QStringLiteral("its centre %1 is outside the window (scroll to it first)").arg(at(centre));
    if (!item.isEnabled())
        return QStringLiteral("is disabled");
    const QQuickItem *hit = finder.inputItemAt(centre);
    if (hit && related(item, hit))
        return std::nullopt;
    // A control that turned its own touch area off looks like one that a finger taps in vain.
    const QQuickItem *own = finder.inputItemAt(centre, true);
    if (own && own != hit && related(item, own))
        return QStringLiteral("is disabled (%1 takes no taps)").arg(ItemFinder::describe(*own));
    if (!hit)
        return QStringLiteral("nothing at %1 takes a tap").arg(at(centre));
    return QStringLiteral("is covered: a tap at %1 lands on %2").arg(at(centre), ItemFinder::describe(*hit));
}

std::optional<QString> WindowDriver::dragBlocker(const QQuickItem &item) const
{
    if (std::optional<QString> why = tapBlocker(item))
        return why;
    // An item without this property yields an invalid variant and counts as draggable.
    const QVariant interactive = item.property("interactive");
    if (interactive.isValid() && !interactive.toBool())
        return QStringLiteral("takes no drags now (it is not interactive)");
    return std::nullopt;
}

void WindowDriver::sendMouse(int type, QPointF point, bool buttonDown)
{
    if (!m_window)
        return;
    // Qt reports a move with no causing button, only with the buttons held; a release names the
    // left button but no longer lists it as held.
    const auto button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(QEvent::Type(type), point, point, m_window->mapToGlobal(point), button,
                      buttonDown ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    event.setTimestamp(timestamp());
    QCoreApplication::sendEvent(m_window, &event);
}

void WindowDriver::sendKey(int type, int key, const QString &text)
{
    if (!m_window)
        return;
    QKeyEvent event(QEvent::Type(type), key, Qt::NoModifier, text);
    event.setTimestamp(timestamp());
    QCoreApplication::sendEvent(m_window, &event);
}

void WindowDriver::tap(QPointF point)
{
    // The press is handled before this call returns and may close the window; the release is then
    // dropped by the check in `sendMouse`.
    sendMouse(QEvent::MouseButtonPress, point, true);
    sendMouse(QEvent::MouseButtonRelease, point, false);
}

QCoro::Task<> WindowDriver::drag(QPointF from, QPointF by)
{
    constexpr int frames = 8;
    sendMouse(QEvent::MouseButtonPress, from, true);
    for (int i = 1; i <= frames; ++i) {
        auto frame = QCoro::sleepFor(16ms);
        co_await frame;
        // Multiplying before dividing keeps the step fractional, where `i / frames` alone would be
        // 0 until the last one. For `by` = (0, -80) the offsets run -10, -20 and so on to -80.
        sendMouse(QEvent::MouseMove, from + by * i / frames, true);
    }
    // Lifted after holding still, the finger leaves no fling behind.
    auto holding = QCoro::sleepFor(120ms);
    co_await holding;
    sendMouse(QEvent::MouseButtonRelease, from + by, false);
}

void WindowDriver::typeText(const QString &text)
{
    // No modifier is sent: "a" and "A" both carry key code 0x41 and differ only in their text.
    for (const QChar c : text) {
        // Printable ASCII keys carry their upper-case code; other letters only their text.
        const int key = c.unicode() < 0x80 ? c.toUpper().unicode() : int(Qt::Key_unknown);
        sendKey(QEvent::KeyPress, key, QString(c));
        sendKey(QEvent::KeyRelease, key, QString(c));
    }
}

void WindowDriver::pressBack()
{
    sendKey(QEvent::KeyPress, Qt::Key_Back, {});
    sendKey(QEvent::KeyRelease, Qt::Key_Back, {});
}

QCoro::Task<std::optional<QString>> WindowDriver::scrollTo(QQuickItem *list, QString target, Clock::time_point deadline)
{
    QPointer<QQuickItem> guard(list);
    int direction = 1; // toward the end
    // Counts drags that moved nothing and is not reset: the first turns the search around, the
    // second ends it. A search that starts mid-list thus covers the rest of the list and then all
    // of it backwards.
    int ends = 0;
    while (guard && m_window) {
        // Looked up afresh on each pass, because a list may create and destroy its items while it
        // scrolls. The match is tested before the deadline, so a target that has just come into
        // view still counts.
        const ItemFinder finder(*m_window);
        const QRectF area = finder.shownRect(*guard);
        for (const QQuickItem *item : finder.find(target)) {
            if (guard->isAncestorOf(item) && area.contains(centreOf(*item)))
                co_return std::nullopt;
        }
        if (area.isEmpty())
            co_return QStringLiteral("the list is not shown");
        if (Clock::now() >= deadline)
            co_return QStringLiteral("the time ran out before it showed");
        // A missing `orientation` reads as 0, which is not Qt::Horizontal, so a plain flickable is
        // scrolled vertically.
        const bool horizontal = guard->property("orientation").toInt() == Qt::Horizontal;
        const QPointF before(guard->property("contentX").toReal(), guard->property("contentY").toReal());
        // One drag covers 80% of the shown area, so successive views overlap and items are not
        // skipped. In an area 400 high, going toward the end, the finger moves by -320, from 360
        // down to 40 as measured from the area's top.
        const qreal span = 0.8 * (horizontal ? area.width() : area.height()) * direction;
        const QPointF by = horizontal ? QPointF(-span, 0) : QPointF(0, -span);
        auto dragging = drag(area.center() - by / 2, by);
        co_await dragging;
        auto settling = settle(guard, deadline);
        co_await settling;
        if (!guard)
            break;
        const QPointF after(guard->property("contentX").toReal(), guard->property("contentY").toReal());
        if (after == before) {
            if (++ends == 2)
                co_return QStringLiteral("both ends of the list were reached without it");
            direction = -direction;
        }
    }
    co_return QStringLiteral("the list went away");
}

QCoro::Task<std::optional<QString>> WindowDriver::turnTo(QQuickItem *tumbler, QString value, Clock::time_point deadline)
{
    QPointer<QQuickItem> guard(tumbler);
    // Call this only while `guard` is set, as it is dereferenced unchecked. It gives an empty text
    // when the wheel has no current item.
    const auto current = [&]() -> QString {
        const auto *item = guard->property("currentItem").value<QQuickItem *>();
        return item ? ItemFinder::label(*item) : QString();
    };
    int direction = 1; // toward higher indexes
    // Shared by two dead ends: a drag that leaves the index unchanged, and a forward turn that
    // lands on 0 from a higher index. A wrapping wheel of 5 started at 3 reads 4, 0, 1, 2, 3, 4
    // and gives up on meeting 0 again, when each item has been read.
    int stuck = 0;
    while (guard && m_window) {
        if (ItemFinder::matches(value, current()))
            co_return std::nullopt;
        if (Clock::now() >= deadline)
            co_return QStringLiteral("the time ran out; it reads %1").arg(current());
        const int before = guard->property("currentIndex").toInt();
        // At least 1, because a missing or zero count would otherwise divide by zero below.
        const int rows = qMax(1, guard->property("visibleItemCount").toInt());
        // Moves by the height of one row: 150 high with 5 rows gives 30. Upward, so negative,
        // brings the next higher index.
        auto dragging = drag(centreOf(*guard), QPointF(0, -guard->height() / rows * direction));
        co_await dragging;
        auto settling = settle(guard, deadline);
        co_await settling;
        if (!guard)
            break;
        if (guard->property("currentIndex").toInt() == before) {
            if (++stuck == 2)
                co_return QStringLiteral("it does not turn (it reads %1)").arg(current());
            // A wheel that does not wrap stops at its end, so the other direction is tried once.
            direction = -direction;
        } else if (guard->property("currentIndex").toInt() == 0 && direction > 0 && before > 0) {
            // Wrapped around without meeting the value.
            if (++stuck == 2)
                co_return QStringLiteral("no item reads it");
        }
    }
    co_return QStringLiteral("the wheel picker went away");
}

} // namespace corvela::host
