#pragma once
// A place the user saved on the ride back end (home, work or any label).

#include "domain/entities/geometry.h"
#include "domain/entities/route_stop.h"

namespace corvela {

struct SavePlace
{
    QString address;
    Geometry location; // GeoJSON order
    QString name;      // the user's label

    // Throws PlainError when the location has no coordinates.
    RouteStop mapToRouteStop() const;

    bool operator==(const SavePlace &) const = default;
};

} // namespace corvela
