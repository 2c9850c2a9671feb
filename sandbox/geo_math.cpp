/*
 * Turns stops into what a drawn route needs: ellipsoidal distance, extra points along the legs and
 * a compact text line. densify takes its spacing from distanceMetres, and encodePolyline accepts
 * any point list, so a caller densifies first and encodes the result. The functions share no
 * state; coordinates come in as degrees and become radians only inside the distance formula.
 */
#include "geo_math.h"

#include <cmath>
#include <numbers>

namespace corvela::sandbox {

double distanceMetres(LatLng p1, LatLng p2)
{
    constexpr double a = 6378137.0;
    constexpr double f = 1 / 298.257223563;
    constexpr double b = a * (1 - f);
    constexpr double rad = std::numbers::pi / 180.0;

    const double L = (p2.lng - p1.lng) * rad;
    // Reduced latitudes move both points onto an auxiliary sphere, where the spherical relations
    // in the loop hold.
    const double U1 = std::atan((1 - f) * std::tan(p1.lat * rad));
    const double U2 = std::atan((1 - f) * std::tan(p2.lat * rad));
    const double sinU1 = std::sin(U1), cosU1 = std::cos(U1);
    const double sinU2 = std::sin(U2), cosU2 = std::cos(U2);

    // Longitude difference on the auxiliary sphere: it starts at the real one and is corrected
    // each round until it settles.
    double lambda = L;
    for (int i = 0; i < 200; ++i) {
        const double sinLambda = std::sin(lambda), cosLambda = std::cos(lambda);
        const double sinSigma =
            std::sqrt(std::pow(cosU2 * sinLambda, 2) + std::pow(cosU1 * sinU2 - sinU1 * cosU2 * cosLambda, 2));
        // Has to come before sinAlpha, which divides by sinSigma.
        if (sinSigma == 0)
            return 0; // the same point
        const double cosSigma = sinU1 * sinU2 + cosU1 * cosU2 * cosLambda;
        const double sigma = std::atan2(sinSigma, cosSigma);
        const double sinAlpha = cosU1 * cosU2 * sinLambda / sinSigma;
        const double cos2Alpha = 1 - sinAlpha * sinAlpha;
        // Along the equator cos2Alpha is 0 and the quotient would be 0/0, so the term is set to 0.
        const double cos2SigmaM = cos2Alpha != 0 ? cosSigma - 2 * sinU1 * sinU2 / cos2Alpha : 0;
        const double C = f / 16 * cos2Alpha * (4 + f * (4 - 3 * cos2Alpha));
        const double previous = lambda;
        lambda = L + (1 - C) * f * sinAlpha *
                         (sigma + C * sinSigma * (cos2SigmaM + C * cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM)));
        // 1e-12 radians is under a hundredth of a millimetre on the ground.
        if (std::abs(lambda - previous) < 1e-12) {
            const double u2 = cos2Alpha * (a * a - b * b) / (b * b);
            const double A = 1 + u2 / 16384 * (4096 + u2 * (-768 + u2 * (320 - 175 * u2)));
            const double B = u2 / 1024 * (256 + u2 * (-128 + u2 * (74 - 47 * u2)));
            const double deltaSigma = B * sinSigma *
                                      (cos2SigmaM + B / 4 *
                                                        (cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM) -
                                                         B / 6 * cos2SigmaM * (-3 + 4 * sinSigma * sinSigma) *
                                                             (-3 + 4 * cos2SigmaM * cos2SigmaM)));
            return b * A * (sigma - deltaSigma);
        }
    }
    // Nearly antipodal points do not converge; a sphere is close enough for a stand-in.
    const double dLat = (p2.lat - p1.lat) * rad;
    // Haversine formula, reached only after 200 rounds without convergence.
    const double h = std::pow(std::sin(dLat / 2), 2) +
                     std::cos(p1.lat * rad) * std::cos(p2.lat * rad) * std::pow(std::sin(L / 2), 2);
    return 2 * 6371008.8 * std::asin(std::sqrt(h));
}

QList<LatLng> densify(const QList<LatLng> &stops, double stepMetres)
{
    QList<LatLng> out;
    for (qsizetype i = 0; i < stops.size(); ++i) {
        if (i > 0) {
            const LatLng from = stops[i - 1], to = stops[i];
            // A 500 m leg with a 150 m step gives 3 steps, so points are added at one and two
            // thirds. A leg under two steps long gets none, and truncation makes the real spacing
            // at least stepMetres.
            const int steps = int(distanceMetres(from, to) / stepMetres);
            for (int s = 1; s < steps; ++s) {
                const double t = double(s) / steps;
                out.append({from.lat + (to.lat - from.lat) * t, from.lng + (to.lng - from.lng) * t});
            }
        }
        out.append(stops[i]);
    }
    return out;
}

namespace {
void encodeValue(qint64 value, QByteArray &out)
{
    // Moves the sign into the lowest bit, so small negative steps stay short too: 3 becomes 6 and
    // -3 becomes 5.
    qint64 v = value < 0 ? ~(value << 1) : (value << 1);
    while (v >= 0x20) {
        // Five bits at a time, lowest first; 0x20 marks that more follow, and adding 63 makes the
        // byte printable.
        out.append(char((0x20 | (v & 0x1f)) + 63));
        v >>= 5;
    }
    out.append(char(v + 63));
}
} // namespace

QByteArray encodePolyline(const QList<LatLng> &points)
{
    QByteArray out;
    qint64 lastLat = 0, lastLng = 0;
    for (const LatLng &p : points) {
        // Rounding before subtracting keeps rounding errors from adding up along the line.
        const qint64 lat = std::llround(p.lat * 1e5), lng = std::llround(p.lng * 1e5);
        encodeValue(lat - lastLat, out);
        encodeValue(lng - lastLng, out);
        lastLat = lat;
        lastLng = lng;
    }
    return out;
}

} // namespace corvela::sandbox
