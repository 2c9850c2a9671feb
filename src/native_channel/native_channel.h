#pragma once
// The host app's calls into the module on "channelFromNative". The home screen installs it with
// its own navigation, so a route the host asks for opens on top of the home screen.

#include "domain/entities/route_stop.h"

#include <QList>
#include <QVariant>

#include <functional>

namespace corvela {

class NativeChannel
{
public:
    // Opens a named route with an argument (the home screen's navigator).
    using Push = std::function<void(const QString &route, const QVariant &argument)>;

    explicit NativeChannel(Push push);

    static QString channelName();

    // Installs this object's handler, replacing any handler installed before.
    // Throws PlatformError when no host is attached.
    void channelMethodFromNative() const;

    // A pickup and at most two drop-offs.
    static constexpr qsizetype kMaxStops = 3;

    // "quickBooking" with a JSON list of location records: the route, pickup first.
    // Throws JsonReadError when the text is not such a list, PlatformError when it cannot be a
    // route (more than three stops, a latitude beyond 90 or longitude beyond 180 degrees, an
    // address holding control characters).
    static QList<RouteStop> readQuickBooking(const QString &text);

private:
    Push m_push;
};

} // namespace corvela
