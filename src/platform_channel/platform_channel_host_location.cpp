/*
 * Answers both position questions of HostLocation by passing them to PlatformChannel, each task
 * kept in a named local of the coroutine until its answer arrives.
 */
#include "platform_channel/platform_channel_host_location.h"

#include "platform_channel/platform_channel.h"

namespace corvela {

QCoro::Task<std::optional<RouteStop>> PlatformChannelHostLocation::getPickup()
{
    auto asking = PlatformChannel::getPickup();
    co_return co_await asking;
}

QCoro::Task<std::optional<RouteStop>> PlatformChannelHostLocation::getCurrentLocation()
{
    auto asking = PlatformChannel::getCurrentLocation();
    co_return co_await asking;
}

} // namespace corvela
