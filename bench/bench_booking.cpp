// Booking latency against the floor, in one process and one run, alternating:
//   module: the module as the development host opens it (its profile, offscreen), home shown;
//           the booking screen opened with a two-stop route, timed to the first frame that shows
//           the fee on the panel; then, once the map's loading indicator has gone, the screen is
//           closed and deleted and the window left to stop drawing;
//   raw:    the HTTP round trips that the booking screen needs before it can show the fee
//           (services at the pickup, payment methods, fee estimate; as the module sent them in
//           its run, same method, address, headers and body), made one after another with a
//           bare QNetworkAccessManager, in the then quiet process.
// Both talk to corvela-sandbox on loopback, in a process of its own, each of those calls answered
// 50 ms late, as over a mobile network (--delay MS; --delay 0: at once). One warm-up pair, then
// 20 of each (--runs N). Per module run it also prints when the screen was open (its view built
// and its work started), its first frame, the fee set on the panel, the fee drawn, and the
// processor time of the whole process on each side.
// Build in Release.
// The last line printed is "booking/raw ratio: R" (medians); with --delay 0, where the round
// trips take next to no time, it is the module's own work: "booking processor ms: P (raw R)".

#include "config/routes/route_names.h"
#include "config/settings.h"
#include "core/async/detached.h"
#include "core/platform/fixed_contacts_service.h"
#include "core/platform/fixed_location_service.h"
#include "data_folder.h"
#include "domain/entities/booking_params.h"
#include "injector/injector.h"
#include "item_finder.h"
#include "main.h"
#include "median.h"
#include "platform_channel/module_host.h"
#include "presentation/app_shell.h"
#include "presentation/quick_root_view.h"
#include "presentation/view/screen_booking/booking_panel.h"
#include "presentation/view/screen_booking/booking_screen.h"
#include "presentation/widget/loading_dialog.h"
#include "profile_host.h"
#include "sandbox_control.h"

#include <QCoroNetworkReply>
#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QProcess>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <vector>

Q_IMPORT_QML_PLUGIN(Corvela_RidePlugin)

using namespace corvela;
using corvela::bench::median;

