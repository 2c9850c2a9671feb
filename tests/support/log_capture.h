#pragma once
// Captures the module's log lines for the lifetime of the object.

#include "core/logger.h"

#include <QStringList>

namespace corvela::test {

class LogCapture
{
public:
    LogCapture()
    {
        m_previous = Logger::setSink([this](Logger::Level level, const QString &line) {
            (level == Logger::Level::Error ? errors : debugs).append(line);
        });
    }
    ~LogCapture() { Logger::setSink(std::move(m_previous)); }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    QStringList errors;
    QStringList debugs;

private:
    Logger::Sink m_previous;
};

} // namespace corvela::test
