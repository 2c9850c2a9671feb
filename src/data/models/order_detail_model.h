/*
 * Reads an order's payment method and its stops, which keep the order of the list.
 */
#pragma once

#include "core/json/json_reader.h"
#include "data/models/model_list.h"
#include "data/models/route_stop_model.h"
#include "domain/entities/order_detail.h"

namespace corvela {

struct OrderDetailModel : OrderDetail
{
    using Entity = OrderDetail;

    static OrderDetailModel fromJson(const JsonReader &json)
    {
        OrderDetailModel m;
        m.paymentMethod = json.optText("payment_method");
        // The key is required, though an empty list passes; one broken stop fails the whole
        // detail.
        m.path = entityList<RouteStopModel>(json.at("path"));
        return m;
    }
};

} // namespace corvela
