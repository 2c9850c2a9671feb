/*
 * Passes the event's three fields on to the platform channel.
 */
#include "utils/analytics/analytics_event.h"

#include "platform_channel/platform_channel.h"

namespace corvela {

void AnalyticsEvent::send() const
{
    PlatformChannel::trackEvent(screen, action, data);
}

} // namespace corvela
