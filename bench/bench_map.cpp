// Frame time of the map view rendered offscreen: a phone-sized map with three markers and a
// growing 2,000-point route line while the camera pans every frame, over the drawn ground (painted
// before the frames are timed).
// Usage: bench_map [--screenshot file.png]   (the last frame is saved when asked)
// The last line printed is "map frame ms: mean M, p95 P".

#include "presentation/utils/map_util.h"
#include "presentation/widget/map/map_view.h"
#include "presentation/widget/map/stand_in_tile_cache.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <vector>

using namespace corvela;

namespace {

constexpr int kFrames = 300;
constexpr int kWarmUp = 20;
constexpr int kRoutePoints = 2000;

// A winding route across Ho Chi Minh City, from District 7 to Go Vap.
QList<LatLng> cityRoute()
{
    QList<LatLng> points;
    const LatLng from{10.7290, 106.7190}, to{10.8380, 106.6650};
    for (int i = 0; i < kRoutePoints; ++i) {
        const double t = double(i) / (kRoutePoints - 1);
        const double wiggle = 0.004 * std::sin(t * 23) + 0.0015 * std::sin(t * 97);
        points.append({from.latitude + (to.latitude - from.latitude) * t + wiggle,
                       from.longitude + (to.longitude - from.longitude) * t + 0.006 * std::sin(t * 7)});
    }
    return points;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QString screenshot;
    const QStringList args = app.arguments();
    if (const qsizetype at = args.indexOf(QStringLiteral("--screenshot")); at >= 0 && at + 1 < args.size())
        screenshot = args.at(at + 1);

    QQuickWindow window;
    window.resize(390, 844);
    MapView view(window.contentItem());
    view.setSize(window.size());
    view.setTileSource({}, {});
    QFile style(QStringLiteral(":/res/map/map_style.json"));
    if (style.open(QIODevice::ReadOnly))
        view.setMapStyle(style.readAll());

    const QList<LatLng> route = cityRoute();
    const qreal ratio = window.effectiveDevicePixelRatio();
    view.setMarkers({MapUtil::createPickupMarker(ratio, route.first()),
                     MapUtil::createDropOffMarker(ratio, QStringLiteral("drop_off_1"), route[kRoutePoints / 2]),
                     MapUtil::createDropOffMarker(ratio, QStringLiteral("drop_off_2"), route.last())});
    view.moveCamera(CameraUpdate::newLatLngBounds(MapUtil::cameraBounds(route), 56));

    window.show();
    QElapsedTimer waited;
    waited.start();
    while (!window.isExposed() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!window.isExposed()) {
        std::fprintf(stderr, "window not exposed\n");
        return 1;
    }

    // What the route animation draws at step n: the whole line in grey, the first n points dark.
    auto showRoute = [&](int n) {
        view.setPolylines(
            {MapPolyline{QStringLiteral("Polyline_bg"), route, QColor(0xA2, 0xA9, 0xB0), 3, 0},
             MapPolyline{QStringLiteral("Polyline_route"), route.first(n), QColor(0x14, 0x22, 0x46), 3, 0}});
    };

    // The ground painted before the frames are timed, as it is once a map has been shown a moment.
    window.grabWindow();
    waited.restart();
    while (!StandInTileCache::shared().isIdle() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 50);

    std::vector<double> times;
    QImage frame;
    QElapsedTimer clock;
    for (int i = -kWarmUp; i < kFrames; ++i) {
        clock.start(); // a frame's whole cost: the line's update, the camera move and the render
        const int step = std::max(0, i);
        showRoute(step * kRoutePoints / kFrames);
        // Pan along a small circle, as a finger dragging back and forth would.
        const double angle = step * 0.08;
        view.moveCamera(
            CameraUpdate::newLatLng(view.fromScreen(QPointF(195 + 6 * std::cos(angle), 422 + 6 * std::sin(angle)))));
        QCoreApplication::processEvents(); // what else the GUI thread has to do
        frame = window.grabWindow();
        const double ms = clock.nsecsElapsed() / 1e6;
        if (i >= 0)
            times.push_back(ms);
    }

    if (!screenshot.isEmpty()) {
        showRoute(kRoutePoints);
        frame = window.grabWindow();
        frame.save(screenshot);
    }

    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const double mean = std::accumulate(times.begin(), times.end(), 0.0) / double(times.size());
    const double p95 = sorted[std::min(sorted.size() - 1, std::size_t(std::ceil(0.95 * double(sorted.size()))) - 1)];
    const auto api =
        window.rendererInterface() ? window.rendererInterface()->graphicsApi() : QSGRendererInterface::Unknown;
    std::printf("renderer: %s, %dx%d at pixel ratio %.2f, %d frames\n",
                api == QSGRendererInterface::Software ? "software" : "hardware", window.width(), window.height(), ratio,
                kFrames);
    std::printf("map frame ms: mean %.2f, p95 %.2f\n", mean, p95);
    return 0;
}
