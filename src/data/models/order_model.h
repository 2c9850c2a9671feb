#pragma once

#include "core/json/json_reader.h"
#include "data/models/service_model.h"
#include "domain/entities/order.h"

namespace corvela {

struct OrderModel : Order
{
    using Entity = Order;

    // The id is "_id", or "order_id" when "_id" is absent or null. "service_id" and "status"
    // must be texts though neither is kept.
    static OrderModel fromJson(const JsonReader &json)
    {
        OrderModel m;
        if (json.has("_id"))
            m.id = json.text("_id");
        else if (json.has("order_id"))
            m.id = json.text("order_id");
        else
            json.fail(QStringLiteral("expected an order id under \"_id\" or \"order_id\", got none"));
        m.service =
            json.optObject("service", [](const JsonReader &s) -> ServiceProvider { return ServiceModel::fromJson(s); });
        json.text("service_id");
        json.text("status");
        return m;
    }
};

} // namespace corvela
