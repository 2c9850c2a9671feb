#pragma once
// The development host's side of the channels: answers every host method from the profile and
// prints each call with its answer as one JSON line on standard output. It keeps a log of the
// calls, and can hold the calls of chosen methods until a journey answers them.

#include "host_profile.h"
#include "payment_picker.h"
#include "platform_channel/in_process_host_connection.h"

#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

namespace corvela::host {

// One call between the host and the module, as the log keeps it.
struct HostCall
{
    QString method;
    Json arguments;
    bool toModule = false; // the host called the module ("quickBooking")
    bool held = false;     // waits for a journey's answer
    std::optional<QVariant> heldAnswer;
    bool endedUnanswered = false; // still held when the host went away
    bool done = false;
    Json answer;                  // when done without an error
    std::optional<QString> error; // when done with one

    static HostCall made(QString method, Json arguments, bool toModule)
    {
        HostCall call;
        call.method = std::move(method);
        call.arguments = std::move(arguments);
        call.toModule = toModule;
        return call;
    }
};

class ProfileHost : public QObject
{
    Q_OBJECT
public:
    // `unattended`: the payment picker answers from the profile instead of opening a window.
    ProfileHost(HostProfile profile, bool unattended, std::function<void()> onClose, QObject *parent = nullptr);

    const HostProfile &profile() const { return m_profile; }

    std::shared_ptr<InProcessHostConnection> connection() const { return m_connection; }

    // Sends "quickBooking" with `argument` (a JSON text, or null) and prints the outcome.
    QCoro::Task<> sendQuickBooking(QVariant argument);
    // Calls the module's `method` on "channelFromNative" and prints the outcome.
    QCoro::Task<> callModule(QString method, QVariant argument);

    // Calls of `method` wait, unanswered, until answerHeld.
    void hold(const QString &method) { m_held.insert(method); }
    // Answers the oldest waiting call of `method` (a JSON text, or null); false when none waits.
    bool answerHeld(const QString &method, const QVariant &answer);
    // Answers every call still held with null, as a host that goes away would, and runs the
    // event loop until they are done (a second at most): for the end of a run, while the module
    // still exists, so that no call of it is left waiting for ever.
    void endHeldCalls();

    // Every call so far, oldest first; "closeModule" is logged as a call too.
    const QList<HostCall> &calls() const { return m_calls; }
    bool closeRequested() const { return m_closeRequested; }

    // One JSON line on standard output.
    static void print(const Json &line);
    // `value` as one JSON line with credentials and card numbers masked, JSON texts inside it too.
    static QString masked(const Json &value);
    // A call's value as JSON: maps, lists and texts as they are (a JSON text stays a text).
    static Json toJson(const QVariant &value);

Q_SIGNALS:
    void heldCallAnswered();

private:
    QCoro::Task<QVariant> answer(QString method, QVariant arguments, qsizetype index);
    void finish(qsizetype index, const Json &answer, const std::optional<QString> &error);

    HostProfile m_profile;
    bool m_unattended;
    bool m_createOrderRequestHandedOut = false;
    bool m_closeRequested = false;
    PaymentPicker m_picker;
    QSet<QString> m_held;
    QList<HostCall> m_calls;
    std::shared_ptr<InProcessHostConnection> m_connection;
};

} // namespace corvela::host
