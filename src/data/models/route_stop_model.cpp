/*
 * Builds route stops from an entity or from an order's details, and writes them for sending, with
 * the selected entrance applied only on the way out.
 */
#include "data/models/route_stop_model.h"

#include "core/json/json_write.h"

namespace corvela {

RouteStopModel RouteStopModel::fromEntity(const RouteStop &stop)
{
    // Designated initializers must follow the declaration order of the options' fields, so a new
    // field has to be slotted in at its place.
    return RouteStopModel(
        stop.address, stop.lat, stop.lng, stop.shortAddress,
        {.entrances = stop.entrances, .mobile = stop.mobile, .name = stop.name, .remarks = stop.remarks});
}

RouteStopModel RouteStopModel::fromJson(const JsonReader &json)
{
    QString address = json.text("address");
    QString shortAddress = json.text("short_address");
    const double lat = json.floating("lat");
    const double lng = json.floating("lng");
    return RouteStopModel(
        std::move(address), lat, lng, std::move(shortAddress),
        {.mobile = json.optText("modile"), .name = json.optText("name"), .remarks = json.optText("remarks")});
}

Json RouteStopModel::toJson() const
{
    // Taken once, so that latitude and longitude come from the same point, matching the address
    // and short address below.
    const LatLng at = position();
    Json out = Json::object();
    out["address"] = toJsonValue(detailWithEntrance());
    out["short_address"] = toJsonValue(nameWithEntrance());
    out["lat"] = at.latitude;
    out["lng"] = at.longitude;
    out["remarks"] = toJsonValue(remarks);
    out["name"] = toJsonValue(name);
    // The phone goes out under "mobile", while fromJson reads it under "modile"; the two JSON
    // forms are not interchangeable.
    out["mobile"] = toJsonValue(mobile);
    return out;
}

} // namespace corvela
