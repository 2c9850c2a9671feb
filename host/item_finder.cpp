/*
 * Searches the window's item tree afresh on each call and caches nothing, so results follow the
 * scene as it is at that moment. collect() puts the tree in paint order; find() reads that list
 * backwards for topmost first, while the shown names and texts read it forwards. shownRect()
 * decides what counts as on screen for all of them. inputItemAt() takes another way: hit()
 * descends through the tree as a press would and leaves out branches that cannot get it. The
 * finder holds a reference to the window, which has to outlive it.
 */
#include "item_finder.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>

#include <algorithm>

namespace corvela::host {

namespace {

// Children in the order they are drawn: by z, ties in declaration order.
QList<QQuickItem *> drawnChildren(const QQuickItem &item)
{
    QList<QQuickItem *> children = item.childItems();
    std::stable_sort(children.begin(), children.end(),
                     [](const QQuickItem *a, const QQuickItem *b) { return a->z() < b->z(); });
    return children;
}

void collect(QQuickItem *item, QList<QQuickItem *> &out)
{
    const QList<QQuickItem *> children = drawnChildren(*item);
    auto it = children.begin();
    // Children with negative z are drawn beneath their parent, so they come before it: z of -1, 0
    // and 2 give the -1 child, the item, then the other two.
    for (; it != children.end() && (*it)->z() < 0; ++it)
        collect(*it, out);
    out.append(item);
    for (; it != children.end(); ++it)
        collect(*it, out);
}

QQuickItem *hit(QQuickItem *item, QPointF point, bool includeDisabled)
{
    using ItemFinder = corvela::host::ItemFinder;
    // A hidden or disabled item takes its whole subtree out of the search.
    if (!item->isVisible() || (!includeDisabled && !item->isEnabled()))
        return nullptr;
    const QPointF local = item->mapFromScene(point);
    // Without clip, children may lie outside their parent, so a miss on the parent's own area ends
    // the branch only when it clips.
    if (item->clip() && !item->contains(local))
        return nullptr;
    const QList<QQuickItem *> children = drawnChildren(*item);
    for (auto it = children.crbegin(); it != children.crend(); ++it) {
        if (QQuickItem *found = hit(*it, point, includeDisabled))
            return found;
    }
    return item->contains(local) && ItemFinder::takesInput(*item, includeDisabled) ? item : nullptr;
}

void appendOnce(QStringList &list, const QString &value)
{
    if (!value.isEmpty() && !list.contains(value))
        list.append(value);
}

} // namespace

ItemFinder::ItemFinder(const QQuickWindow &window)
    : m_window(window)
{}

QList<QQuickItem *> ItemFinder::paintOrder() const
{
    QList<QQuickItem *> items;
    if (QQuickItem *root = m_window.contentItem())
        collect(root, items);
    return items;
}

QRectF ItemFinder::shownRect(const QQuickItem &item) const
{
    if (!item.isVisible() || item.window() != &m_window)
        return {};
    QRectF rect = item.mapRectToScene(ownRect(item));
    for (const QQuickItem *i = &item; i; i = i->parentItem()) {
        // An ancestor's opacity does not show in the item's own value, so a transparent ancestor
        // is found only by walking up; isVisible() already accounts for the ancestors.
        if (i->opacity() <= 0)
            return {};
        // The item's own clip limits it to its own bounds, so just its ancestors' clips are
        // applied.
        if (i != &item && i->clip())
            rect &= i->mapRectToScene(i->boundingRect());
    }
    rect &= QRectF(QPointF(0, 0), m_window.size());
    return rect.isEmpty() ? QRectF() : rect;
}

bool ItemFinder::isShown(const QQuickItem &item) const
{
    return !shownRect(item).isEmpty();
}

QList<QQuickItem *> ItemFinder::find(const QString &target) const
{
    const QList<QQuickItem *> items = paintOrder();
    QList<QQuickItem *> byName;
    QList<QQuickItem *> byText;
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        QQuickItem *item = *it;
        if (!isShown(*item))
            continue;
        if (matches(target, accessibleName(*item)))
            byName.append(item);
        else if (matches(target, text(*item)))
            byText.append(item);
    }
    // An item whose name matches is not tested by text; text matches are returned only when no
    // shown item matched by name.
    return byName.isEmpty() ? byText : byName;
}

