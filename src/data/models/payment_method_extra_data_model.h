/*
 * Converts the extra data of a payment method from JSON and back, with the same four keys both
 * ways.
 */
#pragma once

#include "core/json/json_reader.h"
#include "core/json/json_write.h"
#include "domain/entities/payment_method_extra_data.h"

namespace corvela {

struct PaymentMethodExtraDataModel : PaymentMethodExtraData
{
    using Entity = PaymentMethodExtraData;

    // No key is required, so an empty object gives a record with every field absent.
    static PaymentMethodExtraDataModel fromJson(const JsonReader &json)
    {
        PaymentMethodExtraDataModel m;
        m.cardType = json.optText("card_type");
        m.cardNumber = json.optText("card_number");
        m.isLinked = json.optBoolean("is_linked");
        m.refId = json.optText("ref_id");
        return m;
    }

    // Static and taking the entity, because PaymentMethodModel holds its extra data as a plain
    // entity. Absent fields are written as null, so an unknown "is_linked" stays distinct from
    // false.
    static Json toJson(const PaymentMethodExtraData &data)
    {
        Json out = Json::object();
        out["card_type"] = toJsonValue(data.cardType);
        out["card_number"] = toJsonValue(data.cardNumber);
        out["is_linked"] = toJsonValue(data.isLinked);
        out["ref_id"] = toJsonValue(data.refId);
        return out;
    }
};

} // namespace corvela
