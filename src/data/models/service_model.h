/*
 * Reads one bookable service with its vehicle data and special requests. The id, name and icon are
 * required, the rest may be absent. The service keeps its description in both languages, whereas
 * its requests are reduced to the current language while being read.
 */
#pragma once

#include "core/json/json_reader.h"
#include "data/models/model_list.h"
#include "data/models/special_request_model.h"
#include "data/models/vehicle_info_model.h"
#include "domain/entities/service_provider.h"

namespace corvela {

struct ServiceModel : ServiceProvider
{
    using Entity = ServiceProvider;

    // "default_vehicles" absent gives an empty list; "requests" absent or not a list gives no
    // requests (a list must hold request objects only).
    static ServiceModel fromJson(const JsonReader &json)
    {
        ServiceModel m;
        m.id = json.text("_id");
        m.name = json.text("name");
        m.descriptionViVn = json.optText("description_vi_vn");
        m.descriptionEnUs = json.optText("description_en_us");
        m.iconUrl = json.text("icon_url");
        m.vehicleInfo = json.optObject(
            "vehicle_info", [](const JsonReader &v) -> VehicleInfo { return VehicleInfoModel::fromJson(v); });
        m.deliveryType = json.optText("delivery_type");
        // There is no check for a list here, unlike for "requests": whatever is present is read as
        // a list of texts.
        if (const auto vehicles = json.optAt("default_vehicles"))
            m.defaultVehicles = vehicles->asList([](const JsonReader &v) { return v.asText(); });
        // An object under this key is skipped and leaves no requests, but the list [5] gets past
        // the check and fails the service, since its element is not an object.
        if (const auto requests = json.optAt("requests"); requests && requests->json().is_array())
            m.requests = entityList<SpecialRequestModel>(*requests);
        m.currency = json.optText("currency");
        return m;
    }
};

} // namespace corvela
