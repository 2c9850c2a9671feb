/*
 * Unwraps the order from the answer to an order creation; OrderModel does the reading.
 */
#pragma once

#include "core/json/json_reader.h"
#include "data/models/order_model.h"
#include "domain/entities/create_order_response.h"

namespace corvela {

struct CreateOrderResponseModel : CreateOrderResponse
{
    using Entity = CreateOrderResponse;

    static CreateOrderResponseModel fromJson(const JsonReader &json)
    {
        CreateOrderResponseModel m;
        // The order is required; assigning to the entity's field keeps only the Order part of the
        // model.
        m.order = json.object("order", &OrderModel::fromJson);
        return m;
    }
};

} // namespace corvela
