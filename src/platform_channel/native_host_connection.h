#pragma once
// The connection to a native host through the C interface (include/corvela/ride_module.h):
// values cross in their binary encoding, answers come back through reply callbacks.

#include "corvela/ride_module.h"
#include "platform_channel/host_connection.h"

#include <QList>
#include <QPointer>

#include <memory>

namespace corvela {

class NativeHostConnection : public HostConnection, public std::enable_shared_from_this<NativeHostConnection>
{
public:
    explicit NativeHostConnection(const corvela_host_callbacks &callbacks);
    ~NativeHostConnection() override;

    // Ends the connection: the module's calls still waiting for the host fail at once ("the
    // module was closed"), later ones fail without reaching the host, replies the host sends
    // afterwards are dropped, and the host's calls still running get no reply.
    void shutDown();

    // Whether a callback of some native host is running now (the module's code that called it is
    // still on the stack).
    static bool inHostCallback();

    QCoro::Task<QVariant> invokeHost(QString channel, QString method, QVariant arguments) override;
    void closeModule() override;

    // The host's call on "channelFromNative": decodes, runs the handler, replies once.
    // Returns a CORVELA_ERR_* code without replying when the arguments are malformed.
    int callFromHost(const QString &method, QByteArrayView arguments, corvela_reply_fn reply, void *replyContext);

private:
    corvela_host_callbacks m_callbacks;
    bool m_shutDown = false;
    QList<QPointer<QObject>> m_waiting; // the module's calls the host has not answered yet
};

} // namespace corvela
