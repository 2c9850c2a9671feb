#pragma once
// A position on the earth in decimal degrees (latitude first), as the map and the route maths
// take it.

namespace corvela {

struct LatLng
{
    double latitude = 0;
    double longitude = 0;
    bool operator==(const LatLng &) const = default;
};

} // namespace corvela
