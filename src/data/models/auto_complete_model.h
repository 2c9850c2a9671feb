/*
 * Reads a place search answer into the entity: the texts of the sources and the list of features,
 * each feature through its own model.
 */
#pragma once

#include "core/json/json_reader.h"
#include "data/models/feature_model.h"
#include "data/models/model_list.h"
#include "domain/entities/auto_complete.h"

namespace corvela {

struct AutoCompleteModel : AutoComplete
{
    using Entity = AutoComplete;

    // "source_list" (texts; empty when absent), "features" (required).
    static AutoCompleteModel fromJson(const JsonReader &json)
    {
        AutoCompleteModel m;
        if (const auto sources = json.optAt("source_list"))
            m.sourceList = sources->asList([](const JsonReader &s) { return s.asText(); });
        // Unlike the sources, a missing list is not tolerated, and one broken feature fails the
        // whole answer.
        m.features = entityList<FeatureModel>(json.at("features"));
        return m;
    }
};

} // namespace corvela
