#pragma once
// The Web Mercator projection of the map: positions map into a unit square "world" (x east,
// y south), which at zoom z is 256 * 2^z logical pixels wide.

#include "core/geometry/lat_lng.h"
#include "presentation/widget/map/lat_lng_bounds.h"

#include <QPointF>
#include <QSizeF>

namespace corvela {

struct WebMercator
{
    // The latitude at which the square world ends (top and bottom edges).
    static constexpr double kMaxLatitude = 85.05112877980659;
    static constexpr double kTileSize = 256;

    static QPointF project(const LatLng &position);
    static LatLng unproject(const QPointF &world);
    static double worldSize(double zoom); // logical pixels
    // Ground metres covered by one logical pixel at this latitude and zoom.
    static double metresPerPixel(double latitude, double zoom);

    struct Fit
    {
        QPointF center; // world coordinates
        double zoom = 0;
    };
    // The camera that shows `bounds` inside `viewport` less `padding` on every side, with a zoom
    // between minZoom and maxZoom. A degenerate box (one point) gets maxZoom.
    static Fit fitBounds(const LatLngBounds &bounds, const QSizeF &viewport, double padding, double minZoom,
                         double maxZoom);
};

} // namespace corvela
