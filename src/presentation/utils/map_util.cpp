/*
 * Produces marker images and camera boxes for the map screens. Pickup and drop-off markers share
 * one path: the width follows from the pixel ratio, the asset is decoded at that width, and a pin
 * is drawn when decoding fails. The two box functions work in different spaces: cameraBounds()
 * stretches a box in degrees, while boundsShownIn() goes through Web Mercator and screen pixels.
 */
#include "presentation/utils/map_util.h"

#include "core/geometry/geo_math.h"
#include "core/logger.h"
#include "presentation/widget/map/web_mercator.h"

#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace corvela {

namespace {
// Anchors are fractions of the icon's size. The drawn pin has its tip at 0.75 of the height, so
// changing one without the other would shift the pin off its position.
const QPointF kAssetMarkerAnchor{0.5, 0.75};
const QPointF kSuggestionAnchor{0.5, 1.0};
const QColor kPickupFallback{0x1F, 0x8A, 0x4C};
const QColor kDropOffFallback{0xD4, 0x46, 0x32};

int markerWidth(qreal devicePixelRatio)
{
    // The product is truncated: a ratio of 1.33 gives 53.2 and so 53 pixels. The minimum of 1
    // keeps a zero ratio from asking for an empty image.
    return std::max(1, int(devicePixelRatio * MapUtil::kMarkerWidthPoints));
}

MapMarker assetMarker(const QString &id, const LatLng &position, QImage icon)
{
    MapMarker marker;
    marker.id = id;
    marker.position = position;
    marker.icon = std::move(icon);
    marker.anchor = kAssetMarkerAnchor;
    return marker;
}

// A map pin whose point is at three quarters of its height, like the asset pins.
QImage drawnPin(int width, const QColor &color)
{
    const int height = width * 4 / 3;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double r = width * 0.42;
    // The head stays inside the image with room for its outline: at width 40 the radius is 16.8
    // and the centre 18.4 down, so the circle's top is at 1.6 and half the 2-pixel pen still fits.
    const QPointF centre(width / 2.0, r + width * 0.04);
    const QPointF tip(width / 2.0, height * 0.75);
    QPainterPath pin;
    pin.moveTo(tip);
    pin.lineTo(centre.x() - r * 0.7, centre.y() + r * 0.7);
    // Angles run counterclockwise from three o'clock, so 225 is the lower left, where the line
    // from the tip arrives. The negative sweep goes clockwise over the top to the lower right; a
    // positive one would pass through the bottom instead.
    pin.arcTo(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 225, -270);
    pin.closeSubpath();
    p.setPen(QPen(Qt::white, std::max(1.0, width / 20.0)));
    p.setBrush(color);
    p.drawPath(pin);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(centre, r * 0.38, r * 0.38);
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawEllipse(QPointF(tip.x(), tip.y() + width * 0.02), width * 0.16, width * 0.05);
    return image;
}

} // namespace

QImage MapUtil::markerImage(const QString &asset, int width, const QColor &fallback)
{
    QImageReader reader(asset);
    const QSize size = reader.size();
    if (size.isValid() && size.width() > 0) {
        // The scaled size has to be set before read(). A 96 x 128 asset at width 40 becomes 40 x
        // 53; a very flat one keeps at least one row.
        reader.setScaledSize(QSize(width, std::max(1, int(std::lround(double(size.height()) * width / size.width())))));
        QImage image = reader.read();
        if (!image.isNull())
            return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    Logger::debug(QStringLiteral("Marker image unavailable, drawing a pin: ") + asset);
    return drawnPin(width, fallback);
}

MapMarker MapUtil::createPickupMarker(qreal devicePixelRatio, const LatLng &position)
{
    return assetMarker(QStringLiteral("pickup"), position,
                       markerImage(kPickupMarkerAsset, markerWidth(devicePixelRatio), kPickupFallback));
}

MapMarker MapUtil::createDropOffMarker(qreal devicePixelRatio, const QString &id, const LatLng &position)
{
    return assetMarker(id, position, markerImage(kDropOffMarkerAsset, markerWidth(devicePixelRatio), kDropOffFallback));
}

MapMarker MapUtil::createSuggestionMarker(const QString &id, const LatLng &position)
{
    MapMarker marker;
    marker.id = id;
    marker.position = position;
    marker.icon = createSuggestionLocationIcon();
    marker.anchor = kSuggestionAnchor;
    return marker;
}

const QImage &MapUtil::createSuggestionLocationIcon()
{
    // The lambda runs on the first call only; later calls return the same image. Radius 16 under
    // radius 12 leaves a ring 4 pixels wide.
    static const QImage icon = [] {
        QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(16, 16), 16, 16);
        p.setBrush(QColor(0xD4, 0x46, 0x32));
        p.drawEllipse(QPointF(16, 16), 12, 12);
        return image;
    }();
    return icon;
}

LatLngBounds MapUtil::cameraBounds(const QList<LatLng> &points)
{
    // The limits start inside out, so the first point replaces them all.
    double north = -90, south = 90, east = -180, west = 180;
    for (const LatLng &p : points) {
        north = std::max(north, p.latitude);
        south = std::min(south, p.latitude);
        east = std::max(east, p.longitude);
        west = std::min(west, p.longitude);
    }
    // With no points north is still -90 and south 90. The swap makes the span 180, and the clamps
    // below then hold the latitudes at -90 and 90.
    if (north < south)
        std::swap(north, south);
    const double span = north - south;
    // Latitudes 10.0 and 10.5 give a span of 0.5 and a box from 9.9 to 11.0. A single point has no
    // span, so its box has no height.
    return {{GeoMath::clampLatitude(south - span / 5), GeoMath::wrapLongitude(west)},
            {GeoMath::clampLatitude(north + span), GeoMath::wrapLongitude(east)}};
}

LatLngBounds MapUtil::boundsShownIn(const LatLngBounds &box, const QSizeF &view, const QRectF &visible, double padding,
                                    double minZoom, double maxZoom)
{
    const WebMercator::Fit fit = WebMercator::fitBounds(box, visible.size(), padding, minZoom, maxZoom);
    const double scale = WebMercator::worldSize(fit.zoom);
    // The whole view around the fitted camera, placed so that the box's centre falls at the
    // centre of the visible part.
    const double left = fit.center.x() - visible.center().x() / scale;
    // World y grows downwards. In a view 800 high with only its upper 400 visible, the box's
    // centre lands 200 pixels below the top edge, not 400.
    const double top = fit.center.y() - visible.center().y() / scale;
    const LatLng northwest = WebMercator::unproject({left, top});
    const LatLng southeast = WebMercator::unproject({left + view.width() / scale, top + view.height() / scale});
    // The corners are regrouped, since the box is stored as south-west and north-east.
    return {{southeast.latitude, GeoMath::wrapLongitude(northwest.longitude)},
            {northwest.latitude, GeoMath::wrapLongitude(southeast.longitude)}};
}

} // namespace corvela
