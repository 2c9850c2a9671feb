#pragma once
// What the route editing screen is opened with.

#include "domain/entities/route_stop.h"

#include <QList>

#include <optional>

namespace corvela {

struct AddLocationArguments
{
    // The route to edit, pickup first; slots may be empty. Absent: a new route of two empty slots.
    std::optional<QList<std::optional<RouteStop>>> routeStops;
    // A stop to put into slot `index` before the screen shows.
    std::optional<RouteStop> routeStop;
    // The slot to edit first (0 is the pickup); absent means slot 1, the first drop-off.
    std::optional<int> index;
    // true: hand the finished route back to the caller; false: go on to destination confirmation.
    bool needReturnResult = false;

    bool operator==(const AddLocationArguments &) const = default;
};

} // namespace corvela
