#pragma once
// The kinds of row of the route editor (pickup, the only drop-off, the first and the second of two
// drop-offs), what a row reports to its owner, and the images, hint and right-hand action of each
// kind.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace corvela {

namespace SearchView {
Q_NAMESPACE
QML_NAMED_ELEMENT(SearchView)

enum class Type {
    Pickup,
    DropOff,       // the only drop-off: offers add
    FirstDropOff,  // the first of two drop-offs: offers remove
    SecondDropOff, // the second of two drop-offs: offers swap
};
Q_ENUM_NS(Type)

// What a row reports, with its text for Focus and OnChanged and the empty text otherwise.
enum class Action { Focus, ClearText, Add, Remove, Swap, OnChanged };
Q_ENUM_NS(Action)
} // namespace SearchView

using SearchViewType = SearchView::Type;
using SearchViewAction = SearchView::Action;

class SearchViewTypeHelper : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The row kind of `slot` in a route of `slotCount` slots (2 or 3).
    static SearchViewType typeForSlot(int slot, int slotCount);
    // The translation key of the empty field's hint.
    static QString hintKey(SearchViewType type);

    // The stop's icon (16 by 16).
    Q_INVOKABLE QString leftImage(corvela::SearchView::Type type) const;
    // The translation key of the empty field's hint.
    Q_INVOKABLE QString hintText(corvela::SearchView::Type type) const;
    // The right button's image (40 by 40); a pickup row never shows its button.
    Q_INVOKABLE QString rightImage(corvela::SearchView::Type type) const;
    // The action of the right button; Focus for a pickup, which has none.
    Q_INVOKABLE corvela::SearchView::Action rightAction(corvela::SearchView::Type type) const;
    // The translation key naming the right button for accessibility.
    Q_INVOKABLE QString rightLabel(corvela::SearchView::Type type) const;
};

} // namespace corvela
