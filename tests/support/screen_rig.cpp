#include "support/screen_rig.h"

#include "core/async/detached.h"
#include "core/json/json_reader.h"

#include <QCoroTask>
#include <QTest>

namespace corvela::test {

namespace {

// Every name opens a page with no view: the test sees what was opened, and pops it itself.
std::unique_ptr<Route> emptyPages(const ScreenContext &, const QString &name, const QVariant &argument)
{
    return std::make_unique<Route>(name, argument, QUrl());
}

} // namespace

ScreenRig::ScreenRig(Language language)
    : m_host(std::make_unique<FakeHost>())
    , m_shell(std::make_unique<AppShell>(language, &emptyPages))
{
    // The host takes analytics events as a real one does.
    m_host->answer(QStringLiteral("trackEvent"), QVariant());
    navigator().open(QStringLiteral("/"));
}

ScreenRig::~ScreenRig()
{
    // Screens go before the host they may still call.
    m_shell.reset();
    m_host.reset();
}

void ScreenRig::watch(std::unique_ptr<Route> route)
{
    auto pending = navigator().pushRoute(std::move(route));
    startDetached([](QCoro::Task<QVariant> pending, std::shared_ptr<std::optional<QVariant>> out) -> QCoro::Task<> {
        *out = co_await std::move(pending);
    }(std::move(pending), m_result));
}

QStringList ScreenRig::names() const
{
    return m_shell->navigator().names();
}

void ScreenRig::finishTop(const QVariant &result)
{
    navigator().pop(result);
    // A popped route's caller resumes on the next loop turn.
    QTest::qWait(0);
    QCoreApplication::processEvents();
}

QStringList ScreenRig::trackedActions() const
{
    QStringList out;
    for (const FakeHost::Call &call : m_host->callsOf(QStringLiteral("trackEvent"))) {
        try {
            const Json json = parseJson(call.arguments.toString().toUtf8());
            out.append(QString::fromStdString(json.value("action", std::string())));
        } catch (const std::exception &) {
            out.append(QString());
        }
    }
    return out;
}

} // namespace corvela::test
