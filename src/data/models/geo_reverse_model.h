#pragma once
// The reverse-geocoding answer: {"data": feature}; "data" is required.

#include "core/json/json_reader.h"
#include "data/models/feature_model.h"

namespace corvela {

struct GeoReverseModel
{
    Feature data;

    static GeoReverseModel fromJson(const JsonReader &json)
    {
        json.requireObject();
        return {json.object("data", &FeatureModel::fromJson)};
    }
};

} // namespace corvela
