#pragma once
// One entrance (gate) of a place. Its coordinate is [latitude, longitude], unlike GeoJSON.

#include "core/geometry/lat_lng.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvela {

struct Entrance
{
    QString name;
    QString shortName;        // the label put in front of a stop's names
    QList<double> coordinate; // [latitude, longitude]
    bool isSelected = false;

    // Nothing when the coordinate holds fewer than two numbers.
    std::optional<LatLng> getLatLng() const
    {
        if (coordinate.size() < 2)
            return std::nullopt;
        return LatLng{coordinate[0], coordinate[1]};
    }

    bool operator==(const Entrance &) const = default;
};

} // namespace corvela
