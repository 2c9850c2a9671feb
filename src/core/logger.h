#pragma once
// The module's one logger: debug and error records, one line each.
// Records go to the installed sink; the default sink writes them to the Qt logging category
// "corvela.ride", which is on in development builds and off in release builds until the host
// turns it on. The HTTP traffic trace has a category of its own, "corvela.ride.traffic".

#include <QLoggingCategory>
#include <QString>
#include <functional>
#include <memory>

namespace corvela {

Q_DECLARE_LOGGING_CATEGORY(rideLog)
Q_DECLARE_LOGGING_CATEGORY(trafficLog)

class Error;

class Logger
{
public:
    enum class Level { Debug, Error };
    using Sink = std::function<void(Level, const QString &line)>;

    static void debug(const QString &message);
    static void error(const QString &message, const QString &detail = {});
    static void error(const QString &message, const std::shared_ptr<const Error> &error);

    // Replaces the sink and returns the previous one (tests capture lines this way).
    static Sink setSink(Sink sink);
    static Sink defaultSink();
    // Turns the module's records and the traffic trace on or off (both categories, every level).
    static void enable(bool records, bool traffic);
};

} // namespace corvela
