#pragma once
// The module's one logger: debug and error records, one line each.
// Records go to the installed sink; the default sink prints only in development builds.

#include <QString>
#include <functional>
#include <memory>

namespace corvela {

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
};

} // namespace corvela
