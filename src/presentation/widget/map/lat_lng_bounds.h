#pragma once
// A latitude/longitude box. West greater than east means the box crosses the antimeridian.

#include "core/geometry/lat_lng.h"

namespace corvela {

struct LatLngBounds
{
    LatLng southwest;
    LatLng northeast;

    bool operator==(const LatLngBounds &) const = default;
};

} // namespace corvela
