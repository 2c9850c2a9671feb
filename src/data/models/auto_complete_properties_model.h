#pragma once

#include "core/json/json_reader.h"
#include "data/models/entrance_model.h"
#include "data/models/model_list.h"
#include "domain/entities/auto_complete_properties.h"

namespace corvela {

struct AutoCompletePropertiesModel : AutoCompleteProperties
{
    using Entity = AutoCompleteProperties;

    // "source", "name" required; "place_id", "sessiontoken" text or null; "distance" number or
    // null. "entrances" that is absent or not a list gives no entrances; a list must hold
    // entrance objects only.
    static AutoCompletePropertiesModel fromJson(const JsonReader &json)
    {
        AutoCompletePropertiesModel m;
        const auto entrances = json.optAt("entrances");
        m.entrances =
            entrances && entrances->json().is_array() ? entityList<EntranceModel>(*entrances) : QList<Entrance>();
        m.placeId = json.optText("place_id");
        m.source = json.text("source");
        m.name = json.text("name");
        m.sessiontoken = json.optText("sessiontoken");
        m.distance = json.optNumber("distance");
        return m;
    }
};

} // namespace corvela
