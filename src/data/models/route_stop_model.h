#pragma once

#include "core/json/json_reader.h"
#include "domain/entities/route_stop.h"

namespace corvela {

struct RouteStopModel : RouteStop
{
    using Entity = RouteStop;
    using RouteStop::RouteStop;

    // Every field but `dateTime`, which is now again (and the store key, which is the stored
    // record's own).
    static RouteStopModel fromEntity(const RouteStop &stop);

    // The stops of an order's details: "address", "short_address" (texts), "lat", "lng"
    // (floats), required; "modile" (sic: the back end's key for the phone), "name", "remarks"
    // (text or null). No entrances.
    static RouteStopModel fromJson(const JsonReader &json);

    // Seven keys; a stop with a selected entrance is sent at that entrance and under its label.
    Json toJson() const;
};

} // namespace corvela
