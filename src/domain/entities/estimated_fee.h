#pragma once
// The ride back end's price estimate for one service and one route.

#include <QString>

#include <optional>

namespace corvela {

struct EstimatedFee
{
    QString currency;
    std::optional<double> totalPay; // sent back as "total_pay" with the order
    QString polylines;              // the route line, encoded
    std::optional<double> totalBalance;
    std::optional<bool> isChildAccount;
    qint64 discount = 0; // a promo code counts as applied only when this is 1 or more
    std::optional<double> totalFee;
    qint64 subtotalPrice = 0;                 // price before discount
    double totalPrice = 0;                    // price shown to the rider
    std::optional<QString> promoErrorMessage; // why the promo code was not applied
    std::optional<double> distance;

    bool operator==(const EstimatedFee &) const = default;
};

} // namespace corvela
