// Start-up time and memory of the module against the floor, in one run, alternating:
//   bare:   bare_quick_window (one rectangle, one text) from process start to its first frame;
//   module: corvela-host with the module against the sandbox on loopback (served by this
//           process), from process start to the first frame that shows the home screen with
//           the rider's recent places, read from a store this program fills beforehand.
// One warm-up pair, then five of each, offscreen. Each process is stopped once its first frame
// is reported; its peak resident memory (VmHWM) and the processor time of its threads (which
// the machine's load moves far less than the wall-clock time) are read just before. Build in
// Release.
// Usage: bench_startup [--runs N] [--show NAME]...   (NAME: what the home frame must show;
//        by default the home screen and the newest recent place)
// The last line printed is "startup ratio: T, rss ratio: M" (module over bare, medians).

#include "data/datasources/local/app_database.h"
#include "median.h"
#include "sandbox_server.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

using namespace corvela;
using corvela::bench::median;

namespace {

struct Sample
{
    double ms = 0;        // process start to the reported first frame
    double mainMs = -1;   // the part after main began, when the program reports it
    double configMs = -1; // process start to the module's first host call
    double rssMiB = 0;    // peak resident memory at that frame
    double cpuMs = 0;     // processor time of all its threads until then (load barely moves it)
};

// Processor time that the threads of `pid` have run, from the scheduler's statistics.
double cpuMs(qint64 pid)
{
    double ns = 0;
    const QDir tasks(QStringLiteral("/proc/%1/task").arg(pid));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks.filePath(task + QStringLiteral("/schedstat")));
        if (stat.open(QIODevice::ReadOnly))
            ns += stat.readAll().split(' ').first().toDouble();
    }
    return ns / 1e6;
}

double peakRssMiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    return 0;
}

// Starts `program`, waits (running the event loop, so the sandbox answers) for a line of its
// standard output that contains `marker`, measures and stops it.
std::optional<Sample> measure(const QString &program, const QStringList &arguments, const QByteArray &marker,
                              const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::SeparateChannels);
    process.setStandardErrorFile(QProcess::nullDevice());
    Sample sample;
    bool done = false;
    QByteArray pending;
    QElapsedTimer clock;
    QObject::connect(&process, &QProcess::readyReadStandardOutput, [&] {
        pending += process.readAllStandardOutput();
        qsizetype end;
        while (!done && (end = pending.indexOf('\n')) >= 0) {
            const QByteArray line = pending.left(end);
            pending.remove(0, end + 1);
            if (sample.configMs < 0 && line.contains("\"method\""))
                sample.configMs = clock.nsecsElapsed() / 1e6;
            if (!line.contains(marker))
                continue;
            sample.ms = clock.nsecsElapsed() / 1e6;
            sample.rssMiB = peakRssMiB(process.processId());
            sample.cpuMs = cpuMs(process.processId());
            if (const qsizetype at = line.indexOf("\"ms\":"); at >= 0)
                sample.mainMs = line.mid(at + 5).split(',').first().split('}').first().toDouble();
            done = true;
        }
    });
    clock.start();
    process.start(program, arguments);
    // Sleeps between events (its output, its end, the sandbox's requests): a spinning wait would
    // take a processor from the program measured.
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.start(60000);
    while (!done && deadline.isActive() && process.state() != QProcess::NotRunning)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    process.kill();
    process.waitForFinished(5000);
    if (!done)
        return std::nullopt;
    return sample;
}

// The recent places a rider who has booked a few rides has in the store, newest last.
const QList<RouteStop> &recentPlaces()
{
    static const QList<RouteStop> places{
        RouteStop(QStringLiteral("2 Hai Ba Trung, Ben Nghe, District 1, Ho Chi Minh City"), 10.7769, 106.7045,
                  QStringLiteral("2 Hai Ba Trung")),
        RouteStop(QStringLiteral("Ben Thanh Market, Le Loi, District 1, Ho Chi Minh City"), 10.7725, 106.6980,
                  QStringLiteral("Ben Thanh Market")),
        RouteStop(QStringLiteral("135 Nam Ky Khoi Nghia, District 1, Ho Chi Minh City"), 10.7797, 106.6959,
                  QStringLiteral("Independence Palace")),
        RouteStop(QStringLiteral("Tan Son Nhat Airport, Tan Binh, Ho Chi Minh City"), 10.8185, 106.6588,
                  QStringLiteral("Tan Son Nhat Airport")),
    };
    return places;
}

