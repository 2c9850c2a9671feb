#pragma once

#include "core/json/json_reader.h"
#include "data/models/auto_complete_properties_model.h"
#include "data/models/geometry_model.h"
#include "domain/entities/feature.h"

namespace corvela {

struct FeatureModel : Feature
{
    using Entity = Feature;

    // "type" (text, required, not kept), "geometry" (object or null/absent; when present it
    // must hold a coordinate), "properties" (object, required).
    static FeatureModel fromJson(const JsonReader &json)
    {
        json.text("type");
        FeatureModel m;
        m.geometry =
            json.optObject("geometry", [](const JsonReader &g) -> Geometry { return GeometryModel::placeFromJson(g); });
        m.properties = json.object("properties", &AutoCompletePropertiesModel::fromJson);
        return m;
    }
};

} // namespace corvela
