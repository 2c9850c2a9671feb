#pragma once
// Where the host app says the user is, as the use cases ask it. The host bridge answers it
// (PlatformChannelHostLocation); the use cases know only this.

#include "domain/entities/route_stop.h"

#include <QCoroTask>

#include <optional>

namespace corvela {

class HostLocation
{
public:
    virtual ~HostLocation() = default;

    // The user's position as the host knows it, to start a route from.
    virtual QCoro::Task<std::optional<RouteStop>> getPickup() = 0;
    // Where the host says the user is now; nothing when it has no position.
    virtual QCoro::Task<std::optional<RouteStop>> getCurrentLocation() = 0;
};

} // namespace corvela
