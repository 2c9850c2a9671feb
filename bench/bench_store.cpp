// The record store with 10,000 recent stops: time to open and load it, time a setRouteStop
// call keeps the calling (GUI) thread, and time to commit 1,000 writes.
// Last line: "store load ms: L, set p99 us: S" (L: best of the open runs).

#include "data/datasources/local/app_database.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <QCoroTask>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace corvela;

namespace {

constexpr int storedStops = 10000;
constexpr int calls = 1000;
constexpr int openRuns = 5;

RouteStop stopNumber(int i)
{
    RouteStop stop(QStringLiteral("Place %1, %2 Nguyen Hue, District 1, Ho Chi Minh City").arg(i).arg(i % 300),
                   10.7 + i * 1e-5, 106.6 + i * 1e-5, QStringLiteral("Place %1").arg(i));
    if (i % 10 == 0)
        stop.entrances =
            QList<Entrance>{{QStringLiteral("North gate"), QStringLiteral("N"), {stop.lat, stop.lng}, false},
                            {QStringLiteral("South gate"), QStringLiteral("S"), {stop.lat, stop.lng}, true}};
    return stop;
}

QCoro::Task<void> awaitAll(std::vector<QCoro::Task<RouteStop>> tasks)
{
    for (auto &task : tasks)
        co_await std::move(task);
}

double percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    {
        AppDatabase db(dir.path());
        QCoro::waitFor(db.initDb());
        std::vector<QCoro::Task<RouteStop>> fills;
        fills.reserve(storedStops);
        for (int i = 0; i < storedStops; ++i)
            fills.push_back(db.autoCompleteDao().setRouteStop(stopNumber(i)));
        QCoro::waitFor(awaitAll(std::move(fills)));
    }

    std::vector<double> openMs;
    for (int run = 0; run < openRuns; ++run) {
        QElapsedTimer timer;
        timer.start();
        AppDatabase db(dir.path());
        QCoro::waitFor(db.initDb());
        openMs.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (QCoro::waitFor(db.autoCompleteDao().getRouteStops()).size() != storedStops)
            return 1;
    }
    // The best run: on a shared machine the others mostly measure the neighbours.
    const double loadMs = *std::min_element(openMs.begin(), openMs.end());
    std::printf("open + load of %d stops: best %.1f ms, median %.1f ms, first %.1f ms (%d runs)\n", storedStops, loadMs,
                percentile(openMs, 0.5), openMs.front(), openRuns);

    AppDatabase db(dir.path());
    QCoro::waitFor(db.initDb());
    std::vector<double> callUs;
    std::vector<QCoro::Task<RouteStop>> writes;
    callUs.reserve(calls);
    writes.reserve(calls);
    QElapsedTimer commitTimer;
    commitTimer.start();
    for (int i = 0; i < calls; ++i) {
        // Half the calls replace the stop at an existing coordinate, half append a new one.
        RouteStop stop = i % 2 == 0 ? stopNumber((i * 7919) % storedStops) : stopNumber(storedStops + i);
        stop.address += QStringLiteral(" (again)");
        QElapsedTimer timer;
        timer.start();
        writes.push_back(db.autoCompleteDao().setRouteStop(std::move(stop)));
        callUs.push_back(double(timer.nsecsElapsed()) / 1e3);
    }
    QCoro::waitFor(awaitAll(std::move(writes)));
    const double commitMs = double(commitTimer.nsecsElapsed()) / 1e6;
    const double p99 = percentile(callUs, 0.99);
    std::printf("setRouteStop on the calling thread: median %.1f us, p99 %.1f us (%d calls, half replacing)\n",
                percentile(callUs, 0.5), p99, calls);
    std::printf("commit of %d writes: %.1f ms\n", calls, commitMs);
    std::printf("store load ms: %.1f, set p99 us: %.1f\n", loadMs, p99);
    return 0;
}
