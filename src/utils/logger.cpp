/*
 * Joins each record into one text and passes it to a single process-wide sink, which setSink swaps
 * out. The sink is created on first use.
 */
#include "utils/logger.h"

#include "core/error.h"

#include <cstdio>

namespace corvela {

namespace {
Logger::Sink &sink()
{
    static Logger::Sink s = Logger::defaultSink();
    return s;
}

void write(Logger::Level level, const QString &line)
{
    // An empty sink, the default under NDEBUG, drops the line; calling an empty std::function
    // would throw.
    if (const auto &s = sink())
        s(level, line);
}
} // namespace

Logger::Sink Logger::defaultSink()
{
#ifdef NDEBUG
    return {};
#else
    return [](Level level, const QString &line) {
        std::fprintf(stderr, "[%s] %s\n", level == Level::Debug ? "debug" : "error", line.toUtf8().constData());
    };
#endif
}

Logger::Sink Logger::setSink(Sink s)
{
    std::swap(sink(), s);
    return s;
}

void Logger::debug(const QString &message)
{
    write(Level::Debug, message);
}

void Logger::error(const QString &message, const QString &detail)
{
    write(Level::Error, detail.isEmpty() ? message : message + QStringLiteral(": ") + detail);
}

void Logger::error(const QString &message, const std::shared_ptr<const Error> &error)
{
    // A null error logs the message alone, without ": ".
    Logger::error(message, error ? error->message() : QString());
}

} // namespace corvela
