#pragma once
// A named channel of method calls between the module and its host app.

#include "platform_channel/host_connection.h"

#include <memory>

namespace corvela {

class MethodChannel
{
public:
    // The channel uses the connection attached to ModuleHost at each call.
    explicit MethodChannel(QString name);

    const QString &name() const { return m_name; }

    // Calls the host. Throws PlatformError when no host is attached or the host fails the call.
    QCoro::Task<QVariant> invokeMethod(QString method, QVariant arguments = {}) const;

    // Installs the handler of the host's calls on this channel, replacing the previous one.
    // Throws PlatformError when no host is attached.
    void setMethodCallHandler(HostConnection::Handler handler) const;

private:
    std::shared_ptr<HostConnection> resolve() const;

    QString m_name;
};

} // namespace corvela
