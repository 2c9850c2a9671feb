#pragma once
// Finds what a rider sees in a Qt Quick window: controls by their accessible name (the handle a
// screen reader uses too), else by their visible text; and which item a finger at a point would
// reach. Only items that are shown count: visible, not fully transparent, not clipped away and
// inside the window.

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QStringList>

class QQuickItem;
class QQuickWindow;

namespace corvela::host {

class ItemFinder
{
public:
    explicit ItemFinder(const QQuickWindow &window);

    // The shown items that `target` names, topmost first: those whose accessible name matches,
    // else those whose text matches. `*` in `target` stands for any run of characters.
    QList<QQuickItem *> find(const QString &target) const;

    bool isShown(const QQuickItem &item) const;
    // The part of `item` that is on screen, in window coordinates (empty when none).
    QRectF shownRect(const QQuickItem &item) const;

    // The accessible names and the texts on screen, top of the window first, without repeats.
    QStringList shownNames() const;
    QStringList shownTexts() const;

    // The item that a tap at `point` (window coordinates) reaches: the topmost shown item there
    // that takes pointer input. With `includeDisabled`, disabled items count too.
    QQuickItem *inputItemAt(QPointF point, bool includeDisabled = false) const;

    // Whether `item` itself takes pointer input (mouse, touch or a pointer handler); with
    // `includeDisabled`, also while it is switched off.
    static bool takesInput(const QQuickItem &item, bool includeDisabled = false);
    // Whether `item` or anything inside it has a touch area: a control rather than a label.
    static bool hasInputArea(const QQuickItem &item);

    static QString accessibleName(const QQuickItem &item);
    // The "text" property of text items and controls; empty for other items.
    static QString text(const QQuickItem &item);
    // The accessible name, else the item's own text, else the first text inside it.
    static QString label(const QQuickItem &item);
    // Type, label and place, e.g. `MouseArea "Back" at 16,16 40x40`.
    static QString describe(const QQuickItem &item);
    static bool matches(const QString &target, const QString &value);
    // The item's own box together with what it draws beyond it, in its own coordinates: an
    // empty field is as large as its box, though its text measures nothing.
    static QRectF ownRect(const QQuickItem &item);

    // Every item of the window in paint order (the last one is drawn on top).
    QList<QQuickItem *> paintOrder() const;

private:
    const QQuickWindow &m_window;
};

} // namespace corvela::host
