#include "platform_channel/method_channel.h"

#include "platform_channel/module_host.h"

namespace corvela {

MethodChannel::MethodChannel(QString name)
    : m_name(std::move(name))
{}

std::shared_ptr<HostConnection> MethodChannel::resolve() const
{
    auto connection = ModuleHost::connection();
    if (!connection)
        throw PlatformError(QStringLiteral("No host attached for channel %1").arg(m_name));
    return connection;
}

QCoro::Task<QVariant> MethodChannel::invokeMethod(QString method, QVariant arguments) const
{
    // The task runs eagerly up to its first suspension: `this` is not used after it.
    const std::shared_ptr<HostConnection> connection = resolve();
    // The task is a named local: g++ 12 miscounts what a temporary owns inside co_await.
    auto reply = connection->invokeHost(m_name, std::move(method), std::move(arguments));
    co_return co_await reply;
}

void MethodChannel::setMethodCallHandler(HostConnection::Handler handler) const
{
    resolve()->setHandler(m_name, std::move(handler));
}

} // namespace corvela
