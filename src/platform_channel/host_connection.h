#pragma once
// The transport between the module and its host app: the module's calls into the host, the
// module's handlers for the host's calls, and the host's close request. Implemented in process
// (development host, tests) and over the C interface for native hosts.

#include "core/error.h"

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QVariant>

#include <functional>

namespace corvela {

// The host has no handler for a method the module called, or the module none for the host's.
class MethodNotImplementedError : public ErrorOf<MethodNotImplementedError, PlatformError>
{
public:
    using ErrorOf::ErrorOf;
};

class HostConnection
{
public:
    // Answers one incoming call; throws to fail it.
    using Handler = std::function<QCoro::Task<QVariant>(QString method, QVariant arguments)>;

    virtual ~HostConnection() = default;

    // Calls host method `method` on `channel`. Throws PlatformError when the host fails the call
    // (MethodNotImplementedError when it has no such method) or the arguments cannot be sent.
    virtual QCoro::Task<QVariant> invokeHost(QString channel, QString method, QVariant arguments) = 0;

    // Asks the host to close the module.
    virtual void closeModule() = 0;

    // Installs the module's handler for `channel`, replacing any earlier one; an empty handler
    // removes it.
    void setHandler(const QString &channel, Handler handler);

    // A call from the host on `channel`. Throws MethodNotImplementedError when the module has no
    // handler there, else whatever the handler throws.
    QCoro::Task<QVariant> callModule(QString channel, QString method, QVariant arguments);

private:
    QHash<QString, Handler> m_handlers;
};

} // namespace corvela
