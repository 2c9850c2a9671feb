#pragma once

#include "core/json/json_reader.h"
#include "domain/entities/vehicle_info.h"

namespace corvela {

struct VehicleInfoModel : VehicleInfo
{
    using Entity = VehicleInfo;

    // Keeps the seat count; the names and colours must be text or null but are not kept.
    static VehicleInfoModel fromJson(const JsonReader &json)
    {
        VehicleInfoModel m;
        m.numberOfSeats = json.optInteger("number_of_seats");
        for (const auto key : {"name_vi_vn", "name_en_us", "color_vi_vn", "color_en_us"})
            json.optText(key);
        return m;
    }
};

} // namespace corvela
