#pragma once
// A point to turn into its address.

namespace corvela {

struct GetGeoLocationParams
{
    double lat = 0;
    double lng = 0;
    bool operator==(const GetGeoLocationParams &) const = default;
};

} // namespace corvela
