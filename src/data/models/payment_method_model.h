#pragma once

#include "core/json/json_reader.h"
#include "domain/entities/payment_method.h"

namespace corvela {

struct PaymentMethodModel : PaymentMethod
{
    using Entity = PaymentMethod;

    static PaymentMethodModel fromEntity(const PaymentMethod &method) { return {method}; }
    static PaymentMethodModel fromJson(const JsonReader &json);

    // The fourteen keys in their fixed order, absent values as null (what the host receives
    // when an order has been created).
    Json toJson() const;
};

} // namespace corvela
