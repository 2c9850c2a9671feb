#pragma once
// An order the host app asks the module to prepare (its "createOrderDeeplink" answer).

#include "domain/entities/route_stop.h"

#include <QList>
#include <optional>

namespace corvela {

struct CreateOrderRequest
{
    // Pickup first; an element the host left incomplete stays as an empty slot at its place.
    QList<std::optional<RouteStop>> path;
    std::optional<QString> promoCode;
    std::optional<QString> serviceId; // accepted, not used
    // A "service_id" that is not a text refuses the request; its promo code, read before that,
    // is still kept for the next booking.
    bool refused = false;

    bool operator==(const CreateOrderRequest &) const = default;
};

} // namespace corvela
