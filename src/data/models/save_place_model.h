#pragma once

#include "core/json/json_reader.h"
#include "data/models/geometry_model.h"
#include "domain/entities/save_place.h"

namespace corvela {

struct SavePlaceModel : SavePlace
{
    using Entity = SavePlace;

    // Every key is required with its type, though only "address", "location" and "name" are
    // kept: a saved place missing any of them is a broken answer.
    static SavePlaceModel fromJson(const JsonReader &json)
    {
        SavePlaceModel m;
        m.address = json.text("address");
        json.text("address_detail");
        json.text("code");
        json.text("contact_name");
        json.text("contact_number");
        json.integer("count");
        json.floating("created_at");
        m.location = json.object("location", &GeometryModel::placeFromJson);
        json.text("type");
        m.name = json.text("name");
        json.integer("sort");
        json.floating("updated_at");
        json.text("user_id");
        return m;
    }
};

} // namespace corvela
