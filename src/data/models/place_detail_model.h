/*
 * Reads a place's address and position out of nested objects, checking some keys that it does not
 * keep.
 */
#pragma once

#include "core/json/json_reader.h"
#include "domain/entities/place_detail.h"

namespace corvela {

struct PlaceDetailModel : PlaceDetail
{
    using Entity = PlaceDetail;

    // "geometry" and its "location" objects are required; the values in them may be null.
    static PlaceDetailModel fromJson(const JsonReader &json)
    {
        PlaceDetailModel m;
        json.optText("name");
        m.formattedAddress = json.optText("formatted_address");
        // The callbacks write straight into the local record by reference; the zeros they return
        // only give object() a result, which is dropped.
        json.object("geometry", [&m](const JsonReader &geometry) {
            geometry.object("location", [&m](const JsonReader &location) {
                m.lat = location.optFloating("lat");
                m.lng = location.optFloating("lng");
                return 0;
            });
            return 0;
        });
        // Read only as a check: the key may be absent, but a list holding something other than
        // texts fails the answer.
        if (const auto types = json.optAt("types"))
            types->asList([](const JsonReader &t) { return t.asText(); });
        return m;
    }
};

} // namespace corvela
