/*
 * Converts a payment method from JSON and back under the same keys. Nulls written for absent
 * values are accepted again by the optional reads, so a written method can be read back. The
 * nested extra data is left to its own model in both directions.
 */
#include "data/models/payment_method_model.h"

#include "core/json/json_write.h"
#include "data/models/payment_method_extra_data_model.h"

namespace corvela {

// Only "code", "is_default", "icon_url" and "enable" are required; a method lacking one of them
// fails, and with it the list it came in.
PaymentMethodModel PaymentMethodModel::fromJson(const JsonReader &json)
{
    PaymentMethodModel m;
    m.nameViVn = json.optText("name_vi_vn");
    m.nameEnUs = json.optText("name_en_us");
    m.code = json.text("code");
    m.isDefault = json.boolean("is_default");
    m.descriptionViVn = json.optText("description_vi_vn");
    m.descriptionEnUs = json.optText("description_en_us");
    m.iconUrl = json.text("icon_url");
    m.enable = json.boolean("enable");
    m.shortNameViVn = json.optText("short_name_vi_vn");
    m.shortNameEnUs = json.optText("short_name_en_us");
    m.methodId = json.optText("method_id");
    m.methodType = json.optText("method_type");
    // The lambda's declared return type cuts the model down to the entity, which is what the field
    // holds.
    m.extraData = json.optObject("extra_data", [](const JsonReader &e) -> PaymentMethodExtraData {
        return PaymentMethodExtraDataModel::fromJson(e);
    });
    m.status = json.optText("status");
    return m;
}

Json PaymentMethodModel::toJson() const
{
    Json out = Json::object();
    out["name_vi_vn"] = toJsonValue(nameViVn);
    out["name_en_us"] = toJsonValue(nameEnUs);
    out["code"] = toJsonValue(code);
    out["is_default"] = isDefault;
    out["description_vi_vn"] = toJsonValue(descriptionViVn);
    out["description_en_us"] = toJsonValue(descriptionEnUs);
    out["icon_url"] = toJsonValue(iconUrl);
    out["enable"] = enable;
    out["short_name_vi_vn"] = toJsonValue(shortNameViVn);
    out["short_name_en_us"] = toJsonValue(shortNameEnUs);
    out["method_id"] = toJsonValue(methodId);
    out["method_type"] = toJsonValue(methodType);
    // Absent extra data becomes null, not an object of four nulls, so reading it back gives absent
    // again.
    out["extra_data"] = extraData ? PaymentMethodExtraDataModel::toJson(*extraData) : Json(nullptr);
    out["status"] = toJsonValue(status);
    return out;
}

} // namespace corvela
