#pragma once
// A point to ask about (services offered there, places around it).

namespace corvela {

struct LocationParams
{
    double lat = 0;
    double lng = 0;
    bool operator==(const LocationParams &) const = default;
};

} // namespace corvela
