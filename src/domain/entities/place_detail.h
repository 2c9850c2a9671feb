#pragma once
// The details of one place from the places service.

#include "domain/entities/route_stop.h"

#include <optional>

namespace corvela {

struct PlaceDetail
{
    std::optional<QString> formattedAddress;
    std::optional<double> lat;
    std::optional<double> lng;

    // Empty texts and 0 for what is absent.
    RouteStop mapToRouteStop() const;

    bool operator==(const PlaceDetail &) const = default;
};

} // namespace corvela
