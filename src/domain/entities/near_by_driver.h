#pragma once
// A driver near a point.

namespace corvela {

struct NearByDriver
{
    double lat = 0;
    double lng = 0;

    bool operator==(const NearByDriver &) const = default;
};

} // namespace corvela
