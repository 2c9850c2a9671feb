#pragma once
// The query of one page of the promo code list; absent values are not sent.

#include <QString>

#include <optional>

namespace corvela {

struct PromoCodePageQuery
{
    std::optional<QString> serviceId;
    std::optional<QString> paymentMethod; // the method's code
    std::optional<qint64> orderFee;
    std::optional<double> distance;
    std::optional<double> lat; // the pickup's
    std::optional<double> lng;
    std::optional<QString> dropOffs; // JSON text: [{"lat": .., "lng": ..}, ...] of the stops after the pickup
    std::optional<qint64> count;
    std::optional<qint64> offset;
};

} // namespace corvela
