#pragma once
// What a rider on a small phone, with large text or in sunlight meets on screen, found on what the
// window shows now:
//  - a text cut without an ellipsis, running out of its box, or wrapped inside a word (a name
//    wraps between words; only a text that asks for it, Text.WrapAnywhere, breaks anywhere);
//  - a control whose tappable area overlaps another control's (one laid wholly inside another, a
//    close button in a pill, is by design), that a tap at its centre does not reach, or that stands
//    under a toast or the phone's status bar or home indicator;
//  - a text whose contrast with the ground it is drawn on is below 4.5:1 (3:1 for large text, 24
//    pixels or 19 bold, and for the brand's orange, which the main action uses as its ground or
//    text). Disabled controls and signs without letters are left alone.

#include <QColor>
#include <QStringList>

class QQuickWindow;

namespace corvela::host {

namespace LayoutAudit {

inline constexpr double kMinContrast = 4.5;
inline constexpr double kMinLargeContrast = 3.0;

// Only the screen the rider acts on counts: what a dialog dims is not read or tapped.
// One line per fault, naming the item (ItemFinder::describe) and what is wrong; empty: none.
QStringList problems(QQuickWindow &window);

// The contrast ratio of two opaque colours (1 to 21).
double contrast(QColor a, QColor b);

} // namespace LayoutAudit

} // namespace corvela::host
