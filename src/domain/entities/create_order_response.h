#pragma once
// The answer of order creation: the order just created.

#include "domain/entities/order.h"

namespace corvela {

struct CreateOrderResponse
{
    Order order;

    bool operator==(const CreateOrderResponse &) const = default;
};

} // namespace corvela
