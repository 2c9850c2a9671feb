#pragma once
// The host's answers about the user's position ("getPickup", "getCurrentLocation") over the
// method channel, for the use cases that ask HostLocation.

#include "domain/repositories/host_location.h"

namespace corvela {

class PlatformChannelHostLocation : public HostLocation
{
public:
    QCoro::Task<std::optional<RouteStop>> getPickup() override;
    QCoro::Task<std::optional<RouteStop>> getCurrentLocation() override;
};

} // namespace corvela
