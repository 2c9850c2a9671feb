#pragma once
// A line through map positions, drawn with butt caps; width in logical pixels.

#include "core/geometry/lat_lng.h"

#include <QColor>
#include <QList>
#include <QString>

namespace corvela {

struct MapPolyline
{
    QString id;
    QList<LatLng> points;
    QColor color{0xFF, 0x00, 0x00};
    double width = 3;
    double zIndex = 0;

    bool operator==(const MapPolyline &) const = default;
};

} // namespace corvela
