#pragma once
// The states of the address search state holder.

#include "core/bloc/ui_state.h"
#include "domain/entities/auto_complete.h"
#include "domain/entities/place_detail.h"
#include "domain/entities/route_stop.h"
#include "domain/entities/save_place.h"
#include "presentation/blocs/booking/pickup_location_not_support.h"

#include <optional>
#include <variant>

namespace corvela {

// The recent places from the device store; nothing when they could not be read.
struct GetLocalRouteStopsSuccess
{
    std::optional<QList<RouteStop>> routeStops;
    bool operator==(const GetLocalRouteStopsSuccess &) const = default;
};

// A ride service runs at this pickup.
struct PickupLocationIsSupport
{
    RouteStop routeStop;
    bool operator==(const PickupLocationIsSupport &) const = default;
};

using AddLocationState =
    std::variant<UIInitialState, UILoadingState, UIDataLoadedState<std::optional<RouteStop>>,
                 UIDataLoadedState<QList<SavePlace>>, UIDataLoadedState<AutoComplete>, UIDataLoadedState<PlaceDetail>,
                 GetLocalRouteStopsSuccess, PickupLocationIsSupport, PickupLocationNotSupport>;

} // namespace corvela
