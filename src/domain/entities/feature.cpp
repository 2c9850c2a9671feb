/*
 * Converts places from three sources, search answers, saved places and place details, into the
 * RouteStop used for routes, and derives the display texts of a search result. Features and saved
 * places share positionOf for the GeoJSON order; place details carry separate latitude and
 * longitude fields.
 */
#include "domain/entities/feature.h"

#include "core/error.h"
#include "domain/entities/address_names.h"
#include "domain/entities/place_detail.h"
#include "domain/entities/save_place.h"

namespace corvela {

namespace {
// GeoJSON: longitude first, latitude last.
LatLng positionOf(const Geometry &geometry)
{
    // first() and last() are undefined on an empty list, so this case must leave before them.
    if (geometry.coordinates.isEmpty())
        throw PlainError(QStringLiteral("The place has a geometry without coordinates"));
    // Coordinates [106.7, 10.8] become latitude 10.8, longitude 106.7.
    return {geometry.coordinates.last(), geometry.coordinates.first()};
}
} // namespace

RouteStop Feature::mapToRouteStop() const
{
    const LatLng position = geometry ? positionOf(*geometry) : LatLng{};
    return RouteStop(properties.name, position.latitude, position.longitude, corvela::nameAddress(properties.name),
                     {.entrances = properties.entrances});
}

std::optional<QString> Feature::entranceName() const
{
    if (!properties.entrances)
        return std::nullopt;
    const auto &entrances = *properties.entrances;
    // Walks backwards so that the last selected entrance wins when several are marked.
    for (auto it = entrances.crbegin(); it != entrances.crend(); ++it)
        if (it->isSelected)
            return it->shortName;
    return std::nullopt;
}

QString Feature::nameAddress() const
{
    // The qualifier is required: inside the class, the member of the same name hides the free
    // function.
    const QString name = corvela::nameAddress(properties.name);
    const auto entrance = entranceName();
    // "Mall, 12 Main St" with the selected entrance "G2" reads "G2 - Mall".
    return entrance ? *entrance + QStringLiteral(" - ") + name : name;
}

QString Feature::detailAddress() const
{
    return corvela::detailAddress(properties.name);
}

RouteStop SavePlace::mapToRouteStop() const
{
    const LatLng position = positionOf(location);
    return RouteStop(address, position.latitude, position.longitude, name);
}

RouteStop PlaceDetail::mapToRouteStop() const
{
    // A missing address yields an empty address and name, and a missing latitude or longitude
    // becomes 0.
    const QString address = formattedAddress.value_or(QString());
    return RouteStop(address, lat.value_or(0), lng.value_or(0), corvela::nameAddress(address));
}

} // namespace corvela
