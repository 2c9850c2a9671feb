#pragma once
// What a booking reopened from an existing order needs of it: its payment method and route.

#include "domain/entities/route_stop.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvela {

struct OrderDetail
{
    std::optional<QString> paymentMethod; // the payment method's code
    QList<RouteStop> path;

    bool operator==(const OrderDetail &) const = default;
};

} // namespace corvela
