#pragma once
// Route geometry of the stand-in back end: ellipsoidal distance and encoded polylines.

#include <QByteArray>
#include <QList>

namespace corvela::sandbox {

struct LatLng
{
    double lat = 0;
    double lng = 0;
};

// Geodesic distance in metres on the WGS-84 ellipsoid (Vincenty's inverse formula).
double distanceMetres(LatLng a, LatLng b);

// The points of the route with extra points every `stepMetres` along each leg.
QList<LatLng> densify(const QList<LatLng> &stops, double stepMetres);

// The encoded polyline format (precision 1e-5) of the points.
QByteArray encodePolyline(const QList<LatLng> &points);

} // namespace corvela::sandbox
