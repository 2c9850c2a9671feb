#pragma once
// What the map picking screen is opened with.

#include "core/geometry/lat_lng.h"
#include "domain/entities/route_stop.h"

#include <optional>

namespace corvela {

struct PickAddressArguments
{
    // The point being picked is the pickup (pickup marker, entrance choice) rather than a drop-off.
    bool isPickup = false;
    // Where the map starts when no stop is given.
    std::optional<LatLng> latLng;
    // The stop the map starts from (its chosen entrance, else its own position).
    std::optional<RouteStop> routeStop;

    bool operator==(const PickAddressArguments &) const = default;
};

} // namespace corvela
