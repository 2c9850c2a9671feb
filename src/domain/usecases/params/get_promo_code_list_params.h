#pragma once
// One page of the promo codes that apply to an order.

#include "domain/entities/route_stop.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvela {

struct GetPromoCodeListParams
{
    QString serviceId;
    QString paymentMethod;          // the payment method's code
    QList<RouteStop> path;          // pickup first
    std::optional<qint64> orderFee; // whole amount; absent without an estimate
    int limit = 20;
    int offset = 0;
    bool operator==(const GetPromoCodeListParams &) const = default;
};

} // namespace corvela
