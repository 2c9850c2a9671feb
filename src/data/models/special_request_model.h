#pragma once

#include "config/language.h"
#include "core/json/json_reader.h"
#include "domain/entities/localize_string.h"
#include "domain/entities/special_request.h"

namespace corvela {

struct SpecialRequestModel : SpecialRequest
{
    using Entity = SpecialRequest;

    static SpecialRequestModel fromEntity(const SpecialRequest &request) { return {request}; }

    // Name and description are taken in the module's language of this moment: a later switch
    // of language does not change requests already read.
    static SpecialRequestModel fromJson(const JsonReader &json)
    {
        const Language language = currentLanguage();
        SpecialRequestModel m;
        m.id = json.text("_id");
        m.name = LocalizeString{json.optText("name_vi_vn"), json.optText("name_en_us")}.localize(language);
        m.iconUrl = json.optText("icon_url");
        m.type = json.optText("type");
        m.serviceId = json.optText("service_id");
        m.description =
            LocalizeString{json.optText("description_vi_vn"), json.optText("description_en_us")}.localize(language);
        m.price = json.optNumber("price");
        m.descriptionUrl = json.optText("description_url");
        return m;
    }

    // Only the id travels back.
    Json toJson() const { return Json{{"_id", id.toStdString()}}; }
};

} // namespace corvela
