/*
 * Connects the module to a host handler in the same process. Arguments and answers both go through
 * the method codec and back, so a value it rejects fails here as PlatformError.
 */
#include "platform_channel/in_process_host_connection.h"

#include "platform_channel/method_codec.h"

namespace corvela {

namespace {
QVariant throughCodec(const QVariant &value)
{
    try {
        return decodeMethodValue(encodeMethodValue(value));
    } catch (const MethodCodecError &e) {
        throw PlatformError(QString::fromUtf8(e.what()));
    }
}
} // namespace

InProcessHostConnection::InProcessHostConnection(HostHandler hostHandler, std::function<void()> onClose)
    : m_hostHandler(std::move(hostHandler))
    , m_onClose(std::move(onClose))
{}

QCoro::Task<QVariant> InProcessHostConnection::invokeHost(QString channel, QString method, QVariant arguments)
{
    // Encoding comes before the handler test, so an unsendable argument is reported even when no
    // handler is set.
    QVariant sent = throughCodec(arguments);
    if (!m_hostHandler)
        throw MethodNotImplementedError(
            QStringLiteral("No implementation found for method %1 on channel %2").arg(method, channel));
    auto answering = m_hostHandler(std::move(channel), std::move(method), std::move(sent));
    const QVariant answer = co_await answering;
    co_return throughCodec(answer);
}

void InProcessHostConnection::closeModule()
{
    // Without a callback the close request does nothing.
    if (m_onClose)
        m_onClose();
}

} // namespace corvela
