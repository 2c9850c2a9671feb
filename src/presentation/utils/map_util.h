#pragma once
// Map helpers shared by the map screens: markers from image assets, the drawn suggestion dot,
// and the camera box that keeps a route in the lower part of the map. The distance and route-line
// maths are in GeoMath (core/geometry).

#include "core/geometry/lat_lng.h"
#include "presentation/widget/map/lat_lng_bounds.h"
#include "presentation/widget/map/map_marker.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace corvela {

class MapUtil
{
public:
    static inline const QString kPickupMarkerAsset = QStringLiteral(":/res/image/ic_pickup_map.png");
    static inline const QString kDropOffMarkerAsset = QStringLiteral(":/res/image/ic_dropoff_map.png");
    static constexpr int kMarkerWidthPoints = 40;

    // Marker "pickup" with the pickup pin, 40 logical points wide on a screen of this pixel ratio.
    static MapMarker createPickupMarker(qreal devicePixelRatio, const LatLng &position);
    // Marker `id` with the drop-off pin (the booking screen uses "drop_off_1" and "drop_off_2").
    static MapMarker createDropOffMarker(qreal devicePixelRatio, const QString &id, const LatLng &position);
    // Marker `id` with the suggestion dot, anchored at its bottom centre.
    static MapMarker createSuggestionMarker(const QString &id, const LatLng &position);
    // The suggestion dot: 32 x 32 pixels, a red disc in a white ring. Made once per process.
    static const QImage &createSuggestionLocationIcon();

    // The asset decoded to `width` pixels (truncated ratio x 40 for markers), height in
    // proportion. A missing or unreadable asset gives a drawn pin of that width in `fallback`.
    static QImage markerImage(const QString &asset, int width, const QColor &fallback);

    // The camera box for a route: the points' box extended by its own height above and a fifth
    // of it below, so the route sits under the controls at the top of the screen. Latitudes are
    // clamped to [-90, 90], longitudes wrapped into [-180, 180). No points give the whole world.
    static LatLngBounds cameraBounds(const QList<LatLng> &points);

    // The box that, fitted into a whole map view of `view` size without padding, shows `box` fitted
    // into the part `visible` of that view (less `padding` on every side), with a zoom between
    // `minZoom` and `maxZoom`: for a map partly covered by cards and sheets.
    static LatLngBounds boundsShownIn(const LatLngBounds &box, const QSizeF &view, const QRectF &visible,
                                      double padding, double minZoom, double maxZoom);
};

} // namespace corvela
