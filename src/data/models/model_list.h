#pragma once
// Reading a JSON list of records through their model: one wrong element fails the whole list.

#include "core/json/json_reader.h"

namespace corvela {

// `Model` is a JSON form with `using Entity = ...` and `static Model fromJson(const JsonReader &)`.
template<typename Model> auto entityList(const JsonReader &list)
{
    return list.asList([](const JsonReader &element) -> typename Model::Entity { return Model::fromJson(element); });
}

} // namespace corvela
