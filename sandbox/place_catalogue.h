#pragma once
// The known places (places.json) that the geocoding gateway and the places service both
// answer from, and their shared wire form (a GeoJSON feature).

#include "sandbox_request.h"

namespace corvela::sandbox {

struct Place
{
    QString id;
    QString name;
    LatLng point;
    Json entrances;
};

class PlaceCatalogue
{
public:
    explicit PlaceCatalogue(const Json &fixture);

    const QList<Place> &places() const { return m_places; }
    // Every place with its distance in metres from `point`, nearest first.
    QList<std::pair<double, const Place *>> byDistance(LatLng point) const;
    static Json feature(const Place &place, const QString &source, std::optional<double> distanceKm,
                        const std::optional<QString> &sessionToken);

private:
    QList<Place> m_places;
};

} // namespace corvela::sandbox
