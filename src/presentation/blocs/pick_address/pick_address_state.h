#pragma once
// The states of the map-picking state holder.

#include "core/bloc/ui_state.h"
#include "domain/entities/route_stop.h"

#include <optional>
#include <variant>

namespace corvela {

// The map is being moved (true) or has come to rest (false).
struct DraggingState
{
    bool isDragging = false;
    bool operator==(const DraggingState &) const = default;
};

// Whether confirm (and change) may be pressed.
struct ConfirmBtnState
{
    bool enabled = false;
    bool operator==(const ConfirmBtnState &) const = default;
};

// The result of a lookup: the places around the point and the one the pin designates.
struct PickAddressState
{
    QList<RouteStop> candidates;
    std::optional<RouteStop> targetAddress;
    bool operator==(const PickAddressState &) const = default;
};

using PickAddressCubitState =
    std::variant<UIInitialState, UILoadingState, DraggingState, ConfirmBtnState, PickAddressState>;

} // namespace corvela
