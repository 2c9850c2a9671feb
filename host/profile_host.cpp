/*
 * Answers the module's host calls from a loaded profile and sends calls the other way through the
 * same connection. The connection built in the constructor records each incoming call in m_calls,
 * lets answer() choose the reply, then completes the record and prints one masked JSON line.
 * Methods named in m_held wait until answerHeld() supplies a value or endHeldCalls() gives up on
 * them; both wake them through heldCallAnswered. Coroutines refer to records by index because
 * m_calls can grow while they are suspended.
 */
#include "profile_host.h"

#include "core/error.h"
#include "data/datasources/remote/traffic_log.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QDeadlineTimer>
#include <QPointer>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>

namespace corvela::host {

namespace {

// A JSON value as the JSON text a native host would hand over; null stays null.
QVariant jsonText(const Json &json)
{
    return json.is_null() ? QVariant() : QVariant(QString::fromStdString(json.dump()));
}

} // namespace

// Recurses through lists and maps; a variant of a type not listed here, an empty one included,
// becomes null.
Json ProfileHost::toJson(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool();
    case QMetaType::LongLong:
    case QMetaType::Int:
        return v.toLongLong();
    case QMetaType::Double:
        return v.toDouble();
    case QMetaType::QString:
        return v.toString().toStdString();
    case QMetaType::QVariantList: {
        Json list = Json::array();
        for (const QVariant &e : v.toList())
            list.push_back(toJson(e));
        return list;
    }
    case QMetaType::QVariantMap: {
        Json map = Json::object();
        const QVariantMap m = v.toMap();
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            map[it.key().toStdString()] = toJson(it.value());
        return map;
    }
    default:
        return nullptr;
    }
}

// m_picker is built from m_profile, since the profile parameter has been moved from by then.
ProfileHost::ProfileHost(HostProfile profile, bool unattended, std::function<void()> onClose, QObject *parent)
    : QObject(parent)
    , m_profile(std::move(profile))
    , m_unattended(unattended)
    , m_picker(m_profile.paymentMethods)
{
    m_connection = std::make_shared<InProcessHostConnection>(
        [this](QString channel, QString method, QVariant arguments) -> QCoro::Task<QVariant> {
            // The coroutine is a capture-less lambda called at once: its parameters, self
            // included, are kept in the coroutine frame, whereas captures would stay in the lambda
            // object and could be gone after a suspension.
            return [](ProfileHost *self, QString channel, QString method, QVariant arguments) -> QCoro::Task<QVariant> {
                Json line{{"channel", channel.toStdString()},
                          {"method", method.toStdString()},
                          {"arguments", toJson(arguments)}};
                const qsizetype index = self->m_calls.size();
                self->m_calls.append(HostCall::made(method, line["arguments"], false));
                try {
                    auto answering = self->answer(method, arguments, index);
                    const QVariant result = co_await answering;
                    line["answer"] = toJson(result);
                    // endHeldCalls() sets this flag, which tells its made-up null from a null that
                    // was really the answer.
                    if (self->m_calls[index].endedUnanswered)
                        line["unanswered"] = true;
                    self->finish(index, line["answer"], std::nullopt);
                    print(line);
                    co_return result;
                } catch (const std::exception &e) {
                    line["error"] = e.what();
                    self->finish(index, nullptr, QString::fromUtf8(e.what()));
                    print(line);
                    throw;
                }
            }(this, std::move(channel), std::move(method), std::move(arguments));
        },
        [this, onClose = std::move(onClose)] {
            // Closing has no reply to wait for, so its record is marked done at once; onClose runs
            // last, when the record and the printed line are complete.
            m_closeRequested = true;
            m_calls.append(HostCall::made(QStringLiteral("closeModule"), nullptr, false));
            m_calls.last().done = true;
            print(Json{{"event", "closeModule"}});
            std::fprintf(stderr, "corvela-host: the module closed\n");
            onClose();
        });
}

void ProfileHost::finish(qsizetype index, const Json &answer, const std::optional<QString> &error)
{
    HostCall &call = m_calls[index];
    call.done = true;
    call.answer = answer;
    call.error = error;
}

bool ProfileHost::answerHeld(const QString &method, const QVariant &answer)
{
    for (HostCall &call : m_calls) {
        // Calls of the same method are answered oldest first, one per invocation: with two held,
        // the first answer fills the earlier record and the second the later one. False means that
        // no such call is waiting.
        if (call.held && !call.heldAnswer && call.method == method) {
            call.heldAnswer = answer;
            Q_EMIT heldCallAnswered();
            return true;
        }
    }
    return false;
}

