#include "platform_channel/native_host_connection.h"

#include "core/async/detached.h"
#include "platform_channel/method_codec.h"

#include <QCoroSignal>
#include <QObject>
#include <QPointer>

#include <memory>

namespace corvela {

namespace {

// Waits for the host's one reply. The host keeps only a heap ticket pointing here weakly, so a
// reply after the waiting call is gone (module destroyed) is dropped safely.
class PendingReply : public QObject
{
    Q_OBJECT
public:
    bool done = false;
    int status = CORVELA_ERR_CALL_FAILED;
    QByteArray data;

Q_SIGNALS:
    void finished();
};

struct ReplyTicket
{
    QPointer<PendingReply> pending;
};

void onHostReply(void *context, int32_t status, const uint8_t *data, size_t size)
{
    std::unique_ptr<ReplyTicket> ticket(static_cast<ReplyTicket *>(context));
    PendingReply *pending = ticket ? ticket->pending.data() : nullptr;
    if (!pending || pending->done)
        return;
    pending->done = true;
    pending->status = status;
    if (data && size > 0)
        pending->data = QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
    Q_EMIT pending->finished();
}

int &callbackDepth()
{
    static int depth = 0;
    return depth;
}

// Marks the time a host callback runs.
struct InCallback
{
    InCallback() { ++callbackDepth(); }
    ~InCallback() { --callbackDepth(); }
    InCallback(const InCallback &) = delete;
    InCallback &operator=(const InCallback &) = delete;
};

} // namespace

bool NativeHostConnection::inHostCallback()
{
    return callbackDepth() > 0;
}

NativeHostConnection::NativeHostConnection(const corvela_host_callbacks &callbacks)
    : m_callbacks(callbacks)
{}

NativeHostConnection::~NativeHostConnection()
{
    shutDown();
}

void NativeHostConnection::shutDown()
{
    m_shutDown = true;
    // Each waiting call resumes here and unwinds with its failure; a copy, as they leave the list.
    const auto waiting = std::exchange(m_waiting, {});
    for (const QPointer<QObject> &object : waiting) {
        auto *pending = qobject_cast<PendingReply *>(object.data());
        if (!pending || pending->done)
            continue;
        pending->done = true;
        pending->status = CORVELA_ERR_CALL_FAILED;
        pending->data = QByteArrayLiteral("the module was closed");
        Q_EMIT pending->finished();
    }
}

QCoro::Task<QVariant> NativeHostConnection::invokeHost(QString channel, QString method, QVariant arguments)
{
    if (m_shutDown)
        throw PlatformError(QStringLiteral("%1 not sent: the module was closed").arg(method));
    QByteArray encoded;
    try {
        encoded = encodeMethodValue(arguments);
    } catch (const MethodCodecError &e) {
        throw PlatformError(QString::fromUtf8(e.what()));
    }
    auto pending = std::make_unique<PendingReply>();
    auto *ticket = new ReplyTicket{pending.get()};
    const QByteArray channelUtf8 = channel.toUtf8();
    const QByteArray methodUtf8 = method.toUtf8();
    {
        const InCallback calling;
        m_callbacks.invoke_method(m_callbacks.context, channelUtf8.constData(), methodUtf8.constData(),
                                  reinterpret_cast<const uint8_t *>(encoded.constData()), size_t(encoded.size()),
                                  &onHostReply, ticket);
    }
    // The host may have ended the module inside its callback.
    if (m_shutDown && !pending->done)
        throw PlatformError(QStringLiteral("%1 not answered: the module was closed").arg(method));
    if (!pending->done) {
        m_waiting.removeIf([](const QPointer<QObject> &answered) { return answered.isNull(); });
        m_waiting.append(pending.get());
        auto finished = qCoro(pending.get(), &PendingReply::finished);
        co_await finished;
        // `this` may be gone now (the module was destroyed): only the frame's own values are used.
    }

    switch (pending->status) {
    case CORVELA_OK:
        try {
            co_return decodeMethodValue(pending->data);
        } catch (const MethodCodecError &e) {
            throw PlatformError(QStringLiteral("Malformed answer to %1: %2").arg(method, QString::fromUtf8(e.what())));
        }
    case CORVELA_ERR_NOT_IMPLEMENTED:
        throw MethodNotImplementedError(
            QStringLiteral("No implementation found for method %1 on channel %2").arg(method, channel));
    default:
        throw PlatformError(pending->data.isEmpty() ? QStringLiteral("%1 failed").arg(method)
                                                    : QString::fromUtf8(pending->data));
    }
}

void NativeHostConnection::closeModule()
{
    if (!m_shutDown)
        m_callbacks.close_module(m_callbacks.context);
    // The host usually destroys the module in there; nothing of it is used after.
}

int NativeHostConnection::callFromHost(const QString &method, QByteArrayView arguments, corvela_reply_fn reply,
                                       void *replyContext)
{
    QVariant decoded;
    try {
        decoded = decodeMethodValue(arguments);
    } catch (const MethodCodecError &e) {
        return e.code();
    }
    // The call keeps the connection alive until it is answered; a connection shut down meanwhile
    // (the module destroyed) sends no reply.
    startDetached([](std::shared_ptr<NativeHostConnection> self, QString method, QVariant arguments,
                     corvela_reply_fn reply, void *replyContext) -> QCoro::Task<> {
        int status = CORVELA_OK;
        QByteArray data;
        try {
            auto answering =
                self->callModule(QStringLiteral(CORVELA_CHANNEL_FROM_NATIVE), std::move(method), std::move(arguments));
            data = encodeMethodValue(co_await answering);
        } catch (const MethodNotImplementedError &) {
            status = CORVELA_ERR_NOT_IMPLEMENTED;
        } catch (const std::exception &e) {
            status = CORVELA_ERR_CALL_FAILED;
            data = QByteArray(e.what());
        }
        const InCallback calling;
        if (reply && !self->m_shutDown)
            reply(replyContext, status, reinterpret_cast<const uint8_t *>(data.constData()), size_t(data.size()));
    }(shared_from_this(), method, std::move(decoded), reply, replyContext));
    return CORVELA_OK;
}

} // namespace corvela

#include "native_host_connection.moc"