// Fills the store the host opens from `dataDir` (its --data folder) with the recent places.
bool seedStore(const QString &dataDir)
{
    // The host points the platform's data folder to <dataDir>/data; the store lives in the
    // application's folder there, under its maker's name.
    // Each rider has a store of their own: the one of the default profile's user ("0901234567").
    const QString storeDir = AppDatabase::directoryFor(
        QStringLiteral("0901234567"), QDir(dataDir).filePath(QStringLiteral("data/Corvela/corvela-host")));
    if (!QDir().mkpath(storeDir))
        return false;
    try {
        AppDatabase database(storeDir);
        QCoro::waitFor(database.initDb());
        const QDateTime now = QDateTime::currentDateTime();
        for (qsizetype i = 0; i < recentPlaces().size(); ++i) {
            RouteStop place = recentPlaces()[i];
            place.dateTime = now.addSecs(60 * (i - recentPlaces().size()));
            QCoro::waitFor(database.autoCompleteDao().setRouteStop(place));
        }
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_startup: cannot fill the store: %s\n", e.what());
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    int runs = 5;
    QStringList shows;
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--show"))
            shows.append(args[++i]);
    }
    if (shows.isEmpty())
        shows = {QStringLiteral("HomeScreen"), recentPlaces().last().shortAddress};

    const QDir here(QCoreApplication::applicationDirPath());
    const QString bare = here.filePath(QStringLiteral("bare_quick_window"));
    const QString host = here.filePath(QStringLiteral("../host/corvela-host"));
    for (const QString &program : {bare, host})
        if (!QFile::exists(program)) {
            std::fprintf(stderr, "bench_startup: %s is not built\n", qPrintable(program));
            return 1;
        }

    sandbox::SandboxServer sandbox;
    QTemporaryDir work;
    const QString settingsPath = work.filePath(QStringLiteral("settings.json"));
    QFile settings(settingsPath);
    if (!work.isValid() || sandbox.start(0) == 0 || !settings.open(QIODevice::WriteOnly) ||
        settings.write(sandbox.settingsJson()) < 0) {
        std::fprintf(stderr, "bench_startup: cannot start the sandbox\n");
        return 1;
    }
    settings.close();
    const QString dataDir = work.filePath(QStringLiteral("data"));
    if (!seedStore(dataDir))
        return 1;

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("CORVELA_SETTINGS"), settingsPath);
    QStringList hostArgs{QStringLiteral("--offscreen"), QStringLiteral("--data"), dataDir};
    for (const QString &name : std::as_const(shows))
        hostArgs << QStringLiteral("--first-frame-with") << name;

    std::vector<double> bareMs, bareRss, bareCpu, moduleMs, moduleRss, moduleCpu, moduleMain, moduleConfig;
    for (int run = -1; run < runs; ++run) { // run -1 warms the caches up
        const auto b = measure(bare, {}, "first frame", environment);
        const auto m = measure(host, hostArgs, "\"firstFrame\"", environment);
        if (!b || !m) {
            std::fprintf(stderr, "bench_startup: %s reported no first frame\n", !b ? "the bare window" : "the host");
            return 1;
        }
        if (run < 0)
            continue;
        std::printf("run %d: bare %.1f ms (cpu %.1f) %.1f MiB, module %.1f ms (cpu %.1f, main %.1f, first host call "
                    "%.1f) %.1f MiB\n",
                    run + 1, b->ms, b->cpuMs, b->rssMiB, m->ms, m->cpuMs, m->mainMs, m->configMs, m->rssMiB);
        bareCpu.push_back(b->cpuMs);
        moduleCpu.push_back(m->cpuMs);
        bareMs.push_back(b->ms);
        bareRss.push_back(b->rssMiB);
        moduleMs.push_back(m->ms);
        moduleRss.push_back(m->rssMiB);
        moduleMain.push_back(m->mainMs);
        moduleConfig.push_back(m->configMs);
    }
    const double t = median(moduleMs) / median(bareMs), r = median(moduleRss) / median(bareRss);
    std::printf("module waits for: %s\n", qPrintable(shows.join(QStringLiteral(", "))));
    std::printf("bare: median %.1f ms, %.1f MiB\n", median(bareMs), median(bareRss));
    std::printf("module: median %.1f ms (before main %.1f, to first host call %.1f), %.1f MiB\n", median(moduleMs),
                median(moduleMs) - median(moduleMain), median(moduleConfig), median(moduleRss));
    std::printf("processor time: bare %.1f ms, module %.1f ms, ratio %.2f\n", median(bareCpu), median(moduleCpu),
                median(moduleCpu) / median(bareCpu));
    std::printf("startup ratio: %.2f, rss ratio: %.2f\n", t, r);
    return 0;
}
