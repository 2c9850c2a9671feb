#pragma once
// The answer of the payment-methods endpoint: {"data": [methods...]}, in the back end's order.

#include "core/json/json_reader.h"
#include "data/models/model_list.h"
#include "data/models/payment_method_model.h"

#include <QList>

namespace corvela {

struct PaymentMethodDataModel
{
    QList<PaymentMethod> data;

    static PaymentMethodDataModel fromJson(const JsonReader &json)
    {
        return {entityList<PaymentMethodModel>(json.at("data"))};
    }
};

} // namespace corvela
