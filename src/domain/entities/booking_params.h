#pragma once
// What the booking and destination-confirmation screens are opened with: a route, an existing
// order to book again, or a pending order to resume (each caller sets one).

#include "domain/entities/pending_order.h"
#include "domain/entities/route_stop.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvela {

struct BookingParams
{
    std::optional<QList<RouteStop>> routeStops;
    std::optional<QString> orderId;
    std::optional<PendingOrder> pendingOrder;

    bool isValid() const
    {
        return (routeStops && routeStops->size() > 1) || orderId.has_value() ||
               (pendingOrder && pendingOrder->routeStops.size() >= 2);
    }

    bool operator==(const BookingParams &) const = default;
};

} // namespace corvela
