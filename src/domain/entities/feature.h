#pragma once
// One place of a search answer: where it is and what it is called.

#include "domain/entities/auto_complete_properties.h"
#include "domain/entities/geometry.h"
#include "domain/entities/route_stop.h"

#include <optional>

namespace corvela {

struct Feature
{
    std::optional<Geometry> geometry;
    AutoCompleteProperties properties;

    // Latitude from the LAST coordinate, longitude from the FIRST (0, 0 without geometry).
    // Throws PlainError for a geometry without coordinates.
    RouteStop mapToRouteStop() const;
    std::optional<QString> entranceName() const; // label of the LAST selected entrance
    QString nameAddress() const;
    QString detailAddress() const;
    bool haveEntrance() const { return properties.haveEntrance(); }
    qsizetype entranceLength() const { return properties.entrances ? properties.entrances->size() : 0; }
    bool isMultiEntrance() const { return entranceLength() > 3; }

    bool operator==(const Feature &) const = default;
};

} // namespace corvela
