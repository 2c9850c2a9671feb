/*
 * Plays a journey's steps in order against the running module and stops at the first one that
 * fails. run() hands each step to perform(), which gives nothing on success or the reason it
 * failed; on failure report() sets that reason beside what expected() says should have happened,
 * with the screen, host calls and HTTP requests of that moment. Many steps build a Check and let
 * poll() repeat it until it passes or the step's deadline comes. The runner remembers which host
 * calls and requests earlier steps matched, and which order it stored, so the order of steps
 * matters.
 */
#include "journey_runner.h"

#include "accessibility_audit.h"
#include "core/async/detached.h"
#include "data/datasources/local/app_database.h"
#include "data/datasources/remote/traffic_log.h"
#include "injector/injector.h"
#include "item_finder.h"
#include "json_subset.h"
#include "layout_audit.h"
#include "profile_host.h"
#include "sandbox_control.h"
#include "still_picture.h"
#include "window_driver.h"

#include <QCoroTimer>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <QUrlQuery>

#include <cstdio>

namespace corvela::host {

namespace {

using namespace std::chrono_literals;
using Clock = WindowDriver::Clock;
using Check = std::function<std::optional<QString>()>;

constexpr qsizetype recentCount = 8;

// Runs `check` until it finds nothing wrong or the time is up; gives the last thing wrong.
QCoro::Task<std::optional<QString>> poll(Check check, Clock::time_point deadline)
{
    for (;;) {
        // The check comes before the clock, so it runs at least once even when the deadline has
        // passed, and a last look after the final pause still counts.
        std::optional<QString> why = check();
        if (!why || Clock::now() >= deadline)
            co_return why;
        // Suspending between looks gives the thread back to the event loop; without it the module
        // could not make the progress that is waited for.
        auto pausing = QCoro::sleepFor(40ms);
        co_await pausing;
    }
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString shortened(QString text, qsizetype limit = 160)
{
    // Line breaks become spaces so that each entry of a report keeps to one line.
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // The dots count towards the limit: with 160, a text of 200 characters keeps its first 157.
    return text.size() > limit ? text.left(limit - 3) + QStringLiteral("...") : text;
}

// For reports: credentials and card numbers masked as in the traffic log.
QString jsonLine(const Json &value)
{
    return ProfileHost::masked(value);
}

// A JSON value as the JSON text a native host hands over; null stays null.
QVariant jsonText(const Json &value)
{
    return value.is_null() ? QVariant() : QVariant(QString::fromStdString(value.dump()));
}

QString describeCall(const HostCall &call)
{
    QString line = (call.toModule ? QStringLiteral("host -> module ") : QString()) + call.method + QLatin1Char(' ') +
                   shortened(jsonLine(call.arguments), 100);
    if (call.error)
        line += QStringLiteral(" -> error: ") + *call.error;
    else if (call.done)
        line += QStringLiteral(" -> ") + shortened(jsonLine(call.answer), 100);
    else
        line += call.held ? QStringLiteral(" (waits for the journey's answer)") : QStringLiteral(" (unanswered)");
    return line;
}

QString joined(const QStringList &texts)
{
    QStringList out;
    for (const QString &t : texts)
        out.append(quoted(shortened(t, 80)));
    return out.isEmpty() ? QStringLiteral("(none)") : out.join(QStringLiteral(", "));
}

QString requestPath(const Json &request)
{
    return QUrl(QString::fromStdString(request.value("url", std::string()))).path();
}

// Whether `request` went to a path ending in the path of `wanted` and carries each query item of
// `wanted` (`/v2/autocomplete?text=Ben%20Thanh`), compared decoded.
bool requestMatches(const Json &request, const QString &wanted)
{
    const qsizetype mark = wanted.indexOf(QLatin1Char('?'));
    // Without a `?` the mark is -1 and left(-1) gives the whole text. A match at the end of the
    // path leaves the base open: `/v2/autocomplete` also fits `/maps/v2/autocomplete`.
    if (!requestPath(request).endsWith(wanted.left(mark)))
        return false;
    if (mark < 0)
        return true;
    const QUrlQuery sent(QUrl(QString::fromStdString(request.value("url", std::string()))));
    const QUrlQuery asked(wanted.mid(mark + 1));
    // Query items that were sent but not asked for do not matter, and decoding both sides makes
    // `Ben%20Thanh` equal to `Ben Thanh`.
    for (const auto &[key, value] : asked.queryItems(QUrl::FullyDecoded)) {
        if (!sent.hasQueryItem(key) || sent.queryItemValue(key, QUrl::FullyDecoded) != value)
            return false;
    }
    return true;
}

// Whether `item` takes typed text (a field: the phone's keyboard shows while it has the focus).
bool takesText(const QQuickItem &item)
{
    return item.flags().testFlag(QQuickItem::ItemAcceptsInputMethod);
}

// {"service_id", "service_name", "payment_method_code", "total_price", "currency", "promo_code"
// (optional), "stops": [{"address", "short_address", "lat", "lng"}]}, made now.
PendingOrder pendingOrderOf(const Json &json)
{
    const JsonReader r(json);
    r.requireObject();
    PendingOrder order;
    order.serviceId = r.text("service_id");
    order.serviceName = r.text("service_name");
    order.paymentMethodCode = r.text("payment_method_code");
    order.totalPrice = r.number("total_price");
    order.currency = r.text("currency");
    order.promoCode = r.optText("promo_code");
    order.routeStops = r.list("stops", [](const JsonReader &stop) {
        return RouteStop(stop.text("address"), stop.number("lat"), stop.number("lng"), stop.text("short_address"));
    });
    // Taken from the clock on each run; pendingOrderJson() does not carry it, so expectations
    // cannot name it.
    order.createdAt = QDateTime::currentMSecsSinceEpoch();
    return order;
}

// A stored pending order in the form that pendingOrderOf reads.
Json pendingOrderJson(const PendingOrder &order)
{
    Json stops = Json::array();
    for (const RouteStop &stop : order.routeStops)
        stops.push_back({{"address", stop.address.toStdString()},
                         {"short_address", stop.shortAddress.toStdString()},
                         {"lat", stop.lat},
                         {"lng", stop.lng}});
    Json json = {{"service_id", order.serviceId.toStdString()},
                 {"service_name", order.serviceName.toStdString()},
                 {"payment_method_code", order.paymentMethodCode.toStdString()},
                 {"total_price", order.totalPrice},
                 {"currency", order.currency.toStdString()},
                 {"stops", stops}};
    // Written only when the order has a code, so a journey that expects "promo_code" fails on an
    // order without one.
    if (order.promoCode)
        json["promo_code"] = order.promoCode->toStdString();
    return json;
}

} // namespace

JourneyRunner::JourneyRunner(Journey journey, JourneyEnvironment environment)
    : m_journey(std::move(journey))
    , m_env(std::move(environment))
{}

// Wording for report(): what the step was waiting for, phrased to stand between "expected:" and
// "within ... ms". With no default label, a compiler that warns about unhandled enumerators points
// here when a kind is added.
QString JourneyRunner::expected(const JourneyStep &step)
{
    using K = JourneyStep::Kind;
    switch (step.kind) {
    case K::sandbox:
        return QStringLiteral("the sandbox to take %1 %2").arg(step.value, jsonLine(step.json));
    case K::start:
        return QStringLiteral("the module to start");
    case K::wait:
        return quoted(step.target) + QStringLiteral(" shown");
    case K::waitGone:
        return quoted(step.target) + QStringLiteral(" no longer shown");
    case K::waitStill:
        return QStringLiteral("a still picture: nothing loading, no frame drawn for %1 ms")
            .arg(StillPicture::quiet.count());
    case K::tap:
        return QStringLiteral("a tap on ") + quoted(step.target);
    case K::type:
        return QStringLiteral("%1 typed into %2").arg(quoted(step.value), quoted(step.target));
    case K::back:
        return QStringLiteral("the back action delivered to the window");
    case K::scroll:
        return QStringLiteral("%1 shown in the list %2").arg(quoted(step.value), quoted(step.target));
    case K::turn:
        return QStringLiteral("the wheel picker %1 turned to %2").arg(quoted(step.target), quoted(step.value));
    case K::drag:
        return QStringLiteral("%1 dragged by %2, %3").arg(quoted(step.target)).arg(step.by.x()).arg(step.by.y());
    case K::expectCall:
        return QStringLiteral("a host call %1%2")
            .arg(step.target, step.json.is_null() ? QString() : QStringLiteral(" holding ") + jsonLine(step.json));
    case K::expectRequest:
        // The text already has a slash before %2, so a leading one in the value is dropped:
        // `/v2/orders` reads `.../v2/orders`.
        return QStringLiteral("an HTTP request %1 .../%2%3")
            .arg(step.target, step.value.mid(step.value.startsWith(QLatin1Char('/')) ? 1 : 0),
                 step.json.is_null() ? QString() : QStringLiteral(" with a body holding ") + jsonLine(step.json));
    case K::expectKeyboard:
        return step.target.isEmpty() ? QStringLiteral("no field holding the keyboard")
                                     : quoted(step.target) + QStringLiteral(" holding the keyboard");
    case K::expectField:
        return QStringLiteral("the field %1 showing %2").arg(quoted(step.target), quoted(step.value));
    case K::expectClose:
        return QStringLiteral("the module to ask the host to close it");
    case K::expectNoCall:
        return QStringLiteral("no further call of ") + step.target;
    case K::answer:
        return QStringLiteral("a call of %1 waiting for the answer %2").arg(step.target, jsonLine(step.json));
    case K::send:
        return QStringLiteral("the module to take %1 %2").arg(step.target, shortened(jsonLine(step.json)));
    case K::screenshot:
        return QStringLiteral("the window saved to ") + step.value;
    case K::pause:
        return QStringLiteral("a pause");
    case K::storePendingOrder:
        return QStringLiteral("the pending order stored");
    case K::expectPendingOrder:
        return step.json.is_null() ? QStringLiteral("the pending order stored before start still stored")
                                   : QStringLiteral("a stored pending order holding ") + jsonLine(step.json);
    case K::audit:
        return QStringLiteral("every control on screen named, with a role and at least 44x44, every image described "
                              "or decorative");
    }
    return {};
}

// Gives 0 when every step passed and 1 at the first failure; later steps are not tried, as they
// build on the state the failed one should have left.
QCoro::Task<int> JourneyRunner::run()
{
    const auto began = Clock::now();
    for (const JourneyStep &step : m_journey.steps) {
        // Printed before the step runs, so the last step line names the one that hangs or brings
        // the process down.
        ProfileHost::print(Json{{"event", "step"}, {"line", step.line}, {"step", step.source.toStdString()}});
        QCoro::Task<std::optional<QString>> performing = perform(step);
        const std::optional<QString> failure = co_await performing;
        if (failure) {
            // Reported at once, while the window and the recorded calls still show the state in
            // which the step failed.
            QCoro::Task<QString> reporting = report(step, *failure);
            const QString text = co_await reporting;
            std::fprintf(stderr, "%s", text.toUtf8().constData());
            std::fflush(stderr);
            co_return 1;
        }
    }
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - began).count();
    ProfileHost::print(Json{{"event", "journey"},
                            {"name", m_journey.name.toStdString()},
                            {"result", "passed"},
                            {"steps", m_journey.steps.size()},
                            {"ms", ms}});
    co_return 0;
}

// Gives nothing when the step succeeded, else the reason, worded to follow "but:" in the report.
// The lambdas below capture locals by reference; that holds across co_await because the
// coroutine's frame lives until it returns. `step` is a reference too, so the caller has to keep
// the step alive; run() passes elements of its own journey.
QCoro::Task<std::optional<QString>> JourneyRunner::perform(const JourneyStep &step)
{
    using K = JourneyStep::Kind;
    // One deadline covers the whole step. When a `type` step of 5000 ms needs 3000 ms until its
    // field can be tapped, 2000 ms remain for the focus to arrive.
    const Clock::time_point deadline = Clock::now() + step.timeout;
    const auto window = [this]() -> QQuickWindow * { return m_env.window(); };
    // Tells a module that asked to close from one that merely has no window at the moment.
    const auto noWindow = [this] {
        return m_env.host.closeRequested() ? QStringLiteral("the module has closed")
                                           : QStringLiteral("the module shows no window");
    };

    // The shown item that `target` names and that a finger can reach (or drag, or the first
    // shown one when `reach` is none); the reason when there is none.
    enum class Reach { none, tap, drag };
    // Filled by the checks that findItem() makes. A QPointer, because QML can destroy the item
    // while the step is suspended; it then reads null and the step ends with a reason instead of
    // touching a dead item.
    QPointer<QQuickItem> found;
    const auto findItem = [&](const QString &target, Reach reach) -> Check {
        // `target` and `reach` are copied because the check runs after findItem() has returned and
        // its parameters are gone.
        return [&, target, reach]() -> std::optional<QString> {
            QQuickWindow *w = window();
            if (!w)
                return noWindow();
            const QList<QQuickItem *> items = ItemFinder(*w).find(target);
            if (items.isEmpty())
                return QStringLiteral("%1 is not shown").arg(quoted(target));
            std::optional<QString> why;
            // Topmost match first, and the first one without a blocker wins: a covered "Back"
            // button does not hide a free one elsewhere.
            for (QQuickItem *item : items) {
                const WindowDriver driver(*w);
                const std::optional<QString> blocker = reach == Reach::tap    ? driver.tapBlocker(*item)
                                                       : reach == Reach::drag ? driver.dragBlocker(*item)
                                                                              : std::nullopt;
                if (!blocker) {
                    found = item;
                    return std::nullopt;
                }
                // Keeps the reason of the first item tried, the topmost, when all of them are
                // blocked.
                why = why.value_or(quoted(target) + QLatin1Char(' ') + *blocker);
            }
            return why;
        };
    };

    switch (step.kind) {
    case K::sandbox:
        try {
            QCoro::Task<Json> posting = m_env.sandbox.post(step.value, step.json);
            co_await posting;
        } catch (const std::exception &e) {
            // An exception from the sandbox becomes the step's failure, so run() still gets to its
            // report.
            co_return QString::fromUtf8(e.what());
        }
        co_return std::nullopt;

    case K::start:
        // Nothing is awaited here, so a step that needs the window right away should follow a wait
        // step.
        m_env.start();
        co_return std::nullopt;

    case K::pause: {
        // The timeout is the length of the pause itself here, not a limit.
        auto pausing = QCoro::sleepFor(step.timeout);
        co_await pausing;
        co_return std::nullopt;
    }

    case K::storePendingOrder:
        try {
            // The module's own store in the data folder (the one of the profile's user), opened
            // and closed before the module opens it.
            PendingOrder order = pendingOrderOf(step.json);
            {
                const Json &config = m_env.host.profile().config;
                std::optional<QString> userId;
                // Without a string user_id, directoryFor() gets no user. The id has to be the one
                // the module will use, else the order lands in a store it does not open.
                if (config.is_object() && config.contains("user_id") && config.at("user_id").is_string())
                    userId = QString::fromStdString(config.at("user_id").get<std::string>());
                // Leaving this block is what closes the store, so moving the object out of it
                // would keep the store open into the module's start.
                AppDatabase database(AppDatabase::directoryFor(userId));
                QCoro::Task<void> opening = database.initDb();
                co_await opening;
                QCoro::Task<PendingOrder> saving = database.orderDao().savePendingOrder(order);
                co_await saving;
            }
            // Set after the save has succeeded, for expectPendingOrder without a body to compare
            // with.
            m_storedPendingOrder = std::move(order);
        } catch (const std::exception &e) {
            co_return QStringLiteral("cannot store the pending order: ") + QString::fromUtf8(e.what());
        }
        co_return std::nullopt;

    // Looks once and does not poll, so the journey must first wait for a sign that the module has
    // written. Without a body, the order from storePendingOrder has to be there unchanged; with
    // one, any stored order that holds it will do.
    case K::expectPendingOrder: {
        if (!m_storedPendingOrder && step.json.is_null())
            co_return QStringLiteral("no pending order was stored before start");
        // The module's own database object is used rather than a second one on the same folder;
        // before it is registered there is nothing to read.
        if (!injector().isRegistered<AppDatabase>())
            co_return QStringLiteral("the module has no record store");
        const auto database = injector().get<AppDatabase>();
        try {
            QCoro::Task<QList<PendingOrder>> reading = database->orderDao().getPendingOrderList();
            const QList<PendingOrder> stored = co_await reading;
            if (step.json.is_null()) {
                if (stored.contains(*m_storedPendingOrder))
                    co_return std::nullopt;
                co_return QStringLiteral("the store holds %1 pending order(s), not the one stored before start")
                    .arg(stored.size());
            }
            QStringList seen;
            for (const PendingOrder &order : stored) {
                const Json json = pendingOrderJson(order);
                if (jsonContains(json, step.json))
                    co_return std::nullopt;
                seen.append(jsonLine(json));
            }
            co_return QStringLiteral("the store holds %1 pending order(s)%2")
                .arg(stored.size())
                .arg(seen.isEmpty() ? QString() : QStringLiteral(": ") + seen.join(QStringLiteral("; ")));
        } catch (const std::exception &e) {
            co_return QStringLiteral("cannot read the pending orders: ") + QString::fromUtf8(e.what());
        }
    }

    case K::wait: {
        // Reach::none accepts an item that is covered or disabled, as long as a part of it is
        // shown.
        const Check shown = findItem(step.target, Reach::none);
        auto untilShown = poll(shown, deadline);
        co_return co_await untilShown;
    }

    case K::waitStill: {
        QQuickWindow *w = window();
        // No polling for the window: a step that finds none fails straight away.
        if (!w)
            co_return noWindow();
        StillPicture still(*w);
        auto settling = still.settle(deadline);
        co_return co_await settling;
    }

    case K::waitGone: {
        const Check gone = [&]() -> std::optional<QString> {
            QQuickWindow *w = window();
            // No window at all also counts as gone, so a module that closed satisfies this step.
            if (w && !ItemFinder(*w).find(step.target).isEmpty())
                return QStringLiteral("it stayed on screen");
            return std::nullopt;
        };
        auto untilGone = poll(gone, deadline);
        co_return co_await untilGone;
    }

    // Typing starts with the same tap as a finger would make, then waits for the focus and types.
    case K::tap:
    case K::type: {
        const Check reachable = findItem(step.target, Reach::tap);
        auto untilReachable = poll(reachable, deadline);
        if (auto why = co_await untilReachable)
            co_return why;
        QQuickWindow *w = window();
        // Looked at again after the wait, since the window or the item may have gone meanwhile.
        if (!w || !found)
            co_return noWindow();
        WindowDriver(*w).tap(WindowDriver::centreOf(*found));
        // A tap passes once delivered; what it should bring about is for the next steps to wait
        // for.
        if (step.kind == K::tap)
            co_return std::nullopt;
        const Check focused = [&]() -> std::optional<QString> {
            QQuickWindow *w = window();
            if (w && !w->isActive())
                w->requestActivate(); // keys go to the active window only
            const QQuickItem *focus = w ? w->activeFocusItem() : nullptr;
            // The focus may land on a text input inside the named field, so a descendant counts as
            // well.
            if (found && focus && (focus == found || found->isAncestorOf(focus)))
                return std::nullopt;
            return QStringLiteral("the tap did not give it the keyboard focus (the focus is on %1)")
                .arg(focus ? ItemFinder::describe(*focus) : QStringLiteral("nothing"));
        };
        auto untilFocused = poll(focused, deadline);
        if (auto why = co_await untilFocused)
            co_return why;
        if (QQuickWindow *typing = window())
            WindowDriver(*typing).typeText(step.value);
        co_return std::nullopt;
    }

    case K::back: {
        // Keys go to the active window: a window system without a window manager (Xvfb) leaves
        // a new window inactive until it asks.
        const Check active = [&]() -> std::optional<QString> {
            QQuickWindow *w = window();
            if (!w)
                return noWindow();
            if (w->isActive())
                return std::nullopt;
            // Activation comes later from the window system, so this look still fails and a later
            // one, 40 ms on or more, sees the result.
            w->requestActivate();
            return QStringLiteral("the window does not become active, so it gets no keys");
        };
        auto untilActive = poll(active, deadline);
        if (auto why = co_await untilActive)
            co_return why;
        WindowDriver(*window()).pressBack();
        co_return std::nullopt;
    }

    case K::scroll:
    case K::turn: {
        const Check shown = findItem(step.target, Reach::none);
        auto untilShown = poll(shown, deadline);
        if (auto why = co_await untilShown)
            co_return why;
        QQuickWindow *w = window();
        if (!w || !found)
            co_return noWindow();
        WindowDriver driver(*w);
        // Both get the deadline already running, so time spent waiting for the item is not given
        // again.
        QCoro::Task<std::optional<QString>> moving = step.kind == K::scroll
                                                         ? driver.scrollTo(found, step.value, deadline)
                                                         : driver.turnTo(found, step.value, deadline);
        const std::optional<QString> why = co_await moving;
        if (why)
            co_return quoted(step.kind == K::scroll ? step.value : step.target) + QLatin1Char(' ') + *why;
        co_return std::nullopt;
    }

    case K::drag: {
        const Check draggable = findItem(step.target, Reach::drag);
        auto untilDraggable = poll(draggable, deadline);
        if (auto why = co_await untilDraggable)
            co_return why;
        QQuickWindow *w = window();
        if (!w || !found)
            co_return noWindow();
        WindowDriver driver(*w);
        QCoro::Task<> dragging = driver.drag(WindowDriver::centreOf(*found), step.by);
        co_await dragging;
        co_return std::nullopt;
    }

    case K::expectCall: {
        const Check called = [&]() -> std::optional<QString> {
            const QList<HostCall> &calls = m_env.host.calls();
            QStringList seen;
            // Starts from the oldest call, so one made during an earlier step counts. Each call
            // serves one expectation: two expectCall steps for the same method need two calls. The
            // remembered indexes stay valid as long as the host only appends to its list.
            for (qsizetype i = 0; i < calls.size(); ++i) {
                const HostCall &call = calls[i];
                if (call.toModule || call.method != step.target || m_matchedCalls.contains(i))
                    continue;
                // Without arguments in the step, the method's name is enough; otherwise the call
                // has to contain them and may hold more.
                if (step.json.is_null() || jsonContains(call.arguments, step.json)) {
                    m_matchedCalls.insert(i);
                    return std::nullopt;
                }
                seen.append(shortened(jsonLine(call.arguments), 100));
            }
            if (seen.isEmpty())
                return QStringLiteral("no (further) call of %1 came").arg(step.target);
            return QStringLiteral("%1 came with other arguments: %2").arg(step.target, seen.join(QStringLiteral("; ")));
        };
        auto untilCalled = poll(called, deadline);
        co_return co_await untilCalled;
    }

    case K::expectRequest: {
        QCoro::Task<std::optional<QString>> requested = expectRequest(step);
        co_return co_await requested;
    }

    case K::expectKeyboard: {
        const Check holding = [&]() -> std::optional<QString> {
            QQuickWindow *w = window();
            if (!w)
                return noWindow();
            const QQuickItem *focus = w->activeFocusItem();
            const bool typing = focus && takesText(*focus);
            // An empty target turns the test round: it passes as soon as no text field has the
            // focus, though another item may.
            if (step.target.isEmpty()) {
                if (!typing)
                    return std::nullopt;
                return QStringLiteral("%1 holds it").arg(ItemFinder::describe(*focus));
            }
            for (const QQuickItem *item : ItemFinder(*w).find(step.target)) {
                if (typing && (focus == item || item->isAncestorOf(focus)))
                    return std::nullopt;
            }
            return QStringLiteral("the keyboard is with %1")
                .arg(typing ? ItemFinder::describe(*focus) : QStringLiteral("no field"));
        };
        auto untilHolding = poll(holding, deadline);
        co_return co_await untilHolding;
    }

    case K::expectField: {
        const Check showing = [&]() -> std::optional<QString> {
            QQuickWindow *w = window();
            if (!w)
                return noWindow();
            const QList<QQuickItem *> items = ItemFinder(*w).find(step.target);
            if (items.isEmpty())
                return QStringLiteral("%1 is not shown").arg(quoted(step.target));
            QStringList shows;
            for (const QQuickItem *item : items) {
                const QString text = ItemFinder::text(*item);
                // matches() refuses an empty value, so a field expected to be empty is tested
                // apart.
                if (step.value.isEmpty() ? text.isEmpty() : ItemFinder::matches(step.value, text))
                    return std::nullopt;
                shows.append(quoted(text));
            }
            return QStringLiteral("it shows %1").arg(shows.join(QStringLiteral(", ")));
        };
        auto untilShowing = poll(showing, deadline);
        co_return co_await untilShowing;
    }

    case K::expectNoCall: {
        // Passes once the whole time has gone by without such a call.
        for (;;) {
            // An unmatched call fails the step wherever it stands in the list, even when it came
            // before this step; calls that expectCall took are exempt.
            const QList<HostCall> &calls = m_env.host.calls();
            for (qsizetype i = 0; i < calls.size(); ++i) {
                const HostCall &call = calls[i];
                if (!call.toModule && call.method == step.target && !m_matchedCalls.contains(i))
                    co_return QStringLiteral("%1 came: %2").arg(step.target, shortened(jsonLine(call.arguments), 100));
            }
            // Tested after the scan, so a call that arrives during the last pause is still seen.
            if (Clock::now() >= deadline)
                co_return std::nullopt;
            auto pausing = QCoro::sleepFor(40ms);
            co_await pausing;
        }
    }

    case K::expectClose: {
        const Check closed = [&]() -> std::optional<QString> {
            if (m_env.host.closeRequested())
                return std::nullopt;
            return QStringLiteral("the module did not ask to close");
        };
        auto untilClosed = poll(closed, deadline);
        co_return co_await untilClosed;
    }

    case K::answer: {
        const Check answered = [&]() -> std::optional<QString> {
            // This check acts as well: answerHeld() gives the answer when it finds a waiting call,
            // and the success ends the poll, so the step answers just once.
            if (m_env.host.answerHeld(step.target, jsonText(step.json)))
                return std::nullopt;
            return QStringLiteral("no call of %1 waits for an answer").arg(step.target);
        };
        auto untilAnswered = poll(answered, deadline);
        co_return co_await untilAnswered;
    }

    case K::send: {
        // The position at which callModule() will record this call. The check reads it straight
        // away, so the entry has to be appended before callModule() first suspends.
        const qsizetype index = m_env.host.calls().size();
        startDetached(m_env.host.callModule(step.target, jsonText(step.json)));
        const Check taken = [&]() -> std::optional<QString> {
            // Looked up by index each time, as a reference kept across looks could dangle when the
            // list grows.
            const HostCall &call = m_env.host.calls().at(index);
            if (!call.done)
                return QStringLiteral("the module did not answer");
            if (call.error)
                return QStringLiteral("the module answered with an error: ") + *call.error;
            return std::nullopt;
        };
        auto untilTaken = poll(taken, deadline);
        co_return co_await untilTaken;
    }

    case K::screenshot: {
        QQuickWindow *w = window();
        if (!w)
            co_return noWindow();
        // A relative name lands in the pictures folder; an absolute one is taken as it is.
        const QFileInfo file(QDir(m_env.pictures).absoluteFilePath(step.value));
        // save() does not create folders, so a name such as `login/empty.png` needs its own made
        // first.
        QDir().mkpath(file.absolutePath());
        if (!w->grabWindow().save(file.absoluteFilePath()))
            co_return QStringLiteral("cannot write ") + file.absoluteFilePath();
        ProfileHost::print(Json{{"event", "screenshot"}, {"file", file.absoluteFilePath().toStdString()}});
        co_return std::nullopt;
    }

    case K::audit: {
        QQuickWindow *w = window();
        if (!w)
            co_return noWindow();
        // Judges the picture of this moment, so a waitStill step before it keeps half-finished
        // animations out.
        const QStringList problems = AccessibilityAudit::problems(*w) + LayoutAudit::problems(*w);
        if (problems.isEmpty())
            co_return std::nullopt;
        co_return QStringLiteral("accessibility and layout faults:\n  ") + problems.join(QStringLiteral("\n  "));
    }
    }
    // Each case returns, so this is reached only by a value outside the enumeration.
    co_return QStringLiteral("unknown step");
}

// Has a loop of its own because listing the requests must be awaited, which a plain Check cannot
// do.
QCoro::Task<std::optional<QString>> JourneyRunner::expectRequest(const JourneyStep &step)
{
    const Clock::time_point deadline = Clock::now() + step.timeout;
    for (;;) {
        QStringList seen;
        try {
            QCoro::Task<Json> listing = m_env.sandbox.requests();
            const Json requests = co_await listing;
            for (size_t i = 0; i < requests.size(); ++i) {
                const Json &request = requests.at(i);
                // The method is compared exactly, letter case included; the index test keeps one
                // request from serving two steps.
                if (request.value("method", std::string()) != step.target.toStdString() ||
                    !requestMatches(request, step.value) || m_matchedRequests.contains(qsizetype(i)))
                    continue;
                // A body is recorded as its text, which the subset check reads as JSON.
                if (!step.json.is_null() && !jsonContains(request.value("body", Json()), step.json)) {
                    // Parsed without exceptions: a body that is not JSON shows as null in the
                    // message instead of ending the step.
                    const Json body = Json::parse(request.value("body", std::string()), nullptr, false);
                    seen.append(shortened(jsonLine(body.is_discarded() ? Json() : body), 400));
                    continue;
                }
                m_matchedRequests.insert(qsizetype(i));
                co_return std::nullopt;
            }
        } catch (const std::exception &e) {
            co_return QString::fromUtf8(e.what());
        }
        if (Clock::now() >= deadline) {
            if (!seen.isEmpty())
                co_return QStringLiteral("such requests came with other bodies: ") + seen.join(QStringLiteral("; "));
            co_return QStringLiteral("no (further) such request reached the sandbox");
        }
        // Longer than poll()'s 40 ms, as each look asks the sandbox for its list again.
        auto pausing = QCoro::sleepFor(100ms);
        co_await pausing;
    }
}

// Runs after a failure, so it has to cope with a window that is gone and a sandbox that does not
// reply; either leaves a line in the text rather than an exception.
QCoro::Task<QString> JourneyRunner::report(const JourneyStep &step, const QString &failure)
{
    QString out =
        QStringLiteral("journey %1 failed at line %2: %3\n").arg(m_journey.name).arg(step.line).arg(step.source);
    out += QStringLiteral("  expected: %1 within %2 ms\n").arg(expected(step)).arg(step.timeout.count());
    out += QStringLiteral("  but: %1\n").arg(failure);
    out += QStringLiteral("  on screen:\n");
    if (QQuickWindow *w = m_env.window()) {
        const ItemFinder finder(*w);
        out += QStringLiteral("    accessible names: %1\n").arg(joined(finder.shownNames()));
        out += QStringLiteral("    texts: %1\n").arg(joined(finder.shownTexts()));
    } else {
        out += m_env.host.closeRequested() ? QStringLiteral("    nothing: the module has closed\n")
                                           : QStringLiteral("    nothing: the module shows no window\n");
    }

    const QList<HostCall> &calls = m_env.host.calls();
    out += QStringLiteral("  last host calls (oldest first):\n");
    if (calls.isEmpty())
        out += QStringLiteral("    (none)\n");
    // With 20 calls this starts at index 12; with fewer than eight, qMax keeps it at 0.
    for (qsizetype i = qMax<qsizetype>(0, calls.size() - recentCount); i < calls.size(); ++i)
        out += QStringLiteral("    ") + describeCall(calls[i]) + QLatin1Char('\n');

    out += QStringLiteral("  last HTTP requests (oldest first):\n");
    try {
        QCoro::Task<Json> listing = m_env.sandbox.requests();
        const Json requests = co_await listing;
        if (requests.empty())
            out += QStringLiteral("    (none)\n");
        // Sizes are unsigned, so they are compared before subtracting: 3 - 8 would wrap round to a
        // huge index.
        for (size_t i = requests.size() > size_t(recentCount) ? requests.size() - recentCount : 0; i < requests.size();
             ++i) {
            const Json &r = requests.at(i);
            QString line = QString::fromStdString(r.value("method", std::string())) + QLatin1Char(' ') +
                           TrafficLog::maskUrl(QUrl(QString::fromStdString(r.value("url", std::string()))));
            // URL and body are masked before the line is cut, since a cut body might no longer be
            // recognised by the masking.
            if (const std::string body = r.value("body", std::string()); !body.empty())
                line += QLatin1Char(' ') + TrafficLog::maskBody(QByteArray::fromStdString(body));
            out += QStringLiteral("    ") + shortened(line) + QLatin1Char('\n');
        }
    } catch (const std::exception &e) {
        out += QStringLiteral("    cannot list them: %1\n").arg(QString::fromUtf8(e.what()));
    }
    co_return out;
}

} // namespace corvela::host
