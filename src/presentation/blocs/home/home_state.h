#pragma once
// The states of the home state holder.

#include "core/bloc/ui_state.h"
#include "domain/entities/pending_order.h"
#include "domain/entities/route_stop.h"
#include "domain/entities/save_place.h"
#include "presentation/blocs/booking/booking_state.h"

#include <optional>
#include <variant>

namespace corvela {

// The host app asked for an order along these stops (empty slots kept in place).
struct HasCreateOrderRequestState
{
    QList<std::optional<RouteStop>> routeStops;
    bool operator==(const HasCreateOrderRequestState &) const = default;
};

using HomeState = std::variant<UIInitialState, UIDataLoadedState<QList<SavePlace>>, UIDataLoadedState<QList<RouteStop>>,
                               UIDataLoadedState<std::optional<RouteStop>>, UIDataLoadedState<PendingOrder>,
                               HasOnGoingOrderState, HasCreateOrderRequestState>;

} // namespace corvela
