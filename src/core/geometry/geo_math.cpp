#include "core/geometry/geo_math.h"

#include "core/logger.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvela {

namespace {
// WGS-84 as the distance formula uses it.
constexpr double kSemiMinorAxis = 6356752.3142;
constexpr double kFlattening = 0.0033528106718309896;
constexpr double kOneMinusFlattening = 0.996647189328169;
constexpr double kSecondEccentricitySquared = 0.006739496756586903;
constexpr int kMaxIterations = 20;
constexpr double kConvergence = 1e-12;

constexpr double kDegree = std::numbers::pi / 180.0;

struct VincentyResult
{
    double meters = 0;
    bool converged = false;
};

VincentyResult vincenty(double lat1, double lng1, double lat2, double lng2)
{
    const double L = (lng2 - lng1) * kDegree;
    // Reduced latitudes: tan U = (1 - f) tan(lat), so U keeps the sign and quadrant of lat.
    const auto reduced = [](double lat, double &sinU, double &cosU) {
        const double phi = lat * kDegree;
        const double y = kOneMinusFlattening * std::sin(phi);
        const double x = std::cos(phi);
        const double r = std::sqrt(x * x + y * y);
        sinU = y / r;
        cosU = x / r;
    };
    double sinU1 = 0, cosU1 = 0, sinU2 = 0, cosU2 = 0;
    reduced(lat1, sinU1, cosU1);
    reduced(lat2, sinU2, cosU2);

    double lambda = L;
    double sinSigma = 0, cosSigma = 0, sigma = 0, cosSqAlpha = 0, cos2SigmaM = 0;
    bool converged = false;
    for (int i = 0; i < kMaxIterations; ++i) {
        const double sinLambda = std::sin(lambda), cosLambda = std::cos(lambda);
        const double a = cosU2 * sinLambda;
        const double b = cosU1 * sinU2 - sinU1 * cosU2 * cosLambda;
        sinSigma = std::sqrt(a * a + b * b);
        cosSigma = sinU1 * sinU2 + cosU1 * cosU2 * cosLambda;
        if (sinSigma == 0 && cosSigma >= 0)
            return {0, true}; // coincident points
        sigma = std::atan2(sinSigma, cosSigma);
        const double sinAlpha = sinSigma == 0 ? 0 : cosU1 * cosU2 * sinLambda / sinSigma;
        cosSqAlpha = 1 - sinAlpha * sinAlpha;
        // On the equator cos^2(alpha) is 0 and the term drops out.
        cos2SigmaM = cosSqAlpha == 0 ? 0 : cosSigma - 2 * sinU1 * sinU2 / cosSqAlpha;
        const double C = kFlattening / 16 * cosSqAlpha * (4 + kFlattening * (4 - 3 * cosSqAlpha));
        const double previous = lambda;
        lambda = L + (1 - C) * kFlattening * sinAlpha *
                         (sigma + C * sinSigma * (cos2SigmaM + C * cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM)));
        if (std::abs(lambda - previous) <= kConvergence * std::abs(lambda)) {
            converged = true;
            break;
        }
    }

    const double uSq = cosSqAlpha * kSecondEccentricitySquared;
    const double A = 1 + uSq / 16384 * (4096 + uSq * (-768 + uSq * (320 - 175 * uSq)));
    const double B = uSq / 1024 * (256 + uSq * (-128 + uSq * (74 - 47 * uSq)));
    const double deltaSigma =
        B * sinSigma *
        (cos2SigmaM + B / 4 *
                          (cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM) -
                           B / 6 * cos2SigmaM * (-3 + 4 * sinSigma * sinSigma) * (-3 + 4 * cos2SigmaM * cos2SigmaM)));
    return {kSemiMinorAxis * A * (sigma - deltaSigma), converged};
}

// Pole to pole along a meridian: the longest geodesic there is (between antipodal points).
double halfMeridian()
{
    static const double length = 2 * vincenty(0, 0, 90, 0).meters;
    return length;
}
} // namespace

double GeoMath::wrapLongitude(double longitude)
{
    if (longitude >= -180.0 && longitude < 180.0)
        return longitude;
    const double wrapped = std::fmod(longitude + 180.0, 360.0);
    return (wrapped < 0 ? wrapped + 360.0 : wrapped) - 180.0;
}

double GeoMath::clampLatitude(double latitude)
{
    return std::clamp(latitude, -90.0, 90.0);
}

double GeoMath::distance(double lat1, double lng1, double lat2, double lng2)
{
    const VincentyResult direct = vincenty(lat1, lng1, lat2, lng2);
    if (direct.converged)
        return direct.meters;
    // Nearly antipodal: the antipode of the first point lies close to the second, where the
    // formula settles, and the line through both is about half a meridian long.
    const double viaAntipode = halfMeridian() - vincenty(-lat1, lng1 + 180.0, lat2, lng2).meters;
    const double estimate = std::isnan(direct.meters) ? viaAntipode : std::max(direct.meters, viaAntipode);
    return std::clamp(estimate, 0.0, halfMeridian());
}

std::optional<QList<LatLng>> GeoMath::decodePolylines(const QString &encoded)
{
    // Each value: 5-bit chunks, lowest first, offset by 63, 0x20 set on all but the last chunk;
    // bit 0 of the joined value is the sign. A 32-bit value needs at most 7 chunks.
    constexpr int kMaxShift = 30;
    QList<LatLng> points;
    points.reserve(encoded.size() / 4);
    const QChar *it = encoded.constData();
    const QChar *const end = it + encoded.size();
    auto readValue = [&](qint64 &value) -> bool {
        qint64 result = 0;
        int shift = 0;
        while (true) {
            if (it == end || shift > kMaxShift)
                return false;
            const int chunk = it->unicode() - 63;
            ++it;
            if (chunk < 0 || chunk > 63)
                return false;
            result |= qint64(chunk & 0x1F) << shift;
            shift += 5;
            if (chunk < 0x20)
                break;
        }
        value = (result & 1) ? ~(result >> 1) : (result >> 1);
        return true;
    };

    qint64 lat = 0;
    qint64 lng = 0;
    while (it != end) {
        qint64 dLat = 0;
        qint64 dLng = 0;
        if (!readValue(dLat) || !readValue(dLng)) {
            Logger::error(
                QStringLiteral("Decode polyline error"),
                QStringLiteral("malformed value at offset %1 of %2").arg(it - encoded.constData()).arg(encoded.size()));
            return std::nullopt;
        }
        lat += dLat;
        lng += dLng;
        points.append({clampLatitude(double(lat) / 1e5), wrapLongitude(double(lng) / 1e5)});
    }
    return points;
}

} // namespace corvela
