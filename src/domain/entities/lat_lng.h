#pragma once
// A position on the map in decimal degrees (latitude first), as the map component takes it.

namespace corvela {

struct LatLng
{
    double latitude = 0;
    double longitude = 0;
    bool operator==(const LatLng &) const = default;
};

} // namespace corvela
