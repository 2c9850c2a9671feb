#pragma once

#include "core/json/json_reader.h"
#include "domain/entities/near_by_driver.h"

namespace corvela {

struct NearByDriverModel : NearByDriver
{
    using Entity = NearByDriver;

    // "_id" must be a text though it is not kept.
    static NearByDriverModel fromJson(const JsonReader &json)
    {
        json.text("_id");
        NearByDriverModel m;
        m.lat = json.number("lat");
        m.lng = json.number("lng");
        return m;
    }
};

} // namespace corvela
