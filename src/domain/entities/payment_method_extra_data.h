#pragma once
// Card details of a payment method.

#include <QString>

#include <optional>

namespace corvela {

struct PaymentMethodExtraData
{
    std::optional<QString> cardType;
    std::optional<QString> cardNumber; // masked or full; only the last four characters are shown
    std::optional<bool> isLinked;
    std::optional<QString> refId;

    bool operator==(const PaymentMethodExtraData &) const = default;
};

} // namespace corvela
