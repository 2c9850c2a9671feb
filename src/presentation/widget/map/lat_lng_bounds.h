#pragma once
// A latitude/longitude box. West greater than east means the box crosses the antimeridian.

#include "domain/entities/lat_lng.h"

namespace corvela {

struct LatLngBounds
{
    LatLng southwest;
    LatLng northeast;

    bool operator==(const LatLngBounds &) const = default;
};

} // namespace corvela
