/*
 * Keeps at most one handler per channel name and passes a host call to the one installed at that
 * moment.
 */
#include "platform_channel/host_connection.h"

namespace corvela {

void HostConnection::setHandler(const QString &channel, Handler handler)
{
    if (handler)
        m_handlers.insert(channel, std::move(handler));
    else
        m_handlers.remove(channel);
}

QCoro::Task<QVariant> HostConnection::callModule(QString channel, QString method, QVariant arguments)
{
    // A copy: the handler may replace itself while it runs.
    const Handler handler = m_handlers.value(channel);
    // For an unknown channel value() yields an empty function, which this test catches.
    if (!handler)
        throw MethodNotImplementedError(QStringLiteral("No handler on %1 for %2").arg(channel, method));
    auto answering = handler(std::move(method), std::move(arguments));
    co_return co_await answering;
}

} // namespace corvela
