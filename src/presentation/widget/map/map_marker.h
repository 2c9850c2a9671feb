#pragma once
// A marker on the map: an image placed so that its anchor point (in the image's unit square,
// (0,0) top left) sits on the position. The image is shown at its pixel size on the screen.

#include "core/geometry/lat_lng.h"

#include <QImage>
#include <QPointF>
#include <QString>

namespace corvela {

struct MapMarker
{
    QString id;
    LatLng position;
    QImage icon;
    QPointF anchor{0.5, 1.0};
    double zIndex = 0;
    bool visible = true;

    bool operator==(const MapMarker &other) const
    {
        return id == other.id && position == other.position && icon.cacheKey() == other.icon.cacheKey() &&
               anchor == other.anchor && zIndex == other.zIndex && visible == other.visible;
    }
};

} // namespace corvela
