/*
 * Builds route stops and works out how a stop is labelled and where it stands. Both constructors
 * stamp the stop with recordNow(), and create() reaches the full one only after the required
 * helpers have accepted every map value, so a bad map throws before a stop exists. Labels and
 * position are computed from the entrance list on each call, labels searching it from the back and
 * the position from the front, so both are sure to mean the same entrance only while at most one
 * is selected.
 */
#include "domain/entities/route_stop.h"

#include "core/json/json_reader.h"
#include "domain/entities/record_clock.h"

namespace corvela {

RouteStop::RouteStop()
    : dateTime(recordNow())
{}

RouteStop::RouteStop(QString address, double lat, double lng, QString shortAddress, Extras extras)
    : address(std::move(address))
    , shortAddress(std::move(shortAddress))
    , lat(lat)
    , lng(lng)
    , dateTime(recordNow())
    , remarks(std::move(extras.remarks))
    , name(std::move(extras.name))
    , mobile(std::move(extras.mobile))
    , entrances(std::move(extras.entrances))
{}

namespace {
// The result refers into the map, so it is valid only while the caller's map lives unchanged.
const QVariant &required(const QVariantMap &map, const QString &key)
{
    const auto it = map.constFind(key);
    if (it == map.constEnd())
        throw JsonReadError((key + QStringLiteral(": required key is absent")).toStdString());
    return *it;
}

QString requiredText(const QVariantMap &map, const QString &key)
{
    const QVariant &v = required(map, key);
    // The stored type is compared because toString() would also turn a number into text and let it
    // through.
    if (v.typeId() != QMetaType::QString)
        throw JsonReadError(
            (key + QStringLiteral(": expected text, got ") + QLatin1String(jsonKindName(v))).toStdString());
    return v.toString();
}

// A JSON number, written with or without a fraction (a host's JSON writer may drop ".0").
double requiredNumber(const QVariantMap &map, const QString &key)
{
    const QVariant &v = required(map, key);
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return v.toDouble();
    default:
        throw JsonReadError(
            (key + QStringLiteral(": expected number, got ") + QLatin1String(jsonKindName(v))).toStdString());
    }
}
} // namespace

RouteStop RouteStop::create(const QVariantMap &map)
{
    // The keys are read one by one in this order, so with several bad ones the exception names the
    // first.
    QString address = requiredText(map, QStringLiteral("address"));
    QString shortAddress = requiredText(map, QStringLiteral("short_address"));
    const double lat = requiredNumber(map, QStringLiteral("lat"));
    const double lng = requiredNumber(map, QStringLiteral("lng"));
    return RouteStop(std::move(address), lat, lng, std::move(shortAddress));
}

std::optional<QString> RouteStop::entranceName() const
{
    if (!entrances)
        return std::nullopt;
    for (auto it = entrances->crbegin(); it != entrances->crend(); ++it)
        if (it->isSelected)
            return it->shortName;
    return std::nullopt;
}

QString RouteStop::nameWithEntrance() const
{
    const auto entrance = entranceName();
    // Entrance "Gate 2" and short address "Mall" give "Gate 2 - Mall".
    return entrance ? *entrance + QStringLiteral(" - ") + shortAddress : shortAddress;
}

QString RouteStop::detailWithEntrance() const
{
    const auto entrance = entranceName();
    return entrance ? *entrance + QStringLiteral(" - ") + address : address;
}

void RouteStop::initDefaultEntrance()
{
    // An existing selection anywhere in the list is kept, and an empty list must return here
    // because index 0 is written next.
    if (!entrances || entrances->isEmpty() || selectedEntrance())
        return;
    (*entrances)[0].isSelected = true;
}

// The pointer leads into this stop's own list, so it must not outlive the stop or a change to its
// entrances.
const Entrance *RouteStop::selectedEntrance() const
{
    if (!entrances)
        return nullptr;
    for (const auto &e : *entrances)
        if (e.isSelected)
            return &e;
    return nullptr;
}

LatLng RouteStop::position() const
{
    // Coordinates [10.5, 106.7] give latitude 10.5 and longitude 106.7. With a single number,
    // first() and last() would be the same value, hence the size check.
    if (const Entrance *entrance = selectedEntrance(); entrance && entrance->coordinate.size() >= 2)
        return LatLng{entrance->coordinate.first(), entrance->coordinate.last()};
    return LatLng{lat, lng};
}

bool RouteStop::operator==(const RouteStop &other) const
{
    // The creation moment counts, so the same place made at two different milliseconds gives
    // unequal stops.
    return address == other.address && shortAddress == other.shortAddress && lat == other.lat && lng == other.lng &&
           dateTime == other.dateTime && remarks == other.remarks && name == other.name && mobile == other.mobile &&
           entrances == other.entrances;
}

} // namespace corvela
