#pragma once
// JSON from the host as the plain values the records' `create` functions read.

#include "core/json/json_reader.h"
#include "domain/entities/route_stop.h"

#include <QVariant>

namespace corvela {

// null -> invalid QVariant, integers -> qint64 (unsigned beyond its range -> double),
// floats -> double, texts -> QString, lists -> QVariantList, objects -> QVariantMap.
QVariant jsonToVariant(const Json &json);

// A location the host sends (an object with "address", "lat", "lng", ...) as a route stop.
RouteStop routeStopFromHost(const JsonReader &json);

} // namespace corvela
