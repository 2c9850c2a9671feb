#pragma once
// The connection to a native host through the C interface (include/corvela/ride_module.h):
// values cross in their binary encoding, answers come back through reply callbacks.

#include "corvela/ride_module.h"
#include "platform_channel/host_connection.h"

namespace corvela {

class NativeHostConnection : public HostConnection
{
public:
    explicit NativeHostConnection(const corvela_host_callbacks &callbacks);

    QCoro::Task<QVariant> invokeHost(QString channel, QString method, QVariant arguments) override;
    void closeModule() override;

    // The host's call on "channelFromNative": decodes, runs the handler, replies once.
    // Returns a CORVELA_ERR_* code without replying when the arguments are malformed.
    int callFromHost(const QString &method, QByteArrayView arguments, corvela_reply_fn reply, void *replyContext);

private:
    corvela_host_callbacks m_callbacks;
};

} // namespace corvela
