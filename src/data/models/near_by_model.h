#pragma once
// The nearby-places answer: {"source": text, "items": [features]}; both required, the source
// is not kept.

#include "core/json/json_reader.h"
#include "data/models/feature_model.h"
#include "data/models/model_list.h"

#include <QList>

namespace corvela {

struct NearByModel
{
    QList<Feature> items;

    static NearByModel fromJson(const JsonReader &json)
    {
        json.requireObject();
        json.text("source");
        return {entityList<FeatureModel>(json.at("items"))};
    }
};

} // namespace corvela
