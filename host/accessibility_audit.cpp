/*
 * Judges the window in one pass: collect() flattens the item tree, then problems() tests each item
 * that is shown and not under an ignored one, first as a control, else as an image. Both tests go
 * through namedOwner(), which climbs from an item towards the root to find who speaks for it.
 * Names and roles come from Qt's accessibility interface, so the audit works on what a screen
 * reader is given. No state is kept between calls.
 */
#include "accessibility_audit.h"

#include "item_finder.h"

#include <QAccessible>
#include <QQuickItem>
#include <QQuickWindow>

namespace corvela::host {

namespace {

// The attached Accessible object of an item, when its QML sets any Accessible property.
const QObject *attachedAccessible(const QQuickItem &item)
{
    // QML's attached object is a QObject child of its item and its class is private to Qt, hence
    // the match by class name.
    for (const QObject *child : item.children())
        if (child->inherits("QQuickAccessibleAttached"))
            return child;
    return nullptr;
}

bool isIgnored(const QQuickItem &item)
{
    const QObject *attached = attachedAccessible(item);
    return attached && attached->property("ignored").toBool();
}

bool hasControlRole(const QQuickItem &item)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(const_cast<QQuickItem *>(&item));
    if (!accessible)
        return false;
    const QAccessible::Role role = accessible->role();
    // Client and Pane are generic roles that tell a listener nothing about use, so they count as
    // no role.
    return role != QAccessible::NoRole && role != QAccessible::Client && role != QAccessible::Pane;
}

bool isImage(const QQuickItem &item)
{
    return item.inherits("QQuickImage") || item.inherits("QQuickAnimatedImage");
}

void collect(QQuickItem *item, QList<QQuickItem *> &items)
{
    items.append(item);
    for (QQuickItem *child : item->childItems())
        collect(child, items);
}

} // namespace

const QQuickItem *AccessibilityAudit::namedOwner(const QQuickItem &item)
{
    for (const QQuickItem *at = &item; at; at = at->parentItem()) {
        if (attachedAccessible(*at) && !ItemFinder::accessibleName(*at).isEmpty())
            return at;
        // The climb ends at a scrolling area, after testing the area itself, so a named page
        // around a list cannot speak for an unnamed row in it.
        if (at->inherits("QQuickFlickable") || !at->parentItem())
            break;
    }
    return nullptr;
}

bool AccessibilityAudit::isContainer(const QQuickItem &item)
{
    return item.inherits("QQuickFlickable") || item.inherits("corvela::MapView") ||
           QByteArray(item.metaObject()->className()).startsWith("MapView");
}

bool AccessibilityAudit::insideIgnored(const QQuickItem &item)
{
    for (const QQuickItem *at = &item; at; at = at->parentItem())
        if (isIgnored(*at))
            return true;
    return false;
}

QStringList AccessibilityAudit::problems(const QQuickWindow &window)
{
    QStringList found;
    const ItemFinder finder(window);
    QList<QQuickItem *> items;
    if (QQuickItem *root = window.contentItem())
        collect(root, items);
    for (const QQuickItem *item : std::as_const(items)) {
        if (!finder.isShown(*item) || insideIgnored(*item))
            continue;
        if (ItemFinder::takesInput(*item) && !isContainer(*item)) {
            const QQuickItem *owner = namedOwner(*item);
            if (!owner)
                found.append(ItemFinder::describe(*item) + QStringLiteral(": no accessible name"));
            else if (!hasControlRole(*owner))
                found.append(ItemFinder::describe(*owner) + QStringLiteral(": no accessible role"));
            // The item's own box: a text input's bounding rectangle is only that of its text.
            const QSizeF size = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).size();
            // Half a unit of slack absorbs rounding in the scene mapping: 43.6 passes, 43.4 is
            // reported.
            if (size.width() < kMinTarget - 0.5 || size.height() < kMinTarget - 0.5)
                found.append(ItemFinder::describe(*item) + QStringLiteral(": tap target smaller than 44x44"));
        } else if (isImage(*item) && item->width() > 0 && item->height() > 0) {
            const QQuickItem *owner = namedOwner(*item);
            if (!owner)
                found.append(ItemFinder::describe(*item) +
                             QStringLiteral(": image neither described nor marked decorative (Accessible.ignored)"));
        }
    }
    // Two touch areas in one control without a role yield the same line for their shared owner.
    found.removeDuplicates();
    return found;
}

} // namespace corvela::host
