#pragma once
// Runs a journey step by step against the module in the development host. Each step has a time
// limit; the first step that fails ends the journey with a report on standard error: the step,
// what it expected, what went wrong, the names and texts on screen, and the last host calls and
// HTTP requests. Progress goes to standard output as JSON lines beside the host calls.

#include "domain/entities/pending_order.h"
#include "journey_script.h"

#include <QCoroTask>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

class QQuickWindow;

namespace corvela::host {

class ProfileHost;
class SandboxControl;

struct JourneyEnvironment
{
    ProfileHost &host;
    SandboxControl &sandbox;
    std::function<QQuickWindow *()> window; // the module's window once shown, else null
    std::function<void()> start;            // starts the module
    QString pictures;                       // where screenshots with a relative name go
};

class JourneyRunner
{
public:
    JourneyRunner(Journey journey, JourneyEnvironment environment);

    // 0 when every step passed, 1 after the first failure.
    QCoro::Task<int> run();

    // What the step waits for, in words ("\"Home\" shown").
    static QString expected(const JourneyStep &step);

private:
    // Why the step failed, or nothing.
    QCoro::Task<std::optional<QString>> perform(const JourneyStep &step);
    QCoro::Task<std::optional<QString>> expectRequest(const JourneyStep &step);
    QCoro::Task<QString> report(const JourneyStep &step, const QString &failure);

    Journey m_journey;
    JourneyEnvironment m_env;
    QSet<qsizetype> m_matchedCalls;
    QSet<qsizetype> m_matchedRequests;
    std::optional<PendingOrder> m_storedPendingOrder;
};

} // namespace corvela::host