namespace {

// The calls the booking screen makes in this order before the fee can be shown.
const QStringList &chainPaths()
{
    static const QStringList paths{QStringLiteral("/order/service_types"),
                                   QStringLiteral("/payment/customers/methods/ride"),
                                   QStringLiteral("/order/estimate")};
    return paths;
}

// Runs the event loop until `done` holds or `ms` have passed; false on timeout. It sleeps between
// events: a spinning wait would take a processor from the sandbox and the network thread. The
// timer that wakes it is precise and started again for what is left, so that a wake-up a little
// before the time cannot leave the loop asleep with nothing more to come. A condition that turns
// true with time alone, no event telling it, is looked at again every `recheckMs` (0: only after
// events). Objects deleted later (popped screens) are deleted here: no event loop of the
// application runs to do it.
bool waitFor(const std::function<bool()> &done, int ms, int recheckMs = 0)
{
    QElapsedTimer waited;
    waited.start();
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    while (!done()) {
        const qint64 left = ms - waited.elapsed();
        if (left <= 0)
            return false;
        if (!deadline.isActive())
            deadline.start(int(recheckMs > 0 ? std::min<qint64>(left, recheckMs) : left));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

// Processor time of the whole process (every thread) in milliseconds.
double processorMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Resident memory of the process in MiB.
double residentMib()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

template<typename T> bool waitForTask(QCoro::Task<T> task, T &out, int ms)
{
    bool finished = false;
    bool failed = false;
    startDetached([](QCoro::Task<T> t, T &result, bool &finished, bool &failed) -> QCoro::Task<> {
        try {
            result = co_await t;
        } catch (const std::exception &e) {
            std::fprintf(stderr, "bench_booking: %s\n", e.what());
            failed = true;
        }
        finished = true;
    }(std::move(task), out, finished, failed));
    return waitFor([&] { return finished; }, ms) && !failed;
}

// Starts corvela-sandbox and returns its settings file once it listens.
bool startSandbox(QProcess &process, const QString &program, const QString &settingsPath)
{
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.start(program, {QStringLiteral("--settings-out"), settingsPath});
    return process.waitForStarted(10000) && waitFor([&] { return process.canReadLine(); }, 10000) &&
           process.readLine().contains("listening");
}

struct Recorded
{
    QByteArray method;
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;
};

// The request to `root` as the sandbox recorded it, ready to send again.
Recorded recorded(const QUrl &root, const Json &entry)
{
    Recorded r;
    r.method = QByteArray::fromStdString(entry["method"].get<std::string>());
    r.url = root.resolved(QUrl(QString::fromStdString(entry["url"].get<std::string>()), QUrl::StrictMode));
    for (const auto &[name, value] : entry["headers"].items()) {
        const QByteArray key = QByteArray::fromStdString(name);
        // The transport's own headers are set by QNetworkAccessManager again.
        if (key.compare("host", Qt::CaseInsensitive) == 0 || key.compare("content-length", Qt::CaseInsensitive) == 0 ||
            key.compare("connection", Qt::CaseInsensitive) == 0)
            continue;
        r.headers.append({key, QByteArray::fromStdString(value.get<std::string>())});
    }
    r.body = QByteArray::fromStdString(entry["body"].get<std::string>());
    return r;
}

QCoro::Task<bool> sendRaw(QNetworkAccessManager &network, QList<Recorded> requests)
{
    for (const Recorded &r : requests) {
        QNetworkRequest request(r.url);
        for (const auto &[name, value] : r.headers)
            request.setRawHeader(name, value);
        QNetworkReply *reply = network.sendCustomRequest(request, r.method, r.body);
        co_await reply;
        const bool ok = reply->error() == QNetworkReply::NoError && !reply->readAll().isEmpty();
        reply->deleteLater();
        if (!ok)
            co_return false;
    }
    co_return true;
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir work;
    if (!work.isValid())
        return 1;
    host::useDataFolder(work.filePath(QStringLiteral("data")));
    QGuiApplication app(argc, argv);
    host::nameApplication();
    int runs = 20;
    int delayMs = 50;
    const QStringList args = app.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--delay"))
            delayMs = std::max(0, args[++i].toInt());
    }

    QProcess sandboxProcess;
    const QString settingsPath = work.filePath(QStringLiteral("settings.json"));
    const QString sandboxProgram =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../sandbox/corvela-sandbox"));
    if (!startSandbox(sandboxProcess, sandboxProgram, settingsPath)) {
        std::fprintf(stderr, "bench_booking: cannot start %s\n", qPrintable(sandboxProgram));
        return 1;
    }
    qputenv("CORVELA_SETTINGS", QFile::encodeName(settingsPath));
    Settings::setCurrent(Settings::load(settingsPath));
    const QUrl root = host::SandboxControl::rootOf(Settings::current());
    host::SandboxControl sandbox(root);

    for (const QString &path : chainPaths()) {
        if (delayMs == 0)
            break;
        // Enough for every call of both sides in every run.
        Json staged;
        if (!waitForTask(
                sandbox.post(QStringLiteral("/__sandbox/inject"),
                             Json{{"path", path.toStdString()}, {"count", 4 * (runs + 1)}, {"delay_ms", delayMs}}),
                staged, 10000))
            return 1;
    }

    const host::HostProfile profile = host::HostProfile::load(QStringLiteral(CORVELA_HOST_PROFILE_DIR "/default.json"));
    host::ProfileHost host(profile, true, [] {});
    injector().registerSingleton<LocationService>(std::make_shared<FixedLocationService>(profile.device));
    injector().registerSingleton<ContactsService>(std::make_shared<FixedContactsService>(profile.contacts));
    auto rootView = std::make_shared<QuickRootView>(injector(), QSize(390, 844));
    ModuleHost::attach(host.connection(), rootView);
    startDetached(corvela::main());
    const auto shows = [&](const QString &target) {
        return rootView->window() && !host::ItemFinder(*rootView->window()).find(target).isEmpty();
    };
    if (!waitFor([&] { return shows(QStringLiteral("HomeScreen")); }, 30000)) {
        std::fprintf(stderr, "bench_booking: the home screen did not show\n");
        return 1;
    }
    Navigator &navigator = rootView->shell()->navigator();
    QQuickWindow *window = rootView->window();

    BookingParams params;
    params.routeStops = QList<RouteStop>{
        RouteStop(QStringLiteral("65 Le Loi, Ben Nghe, District 1, Ho Chi Minh City"), 10.7736, 106.7018,
                  QStringLiteral("65 Le Loi")),
        RouteStop(QStringLiteral("Ben Thanh Market, Le Loi, District 1, Ho Chi Minh City"), 10.7725, 106.6980,
                  QStringLiteral("Ben Thanh Market")),
    };

    QNetworkAccessManager network;
    std::vector<double> moduleMs, rawMs, openMs, feeSetMs, moduleCpuMs, rawCpuMs;
    double residentAtStart = 0;
    // Frames drawn lately: the raw side waits until the module has stopped drawing.
    QElapsedTimer sinceFrame;
    sinceFrame.start();
    int framesDrawn = 0;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&] {
            sinceFrame.restart();
            ++framesDrawn;
        },
        Qt::DirectConnection);
    QList<Recorded> chain;
    for (int run = -1; run < runs; ++run) { // run -1 warms up and records the round trips
        Json before;
        if (!waitForTask(sandbox.requests(), before, 10000))
            return 1;
        const std::size_t seen = before.size();

        // Module: open the booking screen, then wait for a frame that shows the fee.
        BookingPanel *panel = nullptr;
        bool drawn = false;
        QElapsedTimer clock;
        double firstFrame = -1, feeSet = -1, opened = -1;
        double drawnAt = -1;
        double cpuAtStart = 0, cpuAtDrawn = 0;
        const auto onFrame = [&] {
            if (firstFrame < 0)
                firstFrame = clock.nsecsElapsed() / 1e6;
            if (drawn || !panel || panel->feeComing() || panel->feeIsError() || panel->feeText().isEmpty())
                return;
            if (!host::ItemFinder(*window).find(panel->feeText()).isEmpty()) {
                drawn = true;
                drawnAt = clock.nsecsElapsed() / 1e6;
                cpuAtDrawn = processorMs();
            }
        };
        // Looked at as the frame is swapped (offscreen, on this thread), so that work queued behind
        // the frame does not count; a frame from a render thread is looked at here after it.
        const QMetaObject::Connection frames = QObject::connect(
            window, &QQuickWindow::frameSwapped, window,
            [&] {
                if (QThread::currentThread() == window->thread())
                    onFrame();
                else
                    QMetaObject::invokeMethod(window, onFrame, Qt::QueuedConnection);
            },
            Qt::DirectConnection);
        cpuAtStart = processorMs();
        clock.start();
        navigator.open(RouteNames::booking, QVariant::fromValue(params));
        opened = clock.nsecsElapsed() / 1e6;
        Route *const bookingRoute = navigator.top();
        QPointer<BookingScreen> screen = qobject_cast<BookingScreen *>(bookingRoute ? bookingRoute->screen() : nullptr);
        if (screen)
            panel = screen->panel();
        QMetaObject::Connection feeChanges;
        if (panel)
            feeChanges = QObject::connect(panel, &BookingPanel::changed, window, [&] {
                if (feeSet < 0 && !panel->feeComing() && !panel->feeIsError() && !panel->feeText().isEmpty())
                    feeSet = clock.nsecsElapsed() / 1e6;
            });
        const bool ok = panel && waitFor([&] { return drawn; }, 30000);
        const double elapsed = drawnAt;
        QObject::disconnect(frames);
        QObject::disconnect(feeChanges);
        if (!ok) {
            std::fprintf(stderr, "bench_booking: the booking screen showed no fee\n");
            return 1;
        }
        // Its arrival time and the pending order's save end before the screen goes, and the map's
        // loading indicator (shown over it for a second) goes first: popping it would leave the
        // booking screen under every later run.
        waitFor([&] { return false; }, 400);
        if (!waitFor([&] { return !LoadingDialog::isShowing(); }, 10000) || navigator.top() != bookingRoute) {
            std::fprintf(stderr, "bench_booking: the booking screen is not on top to be closed\n");
            return 1;
        }
        navigator.pop();
        QElapsedTimer sinceClosed;
        sinceClosed.start();
        const int framesAtClose = framesDrawn;
        // Deleted (later) and no frames for a while: the raw side then runs in a quiet process.
        // Nothing may happen once the window is quiet: the time without frames is looked at
        // every 10 ms.
        if (!waitFor([&] { return !screen && sinceFrame.elapsed() >= 300; }, 30000, 10)) {
            std::fprintf(stderr, "bench_booking: the closed booking screen was not deleted or kept drawing\n");
            return 1;
        }
        // What the home draws once the booking screen has gone (the last 300 ms had none).
        const double closedQuietMs = double(sinceClosed.elapsed() - 300);
        const int closedFrames = framesDrawn - framesAtClose;

        if (run < 0) {
            Json after;
            if (!waitForTask(sandbox.requests(), after, 10000))
                return 1;
            for (std::size_t i = seen; i < after.size(); ++i) {
                const QString url = QString::fromStdString(after[i]["url"].get<std::string>());
                if (std::any_of(chainPaths().cbegin(), chainPaths().cend(),
                                [&](const QString &path) { return url.contains(path); }))
                    chain.append(recorded(root, after[i]));
            }
            std::printf("module's calls:");
            for (std::size_t i = seen; i < after.size(); ++i)
                std::printf(" %s %s;", after[i]["method"].get<std::string>().c_str(),
                            after[i]["url"].get<std::string>().c_str());
            std::printf("\nraw round trips:");
            for (const Recorded &r : std::as_const(chain))
                std::printf(" %s %s;", r.method.constData(), qPrintable(r.url.path()));
            std::printf("\n");
            if (chain.size() != chainPaths().size()) {
                std::fprintf(stderr, "bench_booking: expected one call of each of %s\n",
                             qPrintable(chainPaths().join(QStringLiteral(", "))));
                return 1;
            }
        }

        // Raw: the same round trips, one after another.
        bool sent = false;
        QElapsedTimer rawClock;
        const double rawCpuAtStart = processorMs();
        rawClock.start();
        if (!waitForTask(sendRaw(network, chain), sent, 30000) || !sent) {
            std::fprintf(stderr, "bench_booking: a raw request failed\n");
            return 1;
        }
        const double raw = rawClock.nsecsElapsed() / 1e6;
        const double rawCpu = processorMs() - rawCpuAtStart;
        if (run < 0) {
            residentAtStart = residentMib();
            continue;
        }
        const double moduleCpu = cpuAtDrawn - cpuAtStart;
        std::printf("run %d: module %.1f ms (open %.1f, first frame %.1f, fee set %.1f; processor %.1f ms), raw %.1f "
                    "ms (processor %.1f ms); after closing: %d frames in %.0f ms\n",
                    run + 1, elapsed, opened, firstFrame, feeSet, moduleCpu, raw, rawCpu, closedFrames, closedQuietMs);
        std::fflush(stdout);
        moduleMs.push_back(elapsed);
        openMs.push_back(opened);
        feeSetMs.push_back(feeSet);
        rawMs.push_back(raw);
        moduleCpuMs.push_back(moduleCpu);
        rawCpuMs.push_back(rawCpu);
    }
    const double residentGrowth = (residentMib() - residentAtStart) / runs;
    std::printf("module: median %.1f ms (open %.1f, fee set %.1f), raw: median %.1f ms, added delay %d ms\n",
                median(moduleMs), median(openMs), median(feeSetMs), median(rawMs), delayMs);
    std::printf("resident memory: %+.2f MiB per booking visit\n", residentGrowth);
    std::printf("processor time: module median %.1f ms, raw median %.1f ms\n", median(moduleCpuMs), median(rawCpuMs));
    if (delayMs == 0) // the round trips take no time: what counts is the module's own work
        std::printf("booking processor ms: %.1f (raw %.1f)\n", median(moduleCpuMs), median(rawCpuMs));
    else
        std::printf("booking/raw ratio: %.2f\n", median(moduleMs) / median(rawMs));
    std::fflush(stdout);

    ModuleHost::attach(nullptr);
    rootView.reset();
    injector().reset();
    sandboxProcess.kill();
    sandboxProcess.waitForFinished(5000);
    return 0;
}
