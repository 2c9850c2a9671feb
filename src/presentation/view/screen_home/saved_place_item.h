#pragma once
// One item of the home screen's sideways row of saved places: a place the user saved, or an
// item that opens the add screen (with the name it proposes, e.g. "Home").

#include "domain/entities/save_place.h"

#include <QString>

#include <optional>

namespace corvela {

struct SavedPlaceItem
{
    std::optional<SavePlace> place;      // absent: an add item
    std::optional<QString> proposedName; // an add item's name for the new place; absent for "new"
    QString caption;                     // shown under the circle
    QString icon;                        // image path, chosen by the name

    bool isAdd() const { return !place.has_value(); }
    bool operator==(const SavedPlaceItem &) const = default;
};

} // namespace corvela
