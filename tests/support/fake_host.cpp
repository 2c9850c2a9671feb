/*
 * Plays the host app inside the test process. A call from the module is recorded first, then
 * looked up by method name among the responders, then among the fixed answers, and fails as not
 * implemented when neither has it. The connection's callbacks use this object, so calls through it
 * need the object alive.
 */
#include "support/fake_host.h"

#include "platform_channel/module_host.h"

#include <QCoroTimer>
#include <QTimer>

namespace corvela::test {

FakeHost::FakeHost()
{
    connection = std::make_shared<InProcessHostConnection>(
        [this](QString channel, QString method, QVariant arguments) -> QCoro::Task<QVariant> {
            calls.append(Call{channel, method, arguments});
            // A responder wins over a fixed answer for the same method. The coroutines here take
            // values as parameters, not captures: parameters are kept in the coroutine's frame,
            // while the lambda itself is gone after this statement.
            if (const auto responder = m_responders.constFind(method); responder != m_responders.constEnd())
                return [](Reply reply) -> QCoro::Task<QVariant> {
                    if (reply.delayMs > 0) {
                        QTimer timer;
                        timer.setSingleShot(true);
                        timer.start(reply.delayMs);
                        const auto waiting = qCoro(timer);
                        auto elapsed = waiting.waitForTimeout();
                        co_await elapsed;
                    }
                    co_return reply.value;
                }((*responder)(arguments));
            const auto it = m_answers.constFind(method);
            if (it == m_answers.constEnd())
                return [](QString method) -> QCoro::Task<QVariant> {
                    throw MethodNotImplementedError(QStringLiteral("not implemented: ") + method);
                    // Never reached, but it makes the lambda a coroutine, so the error arrives
                    // when the task is awaited.
                    co_return QVariant();
                }(method);
            return [](Answer answer) -> QCoro::Task<QVariant> {
                if (answer.failure)
                    throw PlatformError(*answer.failure);
                co_return answer.value;
            }(*it);
        },
        [this] {
            // Only the first request stores the count: three calls and then two requests give 3.
            if (++closeRequests == 1)
                callsAtClose = int(calls.size());
        });
    ModuleHost::attach(connection);
}

FakeHost::~FakeHost()
{
    // A host attached later stays attached.
    if (ModuleHost::connection() == connection)
        ModuleHost::attach(nullptr);
}

void FakeHost::attachRootView(std::shared_ptr<RootView> rootView)
{
    ModuleHost::attach(connection, std::move(rootView));
}

void FakeHost::answer(const QString &method, const QVariant &value)
{
    m_answers.insert(method, Answer{value, std::nullopt});
}

void FakeHost::respond(const QString &method, std::function<Reply(const QVariant &)> reply)
{
    m_responders.insert(method, std::move(reply));
}

void FakeHost::fail(const QString &method, const QString &message)
{
    m_answers.insert(method, Answer{{}, message});
}

QCoro::Task<QVariant> FakeHost::callModule(const QString &method, const QVariant &arguments)
{
    return connection->callModule(QStringLiteral("channelFromNative"), method, arguments);
}

QList<FakeHost::Call> FakeHost::callsOf(const QString &method) const
{
    QList<Call> out;
    for (const Call &c : calls)
        if (c.method == method)
            out.append(c);
    return out;
}

} // namespace corvela::test
