#pragma once

#include "core/json/json_reader.h"
#include "domain/entities/promo_code.h"

namespace corvela {

struct PromoCodeModel : PromoCode
{
    using Entity = PromoCode;

    // Also requires "count", "estimated_discount", "start_time" (integers), "type" (text) and
    // "value" (number), none of which is kept: a promo missing one is a broken answer.
    static PromoCodeModel fromJson(const JsonReader &json)
    {
        PromoCodeModel m;
        m.id = json.text("_id");
        m.contentEnUs = json.text("content_en_us");
        m.contentViVn = json.text("content_vi_vn");
        m.description = json.optText("description");
        m.endTime = json.integer("end_time");
        m.imageUrl = json.text("image_url");
        m.isHtmlContent = json.boolean("is_html_content");
        m.remainingUse = json.integer("remaining_use");
        m.valid = json.optBoolean("valid");
        json.integer("count");
        json.integer("estimated_discount");
        json.integer("start_time");
        json.text("type");
        json.number("value");
        json.optText("description_vi_vn");
        json.optInteger("max_use");
        json.optInteger("max_use_per_user");
        return m;
    }
};

} // namespace corvela