QStringList ItemFinder::shownNames() const
{
    QStringList names;
    for (const QQuickItem *item : paintOrder()) {
        const QString name = accessibleName(*item);
        // Names that merely repeat the item's text are left to shownTexts(), so a report does not
        // list them twice.
        if (name != text(*item) && isShown(*item))
            appendOnce(names, name);
    }
    return names;
}

QStringList ItemFinder::shownTexts() const
{
    QStringList texts;
    for (const QQuickItem *item : paintOrder()) {
        if (isShown(*item))
            appendOnce(texts, text(*item));
    }
    return texts;
}

QQuickItem *ItemFinder::inputItemAt(QPointF point, bool includeDisabled) const
{
    QQuickItem *root = m_window.contentItem();
    return root ? hit(root, point, includeDisabled) : nullptr;
}

bool ItemFinder::takesInput(const QQuickItem &item, bool includeDisabled)
{
    // MouseArea has an "enabled" of its own that leaves the item enabled but ignores presses.
    if (!includeDisabled && !item.property("enabled").toBool())
        return false;
    // Text takes presses only to follow links and lets every other one through.
    if (item.inherits("QQuickText"))
        return false;
    if (item.acceptedMouseButtons() != Qt::NoButton || item.acceptTouchEvents())
        return true;
    // Pointer handlers (TapHandler, DragHandler...) are children of the item they serve.
    return std::any_of(item.children().cbegin(), item.children().cend(), [includeDisabled](const QObject *child) {
        return child->inherits("QQuickPointerHandler") && (includeDisabled || child->property("enabled").toBool());
    });
}

bool ItemFinder::hasInputArea(const QQuickItem &item)
{
    // Counts switched-off input as well, so a disabled button is still told from a label.
    if (takesInput(item, true))
        return true;
    const QList<QQuickItem *> children = item.childItems();
    return std::any_of(children.cbegin(), children.cend(),
                       [](const QQuickItem *child) { return hasInputArea(*child); });
}

QString ItemFinder::accessibleName(const QQuickItem &item)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(const_cast<QQuickItem *>(&item));
    return accessible ? accessible->text(QAccessible::Name) : QString();
}

QString ItemFinder::text(const QQuickItem &item)
{
    const QVariant value = item.property("text");
    // A "text" property of another type, or none at all, gives an empty string rather than a
    // conversion.
    return value.metaType() == QMetaType::fromType<QString>() ? value.toString() : QString();
}

QString ItemFinder::label(const QQuickItem &item)
{
    if (QString name = accessibleName(item); !name.isEmpty())
        return name;
    if (QString own = text(item); !own.isEmpty())
        return own;
    for (const QQuickItem *child : item.childItems()) {
        if (QString inner = label(*child); !inner.isEmpty())
            return inner;
    }
    return {};
}

QString ItemFinder::describe(const QQuickItem &item)
{
    QString type = QString::fromLatin1(item.metaObject()->className());
    if (type.startsWith(QLatin1String("QQuick")))
        type = type.mid(6);
    // Types defined in QML carry a generated suffix: MapView_QMLTYPE_12 becomes MapView, as
    // QQuickText became Text above.
    type = type.section(QLatin1String("_QML"), 0, 0);
    const QRect rect = item.mapRectToScene(ownRect(item)).toRect();
    const QString name = label(item);
    return QStringLiteral("%1%2 at %3,%4 %5x%6")
        .arg(type, name.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(name))
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

QRectF ItemFinder::ownRect(const QQuickItem &item)
{
    const QRectF box(0, 0, item.width(), item.height());
    const QRectF drawn = item.boundingRect();
    // An item without width or height may still draw, so its bounding rectangle stands alone then.
    if (box.isEmpty())
        return drawn;
    return drawn.isEmpty() ? box : box.united(drawn);
}

bool ItemFinder::matches(const QString &target, const QString &value)
{
    // Nothing matches an empty value, not even a target of `*`.
    if (value.isEmpty())
        return false;
    if (!target.contains(QLatin1Char('*')))
        return value == target;
    // Only `*` is special (Qt's own wildcards treat "/" as a path separator).
    QStringList parts = target.split(QLatin1Char('*'));
    for (QString &part : parts)
        part = QRegularExpression::escape(part);
    // Anchored, so the whole value has to match: `Ben*market` becomes Ben.*market, and the dot
    // option lets `*` span line breaks.
    return QRegularExpression(QRegularExpression::anchoredPattern(parts.join(QStringLiteral(".*"))),
                              QRegularExpression::DotMatchesEverythingOption)
        .match(value)
        .hasMatch();
}

} // namespace corvela::host
