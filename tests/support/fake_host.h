#pragma once
// An in-process host app for tests: attached to ModuleHost for its lifetime, it answers the
// module's calls from a table, records every call and counts close requests.

#include "core/platform/root_view.h"
#include "platform_channel/in_process_host_connection.h"

#include <QHash>
#include <QList>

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
    // The host fails `method` with a PlatformError.
    void fail(const QString &method, const QString &message = QStringLiteral("host failed"));

    // The host calls the module on "channelFromNative".
    QCoro::Task<QVariant> callModule(const QString &method, const QVariant &arguments);

    // The calls of `method`, oldest first.
    QList<Call> callsOf(const QString &method) const;

    QList<Call> calls;
    int closeRequests = 0;
    std::shared_ptr<InProcessHostConnection> connection;

private:
    struct Answer
    {
        QVariant value;
        std::optional<QString> failure;
    };
    QHash<QString, Answer> m_answers;
};

} // namespace corvela::test
