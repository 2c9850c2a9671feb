#pragma once
// An in-process host app for tests: attached to ModuleHost for its lifetime, it answers the
// module's calls from a table, records every call and counts close requests.

#include "core/platform/root_view.h"
#include "platform_channel/in_process_host_connection.h"

#include <QHash>
#include <QList>

#include <functional>

#include <memory>

namespace corvela::test {

class FakeHost
{
public:
    struct Call
    {
        QString channel;
        QString method;
        QVariant arguments;
    };

    FakeHost();
    ~FakeHost();
    FakeHost(const FakeHost &) = delete;
    FakeHost &operator=(const FakeHost &) = delete;

    // The module shows its root view on `rootView`.
    void attachRootView(std::shared_ptr<RootView> rootView);

    // The host answers `method` with `value` (a method without an answer is not implemented).
    void answer(const QString &method, const QVariant &value);
    // The host answers `method` per call: `reply(arguments)` gives the value and how long the host
    // takes (answers then arrive in the order their delays end, not the order of the calls).
    struct Reply
    {
        QVariant value;
        int delayMs = 0;
    };
    void respond(const QString &method, std::function<Reply(const QVariant &arguments)> reply);
    // The host fails `method` with a PlatformError.
    void fail(const QString &method, const QString &message = QStringLiteral("host failed"));

    // The host calls the module on "channelFromNative".
    QCoro::Task<QVariant> callModule(const QString &method, const QVariant &arguments);

    // The calls of `method`, oldest first.
    QList<Call> callsOf(const QString &method) const;

    QList<Call> calls;
    int closeRequests = 0;
    // How many calls had come when the first close request came (a native host may destroy the
    // module then, so later calls would be lost); -1 before.
    int callsAtClose = -1;
    std::shared_ptr<InProcessHostConnection> connection;

private:
    struct Answer
    {
        QVariant value;
        std::optional<QString> failure;
    };
    QHash<QString, Answer> m_answers;
    QHash<QString, std::function<Reply(const QVariant &)>> m_responders;
};

} // namespace corvela::test
