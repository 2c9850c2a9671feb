// The booking map as riders meet it, offscreen at pixel ratio 2 (QT_SCALE_FACTOR, unless set):
// a phone-sized window that keeps drawing frames (as the loading indicator makes it do), with its
// fonts loaded (the screen's texts are drawn before its map appears), into
// which the booking's map appears: a map view fitted to a 7 km route (a point every 150 m, as the
// back end sends it) with its markers and the animated route line, through the map widget's own
// state. Alternating, in one process: a visit with the map and one without (frames only), each
// 1.5 s from the moment the map is created, then 2 s with nothing else to draw (the screen idle,
// the line animating), then the map goes. One warm-up pair, then 6 of each (--runs N).
// Printed per visit: the longest gap between frames, the processor time of the whole process
// (every thread) while the map appears and while it sits idle.
// Build in Release.
// The last two lines: "map appearing: longest frame gap G ms, map processor ms per visit P
// (first visit F)" and "idle with the route line animating: C % of a core" (medians; the
// processor figures are the map visits' less the visits without map).

#include "presentation/utils/map_util.h"
#include "presentation/widget/map/map_view.h"
#include "presentation/widget/map/map_widget_state.h"

#include "median.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

using namespace corvela;
using corvela::bench::median;

namespace {

double processorMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Runs the event loop for `ms`, sleeping between events; deferred deletes run too.
void runFor(int ms)
{
    QElapsedTimer waited;
    waited.start();
    QTimer deadline;
    deadline.setSingleShot(true);
    deadline.setTimerType(Qt::PreciseTimer);
    while (waited.elapsed() < ms) {
        if (!deadline.isActive())
            deadline.start(int(ms - waited.elapsed()));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// About 7 km across Ho Chi Minh City, from District 1 northwards, a point every 150 m.
QList<LatLng> route()
{
    const LatLng from{10.7736, 106.7018}, to{10.8300, 106.6800};
    const int count = 47;
    QList<LatLng> points;
    for (int i = 0; i < count; ++i) {
        const double t = double(i) / (count - 1);
        points.append({from.latitude + (to.latitude - from.latitude) * t + 0.002 * std::sin(t * 9),
                       from.longitude + (to.longitude - from.longitude) * t + 0.003 * std::sin(t * 5)});
    }
    return points;
}

struct Visit
{
    double longestGap = 0;
    double appearCpu = 0;
    double idleCpuPercent = 0;
};

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "2");
    QGuiApplication app(argc, argv);
    int runs = 6;
    const QStringList args = app.arguments();
    if (const qsizetype at = args.indexOf(QStringLiteral("--runs")); at >= 0 && at + 1 < args.size())
        runs = std::max(1, args.at(at + 1).toInt());

    QQuickWindow window;
    window.resize(390, 844);
    window.show();
    QElapsedTimer waited;
    waited.start();
    while (!window.isExposed() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!window.isExposed()) {
        std::fprintf(stderr, "window not exposed\n");
        return 1;
    }

    // Frames: while `ticking`, every frame asks for the next one.
    bool ticking = false;
    QElapsedTimer sinceFrame;
    double longestGap = 0;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        if (sinceFrame.isValid())
            longestGap = std::max(longestGap, sinceFrame.nsecsElapsed() / 1e6);
        sinceFrame.start();
        if (ticking)
            QTimer::singleShot(0, &window, [&] { window.update(); });
    });

    // The booking screen has drawn its texts before its map appears: the fonts are loaded.
    QFontMetricsF(QGuiApplication::font()).horizontalAdvance(QStringLiteral("65 Le Loi"));

    const QList<LatLng> points = route();
    QByteArray style;
    if (QFile file(MapWidgetState::kStyleAsset); file.open(QIODevice::ReadOnly))
        style = file.readAll();

    auto visit = [&](bool withMap) {
        Visit result;
        ticking = true;
        window.update();
        runFor(200); // frames coming before the map does
        longestGap = 0;
        const double cpu0 = processorMs();
        std::unique_ptr<MapWidgetState> state;
        std::unique_ptr<MapView> view;
        if (withMap) {
            state = std::make_unique<MapWidgetState>();
            view = std::make_unique<MapView>(window.contentItem());
            view->setSize({390, 520});
            view->setTileSource({}, {});
            state->setMapView(view.get());
            const qreal ratio = window.effectiveDevicePixelRatio();
            state->controller()->addMarkers(
                {MapUtil::createPickupMarker(ratio, points.first()),
                 MapUtil::createDropOffMarker(ratio, QStringLiteral("drop_off_1"), points.last())});
            state->controller()->animatePolylines(points, true);
            view->moveCamera(CameraUpdate::newLatLngBounds(MapUtil::cameraBounds(points), 56));
        }
        runFor(1500);
        result.longestGap = longestGap;
        result.appearCpu = processorMs() - cpu0;
        ticking = false;
        runFor(300); // the last asked-for frames
        const double cpu1 = processorMs();
        QElapsedTimer idle;
        idle.start();
        runFor(2000);
        result.idleCpuPercent = 100 * (processorMs() - cpu1) / (idle.nsecsElapsed() / 1e6);
        view.reset();
        state.reset();
        runFor(100);
        return result;
    };

    std::vector<double> gaps, mapCpu, bareCpu, mapIdle, bareIdle;
    double firstCpu = 0;
    for (int run = -1; run < runs; ++run) {
        const Visit map = visit(true);
        const Visit bare = visit(false);
        if (run < 0) {
            firstCpu = map.appearCpu - bare.appearCpu;
            std::printf("first visit (nothing painted yet): longest gap %.1f ms, processor %.1f ms (without map "
                        "%.1f)\n",
                        map.longestGap, map.appearCpu, bare.appearCpu);
            continue;
        }
        std::printf("run %d: with map longest gap %.1f ms, processor %.1f ms, idle %.2f %%; without map longest gap "
                    "%.1f ms, processor %.1f ms, idle %.2f %%\n",
                    run + 1, map.longestGap, map.appearCpu, map.idleCpuPercent, bare.longestGap, bare.appearCpu,
                    bare.idleCpuPercent);
        std::fflush(stdout);
        gaps.push_back(map.longestGap);
        mapCpu.push_back(map.appearCpu);
        bareCpu.push_back(bare.appearCpu);
        mapIdle.push_back(map.idleCpuPercent);
        bareIdle.push_back(bare.idleCpuPercent);
    }
    std::printf("pixel ratio %.1f, %d visits of each\n", window.effectiveDevicePixelRatio(), runs);
    std::printf("map appearing: longest frame gap %.1f ms, map processor ms per visit %.1f (first visit %.1f)\n",
                median(gaps), median(mapCpu) - median(bareCpu), firstCpu);
    std::printf("idle with the route line animating: %.2f %% of a core\n", median(mapIdle) - median(bareIdle));
    return 0;
}
