#pragma once
// A host that lives in the same process (the development host, tests). Every value crosses in
// its encoded form, so the host sees exactly what a native host would receive.

#include "platform_channel/host_connection.h"

namespace corvela {

class InProcessHostConnection : public HostConnection
{
public:
    // Answers the module's call; throws PlatformError (or MethodNotImplementedError) to fail it.
    using HostHandler = std::function<QCoro::Task<QVariant>(QString channel, QString method, QVariant arguments)>;

    InProcessHostConnection(HostHandler hostHandler, std::function<void()> onClose);

    QCoro::Task<QVariant> invokeHost(QString channel, QString method, QVariant arguments) override;
    void closeModule() override;

private:
    HostHandler m_hostHandler;
    std::function<void()> m_onClose;
};

} // namespace corvela
