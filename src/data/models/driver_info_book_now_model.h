#pragma once

#include "core/json/json_reader.h"
#include "domain/entities/driver_info_book_now.h"

namespace corvela {

struct DriverInfoBookNowModel : DriverInfoBookNow
{
    using Entity = DriverInfoBookNow;

    // Every key optional; the name comes under the back end's key "driver_namne" (sic).
    static DriverInfoBookNowModel fromJson(const JsonReader &json)
    {
        DriverInfoBookNowModel m;
        m.driverAvatar = json.optText("driver_avatar");
        m.driverName = json.optText("driver_namne");
        m.driverPlateNumber = json.optText("driver_plate_number");
        m.driverRating = json.optNumber("driver_rating");
        m.id = json.optText("id");
        json.optText("driver_vehicle_model");
        return m;
    }
};

} // namespace corvela
