#pragma once
// What a rider using a screen reader, or with large fingers, meets on screen: every shown control
// (an item that takes taps or typing, other than scrolling areas and the map) must be named and
// have a role, on itself or on the item it belongs to, and be at least 44 by 44; every shown
// image outside a named control must be described or marked decorative (Accessible.ignored).

#include <QStringList>

class QQuickWindow;

namespace corvela::host {

namespace AccessibilityAudit {

inline constexpr double kMinTarget = 44;

// One line per fault, naming the item (ItemFinder::describe) and what it lacks; empty: none.
QStringList problems(const QQuickWindow &window);

} // namespace AccessibilityAudit

} // namespace corvela::host