void ProfileHost::endHeldCalls()
{
    const auto waiting = [this] {
        return std::any_of(m_calls.cbegin(), m_calls.cend(), [](const HostCall &c) { return c.held && !c.done; });
    };
    // A held call resumes on a later loop turn; one that the module makes in answer to a null is
    // ended in the next round.
    QDeadlineTimer deadline(1000);
    while (waiting() && !deadline.hasExpired()) {
        for (HostCall &call : m_calls) {
            if (call.held && !call.heldAnswer) {
                // An empty QVariant still counts as a value in the optional, which is what ends
                // the wait loop in answer().
                call.heldAnswer = QVariant();
                call.endedUnanswered = true;
            }
        }
        Q_EMIT heldCallAnswered();
        // The waiting coroutines need events to be processed before they can finish, so each round
        // pumps the loop for up to 50 ms, until no held call is left open or the 1000 ms have
        // passed.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

namespace {

// JSON texts inside the line (the host channel carries many arguments and answers as JSON text)
// are masked where they stand.
void maskEmbedded(Json &value)
{
    if (value.is_string()) {
        const std::string &text = value.get_ref<const std::string &>();
        // Only a string that starts like an object or an array is treated as embedded JSON; other
        // strings are left to the pass over the whole line in masked().
        if (!text.empty() && (text.front() == '{' || text.front() == '['))
            value = TrafficLog::maskBody(QByteArray::fromStdString(text)).toStdString();
    } else if (value.is_structured()) {
        for (auto &element : value)
            maskEmbedded(element);
    }
}

} // namespace

QString ProfileHost::masked(const Json &value)
{
    Json copy = value;
    // Embedded texts are handled before the dump, while each is still a separate string;
    // afterwards their quotes would be escaped within the line.
    maskEmbedded(copy);
    return TrafficLog::maskBody(QByteArray::fromStdString(copy.dump()));
}

void ProfileHost::print(const Json &line)
{
    // The module hands the host its tokens and card numbers; the console shows them masked.
    std::printf("%s\n", masked(line).toUtf8().constData());
    // Flushed per line so that a reader on a pipe sees each event as it happens, not when the
    // buffer fills.
    std::fflush(stdout);
}

QCoro::Task<QVariant> ProfileHost::answer(QString method, QVariant arguments, qsizetype index)
{
    // Tested before the profile's answers, so holding a method overrides whatever the profile
    // would reply.
    if (m_held.contains(method)) {
        QPointer self(this);
        m_calls[index].held = true;
        // The signal names no call, so every waiting coroutine wakes and tests its own record
        // again; one still without an answer goes back to sleep.
        while (!m_calls[index].heldAnswer) {
            auto answered = qCoro(this, &ProfileHost::heldCallAnswered);
            co_await answered;
            if (!self)
                co_return QVariant();
        }
        co_return *m_calls[index].heldAnswer;
    }
    if (method == QLatin1String("setConfig"))
        co_return jsonText(m_profile.config);
    if (method == QLatin1String("getPickup")) {
        if (m_profile.pickup.is_null())
            throw PlatformError(QStringLiteral("the host knows no pickup"));
        co_return jsonText(m_profile.pickup);
    }
    if (method == QLatin1String("getCurrentLocation"))
        co_return jsonText(m_profile.currentLocation);
    if (method == QLatin1String("getOrderPaymentMethod")) {
        if (m_unattended)
            co_return jsonText(m_profile.paymentChoice);
        QPointer self(this);
        auto picking = m_picker.pick(QStringLiteral("Pay with"));
        const Json choice = co_await picking;
        if (!self)
            co_return QVariant();
        // dump() turns a null choice into the text "null", unlike jsonText(), which would pass an
        // empty variant.
        co_return QString::fromStdString(choice.dump());
    }
    if (method == QLatin1String("validatePhoneNumber")) {
        // hasMatch() accepts a match anywhere in the number, so a pattern meant for the whole
        // number has to carry its own anchors.
        const QRegularExpression pattern(m_profile.phonePattern);
        co_return pattern.match(arguments.toString()).hasMatch();
    }
    if (method == QLatin1String("onCreateOrderSuccess")) {
        // What a rider of the host app would learn: the booking went through.
        try {
            const Json order = parseJson(arguments.toString().toUtf8());
            std::fprintf(stderr, "corvela-host: order %s created, paid by %s\n",
                         order.value("order_id", Json("?")).dump().c_str(),
                         order.value("payment_method", Json("?")).dump().c_str());
        } catch (const std::exception &) {
            std::fprintf(stderr, "corvela-host: an order was created (its report is not JSON)\n");
        }
        co_return QVariant();
    }
    if (method == QLatin1String("openWebPage") || method == QLatin1String("trackEvent"))
        co_return QVariant();
    if (method == QLatin1String("createOrderDeeplink")) {
        // Handed out once, like a deep link that has been followed.
        if (m_createOrderRequestHandedOut)
            co_return QVariant();
        m_createOrderRequestHandedOut = true;
        co_return jsonText(m_profile.createOrderRequest);
    }
    if (method == QLatin1String("getAppsFlyerConversionData"))
        co_return jsonText(m_profile.appsFlyer);
    throw MethodNotImplementedError(QStringLiteral("the host has no method ") + method);
}

QCoro::Task<> ProfileHost::sendQuickBooking(QVariant argument)
{
    return callModule(QStringLiteral("quickBooking"), std::move(argument));
}

QCoro::Task<> ProfileHost::callModule(QString method, QVariant argument)
{
    QPointer self(this);
    Json line{{"channel", "channelFromNative"}, {"method", method.toStdString()}, {"arguments", toJson(argument)}};
    const qsizetype index = m_calls.size();
    m_calls.append(HostCall::made(method, line["arguments"], true));
    try {
        auto answering = m_connection->callModule(QStringLiteral("channelFromNative"), method, argument);
        const QVariant result = co_await answering;
        line["answer"] = toJson(result);
        // Only the record needs the host to be alive; line is local to the coroutine and print()
        // is static, so the line still comes out after the host is gone.
        if (self)
            finish(index, line["answer"], std::nullopt);
    } catch (const std::exception &e) {
        // The failure ends in the record and the printed line and is not rethrown, so a caller
        // that awaits this task does not see it as an exception.
        line["error"] = e.what();
        if (self)
            finish(index, nullptr, QString::fromUtf8(e.what()));
    }
    print(line);
}

} // namespace corvela::host
