/*
 * Loads the places once from a JSON array, ranks them by distance from a point and writes single
 * places as GeoJSON features. The ranking holds pointers into the loaded list, so its result must
 * not outlive the catalogue.
 */
#include "place_catalogue.h"

#include <algorithm>
#include <cmath>

namespace corvela::sandbox {

PlaceCatalogue::PlaceCatalogue(const Json &fixture)
{
    for (const Json &p : fixture)
        m_places.append({textOf(p, "place_id"),
                         textOf(p, "name"),
                         {p["lat"].get<double>(), p["lng"].get<double>()},
                         p.value("entrances", Json::array())});
}

QList<std::pair<double, const Place *>> PlaceCatalogue::byDistance(LatLng point) const
{
    QList<std::pair<double, const Place *>> out;
    out.reserve(m_places.size());
    for (const Place &p : m_places)
        out.append({distanceMetres(point, p.point), &p});
    // The stable sort keeps places at equal distance in fixture order.
    std::stable_sort(out.begin(), out.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    return out;
}

Json PlaceCatalogue::feature(const Place &place, const QString &source, std::optional<double> distanceKm,
                             const std::optional<QString> &sessionToken)
{
    Json properties = Json::object();
    properties["place_id"] = toStd(place.id);
    properties["source"] = toStd(source);
    properties["name"] = toStd(place.name);
    properties["sessiontoken"] = sessionToken ? Json(toStd(*sessionToken)) : Json(nullptr);
    // Rounds to whole metres, so 1.23456 km goes out as 1.235; an unknown distance is sent as
    // null, not left out.
    properties["distance"] = distanceKm ? Json(std::round(*distanceKm * 1000) / 1000) : Json(nullptr);
    properties["entrances"] = place.entrances;
    // GeoJSON puts longitude first, the reverse of LatLng.
    return {{"type", "Feature"},
            {"geometry", {{"type", "Point"}, {"coordinates", {place.point.lng, place.point.lat}}}},
            {"properties", properties}};
}

} // namespace corvela::sandbox
