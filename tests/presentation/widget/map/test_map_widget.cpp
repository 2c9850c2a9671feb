// The map component's behaviour: the controller's counting, the widget's camera reports and
// route drawing, the marker helpers and the route camera box.

#include "core/async/detached.h"
#include "presentation/utils/map_util.h"
#include "presentation/widget/map/map_view.h"
#include "presentation/widget/map/map_widget_controller.h"
#include "presentation/widget/map/map_widget_state.h"
#include "presentation/widget/map/web_mercator.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <memory>
#include <optional>

using namespace corvela;

// Lets these types travel in a QVariant, which the data columns and QFETCH need. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(QList<bool>)
Q_DECLARE_METATYPE(QList<LatLng>)
Q_DECLARE_METATYPE(LatLngBounds)

namespace {

// Reads the camera from the first argument of one recorded signal. The index must be below the
// spy's size, so check the count before calling it.
CameraPosition reported(const QSignalSpy &spy, qsizetype index)
{
    return spy.at(index).at(0).value<CameraPosition>();
}

// A widget whose map view exists, as after the creation delay.
struct Widget
{
    // Members are destroyed in reverse order, so the view goes while the state that was given its
    // address still exists.
    MapWidgetState state;
    MapView view;
    Widget() { state.setMapView(&view); }
    // Moves the view directly and not through the controller, which is how these tests stand in
    // for a user's move.
    void moveTo(double lat, double lng) { view.moveCamera(CameraUpdate::newLatLngZoom({lat, lng}, 16)); }
};

// Awaits one animated move of `content`, as the screens do, and keeps what it answered.
QCoro::Task<> awaitMove(MapWidgetController &content, LatLng to, std::shared_ptr<std::optional<bool>> moved)
{
    // Runs up to the wait when called. The result is shared so that it outlives whichever side
    // ends first: empty while waiting, true when the move ran, false when it ended without
    // running. The controller is not touched after the wait, as it may be gone.
    auto moving = content.animateCamera(CameraUpdate::newLatLng(to));
    *moved = co_await moving;
}

// Every point differs from the others, so comparing a prefix of the line also catches a wrong
// order or a wrong start.
QList<LatLng> line(int count)
{
    QList<LatLng> points;
    for (int i = 0; i < count; ++i)
        points.append({10.76 + i * 0.0001, 106.66 + i * 0.0001});
    return points;
}

} // namespace

