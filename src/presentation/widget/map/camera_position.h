#pragma once
// Where the map camera looks: its target and zoom (bearing and tilt stay 0 on our map).

#include "core/geometry/lat_lng.h"

#include <QMetaType>
#include <QtQml/qqmlregistration.h>

namespace corvela {

struct CameraPosition
{
    Q_GADGET
    QML_VALUE_TYPE(cameraPosition)
    Q_PROPERTY(double latitude READ latitude FINAL)
    Q_PROPERTY(double longitude READ longitude FINAL)
    Q_PROPERTY(double zoom MEMBER zoom FINAL)
    Q_PROPERTY(double bearing MEMBER bearing FINAL)
    Q_PROPERTY(double tilt MEMBER tilt FINAL)

public:
    LatLng target;
    double zoom = 0;
    double bearing = 0;
    double tilt = 0;

    double latitude() const { return target.latitude; }
    double longitude() const { return target.longitude; }
    bool operator==(const CameraPosition &) const = default;
};

} // namespace corvela

Q_DECLARE_METATYPE(corvela::CameraPosition)
