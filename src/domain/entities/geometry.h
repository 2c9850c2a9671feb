#pragma once
// A GeoJSON geometry: coordinates are longitude FIRST and latitude LAST.

#include <QList>
#include <QString>

namespace corvela {

struct Geometry
{
    QString type;
    QList<double> coordinates;

    bool operator==(const Geometry &) const = default;
};

} // namespace corvela
