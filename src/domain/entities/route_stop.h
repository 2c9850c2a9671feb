#pragma once
// One stop of a route (pickup first): the one location record every layer shares. A stored
// record of the local database, so it carries its store key once saved.

#include "core/geometry/lat_lng.h"
#include "domain/entities/entrance.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace corvela {

// The fields that callers may give by name; absent unless given.
struct RouteStopExtras
{
    std::optional<QList<Entrance>> entrances = std::nullopt;
    std::optional<QString> mobile = std::nullopt;
    std::optional<QString> name = std::nullopt;
    std::optional<QString> remarks = std::nullopt;
};

class RouteStop
{
public:
    using Extras = RouteStopExtras;

    // An empty stop made now (value containers need one).
    RouteStop();
    // `dateTime` is always the current local time. `entrances` stays absent when not given.
    RouteStop(QString address, double lat, double lng, QString shortAddress, Extras extras = {});

    // A stop from the plain map in which the host hands over a location: "address",
    // "short_address" (texts), "lat", "lng" (floats), all required. Throws JsonReadError.
    static RouteStop create(const QVariantMap &map);

    // Field order is the stored field order (0..8).
    QString address;      // full one-line address (detail line)
    QString shortAddress; // short name of the place (title line)
    double lat = 0;
    double lng = 0;
    QDateTime dateTime; // local time
    std::optional<QString> remarks;
    std::optional<QString> name;              // contact person at this stop
    std::optional<QString> mobile;            // that person's phone number
    std::optional<QList<Entrance>> entrances; // at most one is meant to be selected

    // Key of this record in the record store; not part of equality or of any JSON form.
    std::optional<qint64> storeKey;

    // Short label of the LAST selected entrance; nothing when none is selected.
    std::optional<QString> entranceName() const;
    QString nameWithEntrance() const;
    QString detailWithEntrance() const;
    // Selects the first entrance when there are entrances and none is selected.
    void initDefaultEntrance();
    // The FIRST selected entrance: the position a stop is sent at.
    const Entrance *selectedEntrance() const;
    // Where the stop stands: at its selected entrance (its first number the latitude, its last
    // the longitude), else at itself (an entrance without both numbers cannot move it). Maps mark
    // it there and orders send it there.
    LatLng position() const;

    bool operator==(const RouteStop &other) const;
};

} // namespace corvela