// The tests cover three layers. Some drive the controller alone, others drive a state joined to a
// real view and read the outcome from the view or from the state's signals, and the rest check the
// values MapUtil returns. No window is needed, but tests of delays, animation and queued moves
// need the event loop to turn.
class TestMapWidget : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // In the calls, true starts an operation and false ends one. Notifications come only when the
    // count leaves zero or returns to it, so two starts and two ends give 2, not 4.
    void processingCounter_data()
    {
        QTest::addColumn<QList<bool>>("calls");
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("interactive");
        QTest::addColumn<int>("notifications");
        QTest::newRow("one operation") << QList<bool>{true} << 1 << false << 1;
        QTest::newRow("two started, one ended") << QList<bool>{true, true, false} << 1 << false << 1;
        QTest::newRow("two started, both ended") << QList<bool>{true, true, false, false} << 0 << true << 2;
        QTest::newRow("extra ends stay at zero") << QList<bool>{false, false} << 0 << true << 0;
        // Start and end give two notifications, the extra end leaves the count at zero silently,
        // and the next start gives the third. Had the count gone to -1, that start would have
        // brought it back to 0 and left the map interactive.
        QTest::newRow("extra end, then a start") << QList<bool>{true, false, false, true} << 1 << false << 3;
    }
    void processingCounter()
    {
        QFETCH(QList<bool>, calls);
        QFETCH(int, count);
        QFETCH(bool, interactive);
        QFETCH(int, notifications);
        MapWidgetController controller;
        QSignalSpy changed(&controller, &MapWidgetController::changed);
        for (bool started : calls)
            controller.processing(started);
        QCOMPARE(controller.processingCount(), count);
        QCOMPARE(controller.isInteractive(), interactive);
        QCOMPARE(int(changed.size()), notifications);
    }

    void controllerMarkersAndLines()
    {
        MapWidgetController controller;
        QSignalSpy changed(&controller, &MapWidgetController::changed);
        const MapMarker pickup = MapUtil::createSuggestionMarker(QStringLiteral("a"), {10, 106});
        MapMarker moved = pickup;
        moved.position = {11, 107};
        controller.addMarkers({pickup, MapUtil::createSuggestionMarker(QStringLiteral("b"), {10, 106})});
        controller.addMarkers({moved}); // same id: replaces
        QCOMPARE(controller.markers().size(), 2);
        // The replacement keeps the place of the old marker: it is still first, with the new
        // position.
        QCOMPARE(controller.markers().first().position, (LatLng{11, 107}));

        controller.animatePolylines(line(3), true);
        QVERIFY(controller.polylinePoints().has_value());
        QVERIFY(controller.animatePolyline());
        controller.animatePolylines(QList<LatLng>{}, false); // empty: line gone, flag kept
        // An empty route is stored as no value, not as an empty list, so has_value is enough to
        // know whether there is a line.
        QVERIFY(!controller.polylinePoints().has_value());
        QVERIFY(controller.animatePolyline());
        controller.clearMarkers();
        QVERIFY(controller.markers().isEmpty());
        // One notification for each call that changed something: two addMarkers, two
        // animatePolylines and one clearMarkers.
        QCOMPARE(changed.size(), 5);
    }

    void defaultAndGivenCamera()
    {
        Widget w;
        const CameraPosition start = w.view.cameraPosition();
        QCOMPARE(start.target.latitude, 10.769556570699754);
        QCOMPARE(start.target.longitude, 106.66369722678648);
        QCOMPARE(start.zoom, 18.0);
        QCOMPARE(start.bearing, 0.0);
        QCOMPARE(start.tilt, 0.0);

        MapWidgetState given;
        given.setInitialTarget(QVariantMap{{QStringLiteral("latitude"), 16.05}, {QStringLiteral("longitude"), 108.2}});
        QCOMPARE(given.initialCameraPosition().target, (LatLng{16.05, 108.2}));
        // The latitude is text that is no number and the longitude is missing. The whole target
        // falls back to the default, never half of it.
        given.setInitialTarget(QVariantMap{{QStringLiteral("latitude"), QStringLiteral("north")}});
        QCOMPARE(given.initialCameraPosition().target, MapWidgetState::kDefaultTarget);
    }

    // A screen's content is filled before its map view exists (the view comes after a delay):
    // everything it asked for shows once a view shows it, camera moves in order at the view's
    // first turn, and the awaited move reports that it ran.
    void contentAskedForBeforeTheViewShowsOnceItExists()
    {
        MapWidgetController content;
        content.addMarkers({MapUtil::createSuggestionMarker(QStringLiteral("early"), {10, 106})});
        content.animatePolylines(line(3), false);
        content.processing(true);
        content.moveCamera(CameraUpdate::newLatLngZoom({16.05, 108.2}, 15));
        auto moved = std::make_shared<std::optional<bool>>();
        // Runs the coroutine up to its wait, which puts the second request in the queue behind the
        // plain move.
        startDetached(awaitMove(content, {21.03, 105.85}, moved));
        QCOMPARE(content.cameraRequests().size(), size_t(2));

        MapWidgetState state;
        state.setContent(&content);
        MapView view;
        view.setSize({390, 600});
        // The view is attached last. The checks that follow run without a turn of the event loop,
        // so markers, line and busy state must be handed over inside this call, while the camera
        // moves have to wait.
        state.setMapView(&view);
        QCOMPARE(view.markers().size(), 1);
        QCOMPARE(view.polylines().size(), 1);
        QVERIFY(!view.isInteractive());
        // The view starts where the widget says; the screen's moves follow at its first turn.
        QVERIFY(std::abs(view.cameraPosition().target.latitude - MapWidgetState::kDefaultTarget.latitude) < 1e-6);
        // Turns the event loop, which lets the queued moves run.
        QTRY_VERIFY(moved->has_value());
        QVERIFY(**moved);
        QVERIFY(content.cameraRequests().empty());
        QVERIFY(std::abs(view.cameraPosition().target.latitude - 21.03) < 1e-6);
        // The second move names no zoom, so 15 can only come from the first. Together with the
        // latitude of 21.03 this shows that both ran, and in the order they were asked for.
        QCOMPARE(view.cameraPosition().zoom, 15.0);

        // Once shown, a move runs at once: a move made while the map is busy is not reported.
        content.moveCamera(CameraUpdate::newLatLng({10.8, 106.7}));
        QVERIFY(std::abs(view.cameraPosition().target.latitude - 10.8) < 1e-6);
    }

    // A screen that goes before any view showed its map: its awaited move ends at once (no loop
    // turn may come) as not moved; a widget that showed a content that went shows nothing.
    void contentGoingEndsItsWaitsAndLeavesTheMapEmpty()
    {
        auto moved = std::make_shared<std::optional<bool>>();
        auto content = std::make_unique<MapWidgetController>();
        startDetached(awaitMove(*content, {21.03, 105.85}, moved));
        QVERIFY(!moved->has_value());
        // The waiting coroutine has to be resumed from within this destruction, because the next
        // line compares at once without turning the loop.
        content.reset();
        QCOMPARE(*moved, std::optional<bool>(false));

        Widget w;
        content = std::make_unique<MapWidgetController>();
        content->addMarkers({MapUtil::createSuggestionMarker(QStringLiteral("dot"), {10, 106})});
        content->processing(true);
        // The widget only borrows the content, which this test goes on owning and destroys while
        // it is shown.
        w.state.setContent(content.get());
        QCOMPARE(w.view.markers().size(), 1);
        content.reset();
        QVERIFY(w.view.markers().isEmpty());
        // The content was still processing when it went. Its count must go with it, or the map
        // would stay blocked with nobody left to end the operation.
        QVERIFY(w.view.isInteractive());
    }

    void burstOfMovesGivesOneRestReport()
    {
        Widget w;
        QSignalSpy moving(&w.state, &MapWidgetState::cameraMoving);
        QSignalSpy moved(&w.state, &MapWidgetState::cameraMoved);
        // Moves close together, over more than half the rest delay: waiting half the delay after
        // the last move is past the delay after the first, and far from either deadline.
        const int delay = int(MapWidgetState::kRestDelay.count());
        const int gap = 50;
        // The division rounds down, so adding 2 makes the gaps between first and last move add up
        // to more than half the delay. For a delay of 500 ms that is 7 moves over 300 ms; another
        // 250 ms puts the check 550 ms after the first move but only 250 ms after the last.
        const int moves = delay / 2 / gap + 2;
        for (int i = 0; i < moves; ++i) {
            if (i > 0)
                QTest::qWait(gap);
            w.moveTo(10.70 + i * 0.01, 106.60 + i * 0.01);
        }
        // Each move is reported as it happens, while the rest report is held back by every further
        // move.
        QCOMPARE(moving.size(), moves);
        QCOMPARE(moved.size(), 0);
        QTest::qWait(delay / 2); // the delay has passed since the first move, not since the last
        QCOMPARE(moved.size(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(moved.size(), 1, 1000);
        // The rest report carries the position of the last move, not the one that first started
        // the delay.
        QCOMPARE(reported(moved, 0).target.latitude, reported(moving, moves - 1).target.latitude);
        QCOMPARE(reported(moved, 0).target.longitude, reported(moving, moves - 1).target.longitude);
        // Waits a whole delay more, to show that one rest gives one report and not a repeating
        // one.
        QTest::qWait(delay + 100);
        QCOMPARE(moved.size(), 1);
    }

    void ownerMovesAreNotReported()
    {
        Widget w;
        QSignalSpy moving(&w.state, &MapWidgetState::cameraMoving);
        QSignalSpy moved(&w.state, &MapWidgetState::cameraMoved);
        w.moveTo(10.70, 106.60);                // a user move: its rest report is pending
        w.state.controller()->processing(true); // the owner takes over: pending report cancelled
        QVERIFY(!w.view.isInteractive());
        // Made while the count is above zero, so it may cause neither a moving nor a rest report.
        w.moveTo(10.75, 106.65);
        w.state.controller()->processing(false);
        QVERIFY(w.view.isInteractive());
        QTest::qWait(700);
        // The one report is the user's move before the owner took over. Its cancelled rest report
        // must not come back once the operation ends.
        QCOMPARE(moving.size(), 1);
        QCOMPARE(moved.size(), 0);
    }

    void routeLineWithoutAnimation()
    {
        Widget w;
        w.state.controller()->animatePolylines(line(4), false);
        const QList<MapPolyline> lines = w.view.polylines();
        QCOMPARE(lines.size(), 1);
        // Without animation the single line uses the background's id but the dark colour, which in
        // the animated case belongs to the route line on top of a grey background.
        QCOMPARE(lines[0].id, QStringLiteral("Polyline_bg"));
        QCOMPARE(lines[0].color, QColor(0x14, 0x22, 0x46));
        QCOMPARE(lines[0].width, 3.0);
        QCOMPARE(lines[0].points, line(4));
        QVERIFY(!w.state.isRouteAnimating());

        w.state.controller()->animatePolylines(QList<LatLng>{}, false);
        QVERIFY(w.view.polylines().isEmpty());
    }

    void animatedRouteGrowsAlongTheLine()
    {
        Widget w;
        // Started before the animation, so the elapsed time is never less than the animation's age
        // and the upper limit derived from it holds on a slow machine.
        QElapsedTimer clock;
        clock.start();
        w.state.controller()->animatePolylines(line(100), true);
        QVERIFY(w.state.isRouteAnimating());
        // Answers -1 unless there are exactly the two expected lines, background first, so a wrong
        // set of lines cannot pass the lower limit below.
        auto routeLength = [&w]() -> qsizetype {
            const QList<MapPolyline> &lines = w.view.polylines();
            if (lines.size() != 2 || lines[0].id != QStringLiteral("Polyline_bg") ||
                lines[1].id != QStringLiteral("Polyline_route"))
                return -1;
            return lines[1].points.size();
        };
        QCOMPARE(w.view.polylines()[0].color, QColor(0xA2, 0xA9, 0xB0));
        QCOMPARE(w.view.polylines()[0].points.size(), 100);
        QCOMPARE(w.view.polylines()[1].color, QColor(0x14, 0x22, 0x46));
        QVERIFY(routeLength() <= 2);
        QTest::qWait(1000); // a fifth of the 5 s cycle: about 20 of the 100 points
        const qsizetype early = routeLength();
        // No more than the share of the cycle that has really passed, however late the wait ended.
        const qint64 most = 100 * clock.elapsed() / MapWidgetState::kRouteCycle.count() + 2;
        QVERIFY2(early >= 12 && early <= most,
                 qPrintable(QStringLiteral("%1 points, at most %2").arg(early).arg(most)));
        // Safe to take the prefix only after the range check above, since first needs a count
        // between 0 and the size of the list.
        QCOMPARE(w.view.polylines()[1].points, line(100).first(early));

        // Clearing must stop the animation as well as remove the lines, or its next step would
        // have a route to draw that no longer exists.
        w.state.controller()->clearPolylines();
        QVERIFY(!w.state.isRouteAnimating());
        QVERIFY(w.view.polylines().isEmpty());
    }

    void assetMarkers()
    {
        // The icon is 40 units wide times the pixel ratio, so 2.75 gives 110 pixels. The anchor is
        // a fraction of the image and stays the same at every ratio.
        for (const qreal ratio : {1.0, 2.0, 2.75}) {
            const MapMarker pickup = MapUtil::createPickupMarker(ratio, {10.1, 106.2});
            QCOMPARE(pickup.id, QStringLiteral("pickup"));
            QCOMPARE(pickup.icon.width(), int(ratio * 40));
            QCOMPARE(pickup.anchor, QPointF(0.5, 0.75));
            QCOMPARE(pickup.position, (LatLng{10.1, 106.2}));
            const MapMarker dropOff = MapUtil::createDropOffMarker(ratio, QStringLiteral("drop_off_2"), {10, 106});
            QCOMPARE(dropOff.id, QStringLiteral("drop_off_2"));
            QCOMPARE(dropOff.icon.width(), int(ratio * 40));
            QCOMPARE(dropOff.anchor, QPointF(0.5, 0.75));
        }
    }

    void suggestionDot()
    {
        const QImage &icon = MapUtil::createSuggestionLocationIcon();
        QCOMPARE(icon.size(), QSize(32, 32));
        QCOMPARE(QColor(icon.pixel(16, 16)), QColor(0xD4, 0x46, 0x32));
        // This pixel is about 13.5 from the centre, between the two radii; the corner pixel read
        // next is about 20 away.
        QCOMPARE(QColor(icon.pixel(16, 2)), QColor(Qt::white)); // the ring between radius 12 and 16
        QCOMPARE(qAlpha(icon.pixel(1, 1)), 0);                  // outside the disc
        const MapMarker a = MapUtil::createSuggestionMarker(QStringLiteral("entrance_A"), {10, 106});
        const MapMarker b = MapUtil::createSuggestionMarker(QStringLiteral("entrance_B"), {10, 107});
        // Equal cache keys mean that both markers share one image's data, not two images that look
        // alike.
        QCOMPARE(a.icon.cacheKey(), b.icon.cacheKey()); // made once
        QCOMPARE(a.anchor, QPointF(0.5, 1.0));
    }

    // The box grows by a fifth of its latitude span to the south and by the whole span to the
    // north; longitudes are not widened. A single point has no span and so stays a point.
    void cameraBounds_data()
    {
        QTest::addColumn<QList<LatLng>>("points");
        QTest::addColumn<LatLngBounds>("expected");
        QTest::newRow("route across the city") << QList<LatLng>{{10.70, 106.60}, {10.80, 106.70}, {10.75, 106.65}}
                                               << LatLngBounds{{10.70 - 0.02, 106.60}, {10.80 + 0.10, 106.70}};
        QTest::newRow("single point") << QList<LatLng>{{10.77, 106.66}}
                                      << LatLngBounds{{10.77, 106.66}, {10.77, 106.66}};
        QTest::newRow("no points: the whole world") << QList<LatLng>{} << LatLngBounds{{-90, -180}, {90, -180}};
        // The span is 40 degrees: the south edge goes down 8 to 32, and the north edge would reach
        // 120 but stops at 90.
        QTest::newRow("clamped at the pole") << QList<LatLng>{{40, 0}, {80, 10}} << LatLngBounds{{32, 0}, {90, 10}};
        // The latitudes grow by 0.2 and 1, and longitude 180 is written as -180, the same
        // meridian. The same wrapping gives the world box its east edge.
        QTest::newRow("east edge wrapped") << QList<LatLng>{{0, 170}, {1, 180}} << LatLngBounds{{-0.2, 170}, {2, -180}};
    }
    void cameraBounds()
    {
        QFETCH(QList<LatLng>, points);
        QFETCH(LatLngBounds, expected);
        const LatLngBounds box = MapUtil::cameraBounds(points);
        // Latitudes are computed and get a tolerance; longitudes are taken over from the points
        // and are compared directly.
        QVERIFY(qAbs(box.southwest.latitude - expected.southwest.latitude) < 1e-9);
        QVERIFY(qAbs(box.northeast.latitude - expected.northeast.latitude) < 1e-9);
        QCOMPARE(box.southwest.longitude, expected.southwest.longitude);
        QCOMPARE(box.northeast.longitude, expected.northeast.longitude);
    }

    // A box fitted into the part of a map that cards leave free: the whole view fitted to the
    // answer puts the box inside that part (less the padding), touching it on one side.
    void boundsShownIn_data()
    {
        QTest::addColumn<LatLngBounds>("box");
        QTest::addColumn<QRectF>("visible");
        const LatLngBounds route{{10.7725, 106.6980}, {10.7780, 106.7018}};
        QTest::newRow("under a card, over a sheet") << route << QRectF(0, 220, 360, 200);
        QTest::newRow("a tall part") << route << QRectF(0, 100, 360, 500);
        QTest::newRow("north-south route")
            << LatLngBounds{{10.770, 106.700}, {10.790, 106.701}} << QRectF(0, 150, 390, 300);
        // Has no extent, so no side can touch the free area; only its place in that area can be
        // checked.
        QTest::newRow("one point") << LatLngBounds{{10.77, 106.70}, {10.77, 106.70}} << QRectF(0, 200, 390, 200);
    }
    void boundsShownIn()
    {
        QFETCH(LatLngBounds, box);
        QFETCH(QRectF, visible);
        const QSizeF view(visible.width(), 700);
        constexpr double padding = 56;
        // The zoom range must be the same here and in the fit below, or the two would settle on
        // different scales.
        const LatLngBounds whole = MapUtil::boundsShownIn(box, view, visible, padding, 10, 21);
        // Fitted with no padding, because the answer already contains both the padding and the
        // part hidden by cards.
        const WebMercator::Fit fit = WebMercator::fitBounds(whole, view, 0, 10, 21);
        const double scale = WebMercator::worldSize(fit.zoom);
        // Places a position as the fitted view would: the fit's centre goes to the middle of the
        // view, and the distance from it is scaled to pixels.
        const auto onScreen = [&](const LatLng &p) {
            const QPointF world = WebMercator::project(p);
            return QPointF(view.width() / 2 + (world.x() - fit.center.x()) * scale,
                           view.height() / 2 + (world.y() - fit.center.y()) * scale);
        };
        // Built from the north-west and south-east corners, since screen y grows downwards.
        const QRectF shown = QRectF(onScreen({box.northeast.latitude, box.southwest.longitude}),
                                    onScreen({box.southwest.latitude, box.northeast.longitude}))
                                 .normalized();
        // For the first row this is 248 by 88 pixels, starting at (56, 276). The route is taller
        // than it is wide, so there the height is the side that touches.
        const QRectF room = visible.adjusted(padding, padding, -padding, -padding);
        const QRectF within = room.adjusted(-0.5, -0.5, 0.5, 0.5);
        QVERIFY2(
            within.contains(shown.topLeft()) && within.contains(shown.bottomRight()),
            qPrintable(
                QStringLiteral("%1,%2 %3x%4").arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));
        // The box must sit in the middle of the free part, not of the whole view, whose middle is
        // at 350.
        QVERIFY(qAbs(shown.center().y() - room.center().y()) < 0.5);
        // A point is left out, as it has no side that could reach the edge.
        if (box.northeast.latitude != box.southwest.latitude)
            QVERIFY(qAbs(shown.width() - room.width()) < 0.5 || qAbs(shown.height() - room.height()) < 0.5);
    }
};

QTEST_MAIN(TestMapWidget)
#include "test_map_widget.moc"
