/*
 * Maps a slot's position to its row kind, and each kind to its icons, hint, button action and
 * label. The functions hold no state, so a row's look and behaviour follow from its kind alone.
 * Hints and labels are returned as translation keys, not as text to show.
 */
#include "presentation/widget/search_view_type.h"

namespace corvela {

// The kind depends on the slot count too: slot 1 of 2 is DropOff, but slot 1 of 3 is FirstDropOff
// and slot 2 of 3 is SecondDropOff.
SearchViewType SearchViewTypeHelper::typeForSlot(int slot, int slotCount)
{
    if (slot <= 0)
        return SearchViewType::Pickup;
    if (slotCount < 3)
        return SearchViewType::DropOff;
    return slot == 1 ? SearchViewType::FirstDropOff : SearchViewType::SecondDropOff;
}

QString SearchViewTypeHelper::leftImage(SearchViewType type) const
{
    switch (type) {
    case SearchViewType::Pickup:
        return QStringLiteral("res/image/ic_pickup.png");
    case SearchViewType::DropOff:
        return QStringLiteral("res/image/ic_drop_off.png");
    case SearchViewType::FirstDropOff:
        return QStringLiteral("res/image/ic_one_drop_off.png");
    case SearchViewType::SecondDropOff:
        return QStringLiteral("res/image/ic_two_drop_off.png");
    }
    // Reached only by a value outside the enum, since the switch covers every kind; the same holds
    // for the other switches here.
    return {};
}

QString SearchViewTypeHelper::hintText(SearchViewType type) const
{
    return hintKey(type);
}

QString SearchViewTypeHelper::hintKey(SearchViewType type)
{
    // All three drop-off kinds share one hint.
    return type == SearchViewType::Pickup ? QStringLiteral("enter_pickup_point") : QStringLiteral("enter_destination");
}

QString SearchViewTypeHelper::rightImage(SearchViewType type) const
{
    switch (type) {
    case SearchViewType::Pickup:
        return QStringLiteral("res/image/ic_clear.png");
    case SearchViewType::DropOff:
        return QStringLiteral("res/image/ic_add_drop_off.png");
    case SearchViewType::FirstDropOff:
        return QStringLiteral("res/image/ic_remove_drop_off.png");
    case SearchViewType::SecondDropOff:
        return QStringLiteral("res/image/ic_switch_drop_off.png");
    }
    return {};
}

// Must stay in step with rightImage and rightLabel, which describe the same button: the add,
// remove and swap cases pair up in all three.
SearchViewAction SearchViewTypeHelper::rightAction(SearchViewType type) const
{
    switch (type) {
    case SearchViewType::Pickup:
        return SearchViewAction::Focus;
    case SearchViewType::DropOff:
        return SearchViewAction::Add;
    case SearchViewType::FirstDropOff:
        return SearchViewAction::Remove;
    case SearchViewType::SecondDropOff:
        return SearchViewAction::Swap;
    }
    return SearchViewAction::Focus;
}

QString SearchViewTypeHelper::rightLabel(SearchViewType type) const
{
    switch (type) {
    // An empty key, as a pickup row does not show this button.
    case SearchViewType::Pickup:
        return {};
    case SearchViewType::DropOff:
        return QStringLiteral("add_stop");
    case SearchViewType::FirstDropOff:
        return QStringLiteral("remove_stop");
    case SearchViewType::SecondDropOff:
        return QStringLiteral("swap_stops");
    }
    return {};
}

} // namespace corvela
