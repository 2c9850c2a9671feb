#pragma once
// The payment method the rider picked in the host app's picker.

#include <QString>
#include <optional>

namespace corvela {

struct PaymentMethodChoice
{
    QString code;
    std::optional<QString> methodId;

    bool operator==(const PaymentMethodChoice &) const = default;
};

} // namespace corvela
