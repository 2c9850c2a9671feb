#pragma once
// What a rider using a screen reader, or with large fingers, meets on screen: every shown control
// (an item that takes taps or typing, other than scrolling areas and the map) must be named and
// have a role, on itself or on the item it belongs to, and be at least 44 by 44; every shown
// image outside a named control must be described or marked decorative (Accessible.ignored).

#include <QStringList>

class QQuickItem;
class QQuickWindow;

namespace corvela::host {

namespace AccessibilityAudit {

inline constexpr double kMinTarget = 44;

// The item that speaks for `item`: itself or the nearest ancestor with an accessible name of its
// own (a button's touch area is usually inside the named button); null when none does.
const QQuickItem *namedOwner(const QQuickItem &item);
// Scrolling areas and the map take drags, not taps: they are not controls of their own.
bool isContainer(const QQuickItem &item);
// Whether `item` or an item it is inside is marked Accessible.ignored (decoration, a barrier).
bool insideIgnored(const QQuickItem &item);

// One line per fault, naming the item (ItemFinder::describe) and what it lacks; empty: none.
QStringList problems(const QQuickWindow &window);

} // namespace AccessibilityAudit

} // namespace corvela::host
