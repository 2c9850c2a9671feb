/*
 * Converts between latitude/longitude and the unit-square world, and derives from it the pixel
 * scale, the ground resolution and the camera that fits a box. The functions keep no state:
 * fitBounds projects two corners with project, and metresPerPixel divides by worldSize.
 */
#include "presentation/widget/map/web_mercator.h"

#include "core/geometry/geo_math.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvela {

QPointF WebMercator::project(const LatLng &position)
{
    // Without the clamp the logarithm below would run off towards infinity at the poles.
    const double lat = std::clamp(position.latitude, -kMaxLatitude, kMaxLatitude) * std::numbers::pi / 180.0;
    const double x = (GeoMath::wrapLongitude(position.longitude) + 180.0) / 360.0;
    // The equator gives tan(pi/4) = 1, whose logarithm is 0, so y is 0.5; northern latitudes give
    // smaller values.
    const double y = 0.5 - std::log(std::tan(std::numbers::pi / 4 + lat / 2)) / (2 * std::numbers::pi);
    return {x, y};
}

LatLng WebMercator::unproject(const QPointF &world)
{
    // Drops whole turns round the world: 1.25 becomes 0.25 and -0.25 becomes 0.75.
    const double x = world.x() - std::floor(world.x());
    const double y = std::clamp(world.y(), 0.0, 1.0);
    const double lat = std::atan(std::sinh(std::numbers::pi * (1 - 2 * y))) * 180.0 / std::numbers::pi;
    return {lat, GeoMath::wrapLongitude(x * 360.0 - 180.0)};
}

double WebMercator::worldSize(double zoom)
{
    return kTileSize * std::exp2(zoom);
}

double WebMercator::metresPerPixel(double latitude, double zoom)
{
    constexpr double kEquator = 40075016.686;
    return kEquator * std::cos(GeoMath::clampLatitude(latitude) * std::numbers::pi / 180.0) / worldSize(zoom);
}

WebMercator::Fit WebMercator::fitBounds(const LatLngBounds &bounds, const QSizeF &viewport, double padding,
                                        double minZoom, double maxZoom)
{
    const QPointF nw = project({bounds.northeast.latitude, bounds.southwest.longitude});
    QPointF se = project({bounds.southwest.latitude, bounds.northeast.longitude});
    if (se.x() < nw.x()) // crosses the antimeridian
        se.rx() += 1.0;
    // From longitude 170 to -170, x runs from 0.972 to 0.028 + 1, so dx is 0.056 rather than
    // nearly a whole world.
    const double dx = se.x() - nw.x();
    const double dy = std::abs(se.y() - nw.y());
    const double availableWidth = std::max(1.0, viewport.width() - 2 * padding);
    const double availableHeight = std::max(1.0, viewport.height() - 2 * padding);

    double zoom = maxZoom;
    if (dx > 0 || dy > 0) {
        const double scale =
            std::min(dx > 0 ? availableWidth / dx : INFINITY, dy > 0 ? availableHeight / dy : INFINITY);
        // The scale is the world's width in pixels, the inverse of worldSize: a box 0.25 wide in
        // 512 available pixels gives 2048, hence zoom 3.
        zoom = std::log2(scale / kTileSize);
    }
    zoom = std::clamp(zoom, minZoom, maxZoom);
    QPointF center((nw.x() + se.x()) / 2, (nw.y() + se.y()) / 2);
    // The shift past the antimeridian can leave the centre at 1 or more; this brings it back into
    // the unit world.
    center.rx() -= std::floor(center.x());
    return {center, zoom};
}

} // namespace corvela
