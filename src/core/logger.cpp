/*
 * Routes debug and error records through a replaceable sink held in a function-local static; the
 * default sink passes them on to the Qt category rideLog. Switching the categories therefore
 * affects a custom sink only if it writes to them itself.
 */
#include "core/logger.h"

#include "core/error.h"

namespace corvela {

// Development aids: on in development builds only, unless the host asks.
#ifdef NDEBUG
Q_LOGGING_CATEGORY(rideLog, "corvela.ride", QtFatalMsg)
Q_LOGGING_CATEGORY(trafficLog, "corvela.ride.traffic", QtFatalMsg)
#else
Q_LOGGING_CATEGORY(rideLog, "corvela.ride", QtDebugMsg)
Q_LOGGING_CATEGORY(trafficLog, "corvela.ride.traffic", QtDebugMsg)
#endif

namespace {
Logger::Sink &sink()
{
    static Logger::Sink s = Logger::defaultSink();
    return s;
}

void write(Logger::Level level, const QString &line)
{
    // An empty sink drops the record, so installing an empty function silences the logger.
    if (const auto &s = sink())
        s(level, line);
}
} // namespace

Logger::Sink Logger::defaultSink()
{
    return [](Level level, const QString &line) {
        if (level == Level::Debug)
            qCDebug(rideLog).noquote() << line;
        else
            qCCritical(rideLog).noquote() << line;
    };
}

void Logger::enable(bool records, bool traffic)
{
    for (const QtMsgType type : {QtDebugMsg, QtInfoMsg, QtWarningMsg, QtCriticalMsg}) {
        const_cast<QLoggingCategory &>(rideLog()).setEnabled(type, records);
        const_cast<QLoggingCategory &>(trafficLog()).setEnabled(type, traffic);
    }
}

Logger::Sink Logger::setSink(Sink s)
{
    // After the swap s holds the previous sink, which the caller can pass back later to restore
    // it.
    std::swap(sink(), s);
    return s;
}

void Logger::debug(const QString &message)
{
    write(Level::Debug, message);
}

void Logger::error(const QString &message, const QString &detail)
{
    // Without a detail the message stands alone, with no trailing colon.
    write(Level::Error, detail.isEmpty() ? message : message + QStringLiteral(": ") + detail);
}

void Logger::error(const QString &message, const std::shared_ptr<const Error> &error)
{
    Logger::error(message, error ? error->message() : QString());
}

} // namespace corvela
