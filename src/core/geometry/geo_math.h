#pragma once
// Route maths on positions in degrees: the geodesic distance on the WGS-84 ellipsoid, encoded
// route lines, and keeping coordinates in range.

#include "core/geometry/lat_lng.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvela {

struct GeoMath
{
    // Metres between two points in degrees on the WGS-84 ellipsoid (Vincenty's inverse formula,
    // at most 20 iterations). Coincident points give 0. Nearly antipodal points, for which the
    // iteration does not settle, give the larger of its last estimate and the half meridian less
    // the distance from the second point to the antipode of the first, capped at the half
    // meridian: within 0.2 % of the true length, finite for finite input.
    static double distance(double lat1, double lng1, double lat2, double lng2);

    // The points of an encoded route line (precision 5, latitude before longitude), latitudes
    // clamped to [-90, 90], longitudes wrapped into [-180, 180). Nothing, with "Decode polyline
    // error" logged, for text that is not such a line. An empty text is an empty line.
    static std::optional<QList<LatLng>> decodePolylines(const QString &encoded);

    static double wrapLongitude(double longitude); // into [-180, 180)
    static double clampLatitude(double latitude);  // into [-90, 90]
};

} // namespace corvela
