// The map view: camera moves and their completion, fitting a box, style documents, and what it
// actually draws (checked on the pixels of an offscreen frame).

#include "presentation/widget/map/map_view.h"
#include "presentation/widget/map/web_mercator.h"

#include <QCoroTask>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using namespace corvela;

namespace {

// Compares each axis in degrees; 1e-7 of a degree is about a centimetre on the ground. Longitudes
// are not wrapped, so 180 and -180 count as far apart.
bool near(const LatLng &a, const LatLng &b, double tolerance = 1e-7)
{
    return qAbs(a.latitude - b.latitude) < tolerance && qAbs(a.longitude - b.longitude) < tolerance;
}

QImage square(int side, const QColor &color)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// Allows each channel to differ by 24 and ignores alpha. The colours drawn in these tests differ
// from each other by far more than that, so one cannot pass for another.
bool isColour(QRgb pixel, const QColor &colour, int tolerance = 24)
{
    return qAbs(qRed(pixel) - colour.red()) <= tolerance && qAbs(qGreen(pixel) - colour.green()) <= tolerance &&
           qAbs(qBlue(pixel) - colour.blue()) <= tolerance;
}

} // namespace

// Each test builds its own view. The first ones read the camera and the style back from it without
// a window. The last two put the view in a QQuickWindow and read pixels of the grabbed frame, with
// points chosen through fromScreen so that the expected pixels are known beforehand.
class TestMapView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void animatedMoveCompletesAtItsTarget()
    {
        MapView view;
        view.setSize({300, 600});
        view.moveCamera(CameraUpdate::newLatLngZoom({10.77, 106.66}, 15));
        // Created after the jump to the start position, so it counts only what the animation
        // reports.
        QSignalSpy moves(&view, &MapView::cameraPositionChanged);
        const LatLng target{10.80, 106.70};
        // Runs an event loop until the task ends; the animation cannot advance without one.
        QCoro::waitFor(view.animateCamera(CameraUpdate::newLatLngZoom(target, 17), std::chrono::milliseconds(200)));
        QVERIFY(moves.size() > 2); // reported along the way, not only at the end
        QVERIFY(near(view.cameraPosition().target, target));
        QCOMPARE(view.cameraPosition().zoom, 17.0);
    }

    void interruptedMoveStillCompletes()
    {
        MapView view;
        view.setSize({300, 600});
        bool done = false;
        // The view and the flag are parameters, not captures. A coroutine keeps its parameters in
        // its own frame, while captures would die with the temporary lambda at the end of this
        // statement, before the coroutine resumes.
        auto waiting = [](MapView &v, bool &flag) -> QCoro::Task<> {
            auto moving = v.animateCamera(CameraUpdate::newLatLngZoom({11, 107}, 16), std::chrono::seconds(5));
            co_await moving;
            flag = true;
        }(view, done);
        QTest::qWait(50);
        QVERIFY(!done);
        view.moveCamera(CameraUpdate::newLatLngZoom({12, 108}, 14)); // takes over
        // Retried because the waiting coroutine may be resumed on a later turn of the event loop.
        QTRY_VERIFY(done);
        QVERIFY(near(view.cameraPosition().target, {12, 108}));

        // A view that goes away ends its moves too.
        auto doomed = std::make_unique<MapView>();
        bool ended = false;
        auto pending = [](MapView &v, bool &flag) -> QCoro::Task<> {
            auto moving = v.animateCamera(CameraUpdate::newLatLngZoom({11, 107}, 16), std::chrono::seconds(5));
            co_await moving;
            flag = true;
        }(*doomed, ended);
        // Destroys the view while the coroutine is suspended in its move. After resuming, the
        // coroutine may write only the flag, since its reference to the view is dead by then.
        doomed.reset();
        QTRY_VERIFY(ended);
    }

    void zoomNeverBelowTen()
    {
        MapView view;
        view.moveCamera(CameraUpdate::newLatLngZoom({10, 106}, 3));
        QCOMPARE(view.cameraPosition().zoom, MapView::kMinZoom);
    }

    void fitBoundsKeepsThePaddingFree()
    {
        MapView view;
        view.setSize({360, 640});
        const LatLngBounds box{{10.70, 106.60}, {10.85, 106.72}};
        view.moveCamera(CameraUpdate::newLatLngBounds(box, 56));
        const QPointF sw = view.toScreen(box.southwest);
        const QPointF ne = view.toScreen(box.northeast);
        // The free area is 248 by 528. The box is 0.12 degrees wide and, in the projection, about
        // 0.153 high, so at a width of 248 it is about 316 high. The width is therefore the
        // limiting side.
        const QRectF inner(56, 56, 360 - 112, 640 - 112);
        // Half a pixel of slack absorbs rounding in the projection, as the box touches the edge by
        // design.
        QVERIFY(inner.adjusted(-0.5, -0.5, 0.5, 0.5).contains(sw));
        QVERIFY(inner.adjusted(-0.5, -0.5, 0.5, 0.5).contains(ne));
        // Tight on the limiting side: the box's width fills the inner width.
        QVERIFY(qAbs((ne.x() - sw.x()) - inner.width()) < 0.5 || qAbs((sw.y() - ne.y()) - inner.height()) < 0.5);

        // A box without extent would fit at any zoom, so the cap decides.
        view.moveCamera(CameraUpdate::newLatLngBounds({{10.77, 106.66}, {10.77, 106.66}}, 56));
        QCOMPARE(view.cameraPosition().zoom, MapView::kMaxFitZoom); // one point
        QVERIFY(near(view.cameraPosition().target, {10.77, 106.66}));
    }

    void fitAcrossTheAntimeridian()
    {
        MapView view;
        view.setSize({400, 400});
        // The west edge lies east of the east edge in plain numbers, which means the box crosses
        // 180 degrees. It is 3 degrees wide, so its centre is 178 + 1.5 = 179.5; a plain average
        // would give -0.5, on the other side of the world.
        view.moveCamera(CameraUpdate::newLatLngBounds({{-17.5, 178.0}, {-16.5, -179.0}}, 0));
        QVERIFY(qAbs(view.cameraPosition().target.longitude - 179.5) < 1e-6);
    }

    void styleDocuments()
    {
        MapView view;
        // The answer holds a value only on failure, so the negation means the document was
        // accepted, its transit rule included.
        QVERIFY(!view.setMapStyle(
            "[{\"featureType\":\"landscape\",\"elementType\":\"geometry\",\"stylers\":[{\"color\":\"#102030\"}]},"
            "{\"featureType\":\"poi.park\",\"stylers\":[{\"visibility\":\"off\"}]},"
            "{\"featureType\":\"transit\",\"stylers\":[{\"color\":\"#000000\"}]}]"));
        QCOMPARE(view.mapStyle().land, QColor(0x10, 0x20, 0x30));
        QVERIFY(!view.mapStyle().parksVisible);

        // Taken after a successful change, so the loop shows that a rejected document neither
        // applies in part nor falls back to the default style. The four cases are an object in
        // place of the array, a colour name in place of a hex value, stylers that are no array,
        // and text that is no JSON.
        const MapStyle before = view.mapStyle();
        for (const char *bad :
             {"{\"featureType\":\"all\"}", "[{\"stylers\":[{\"color\":\"red\"}]}]", "[{\"stylers\":3}]", "not json"}) {
            const auto failure = view.setMapStyle(bad);
            QVERIFY2(failure.has_value(), bad);
            QVERIFY(view.mapStyle() == before);
        }
    }

    void drawsMarkerAtItsAnchorAndLineWhereItsPointsProject()
    {
        QQuickWindow window;
        window.resize(240, 240);
        MapView view(window.contentItem());
        view.setSize({240, 240});
        view.setTileSource({}, {});
        view.moveCamera(CameraUpdate::newLatLngZoom({10.77, 106.66}, 16));

        const QColor markerColour(0xFF, 0x00, 0xFF);
        const QColor lineColour(0x00, 0x00, 0xFF);
        // fromScreen depends on the camera and the size, so both must be set before any position
        // is derived.
        const LatLng markerAt = view.fromScreen({160, 80});
        MapMarker marker;
        marker.id = QStringLiteral("m");
        marker.position = markerAt;
        marker.icon = square(20, markerColour);
        // With this anchor the 20 pixel square covers x from 150 to 170 and y from 60 to 80, which
        // the pixel checks below rely on.
        marker.anchor = {0.5, 1.0}; // bottom centre on the position
        view.setMarkers({marker});
        // The line rises 60 pixels over 180, a third of a pixel per pixel. Its middle is (120,
        // 170), at x = 40 it is at y = 196.7, and carried on past its start it would reach (20,
        // 203.3).
        const LatLng a = view.fromScreen({30, 200});
        const LatLng b = view.fromScreen({210, 140});
        view.setPolylines({MapPolyline{QStringLiteral("l"), {a, b}, lineColour, 6, 0}});

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage frame = window.grabWindow();
        QVERIFY(!frame.isNull());
        const qreal ratio = frame.devicePixelRatio();
        // The frame is in device pixels while the test thinks in window units, hence the ratio.
        auto pixel = [&](double x, double y) { return frame.pixel(int(x * ratio), int(y * ratio)); };

        QVERIFY(isColour(pixel(160, 70), markerColour));  // inside, above the anchor
        QVERIFY(isColour(pixel(151, 62), markerColour));  // near the top left corner
        QVERIFY(!isColour(pixel(160, 84), markerColour)); // below the anchor: nothing
        QVERIFY(!isColour(pixel(174, 70), markerColour)); // right of the image

        QVERIFY(isColour(pixel(120, 170), lineColour)); // the line's middle
        QVERIFY(isColour(pixel(40, 196.7), lineColour));
        QVERIFY(!isColour(pixel(120, 180), lineColour));  // ten pixels off it
        QVERIFY(!isColour(pixel(20, 203.3), lineColour)); // beyond its butt end
    }

    // A line grown a point at a time over a grey copy of itself (as the route animation does),
    // then the map panned a little and far: drawn where its points project each time, the grown
    // part dark and the rest grey.
    void growingLineFollowsPansAndSteps()
    {
        QQuickWindow window;
        window.resize(240, 240);
        MapView view(window.contentItem());
        view.setSize({240, 240});
        view.setTileSource({}, {});
        view.moveCamera(CameraUpdate::newLatLngZoom({10.77, 106.66}, 16));
        QList<LatLng> points;
        // Eleven points, 20 pixels apart and alternating between y = 140 and y = 100, make ten
        // steep segments whose middles all lie at y = 120.
        for (int i = 0; i <= 10; ++i)
            points.append(view.fromScreen({20.0 + 20 * i, i % 2 ? 100.0 : 140.0}));
        const QColor grey(0x00, 0xC0, 0x00), dark(0x00, 0x00, 0xFF);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // Gives an empty string when every visible segment has its colour, otherwise a description
        // of the first fault. It projects the points afresh on each call, so the same check serves
        // after a pan.
        auto check = [&](qsizetype grown) {
            const QImage frame = window.grabWindow();
            const qreal ratio = frame.width() / qreal(window.width());
            auto pixel = [&](QPointF p) { return frame.pixel(int(p.x() * ratio), int(p.y() * ratio)); };
            for (qsizetype i = 0; i + 1 < points.size(); ++i) {
                const QPointF middle = (view.toScreen(points[i]) + view.toScreen(points[i + 1])) / 2;
                // Middles at the border or outside the window are skipped; there is no pixel to
                // read for them.
                if (!QRectF(2, 2, 236, 236).contains(middle))
                    continue;
                // A segment is dark only when both its ends are among the grown points. With 3
                // grown, segments 0 and 1 are dark and segment 2 is still grey.
                const QColor expected = i + 1 < grown ? dark : grey;
                if (!isColour(pixel(middle), expected))
                    return QStringLiteral("segment %1 of %2 grown, at (%3, %4)")
                        .arg(i)
                        .arg(grown)
                        .arg(middle.x())
                        .arg(middle.y());
                // The segments run 2 pixels down for each pixel across, so a point 12 pixels below
                // the middle is about 5.4 pixels from the centre line, outside the half width of
                // 3.
                if (isColour(pixel(middle + QPointF(0, 12)), expected))
                    return QStringLiteral("segment %1 drawn 12 px too low").arg(i);
            }
            return QString();
        };
        // Starts at 0 and 1 points on purpose: neither makes a segment, so the whole line must
        // stay grey.
        for (qsizetype grown = 0; grown <= points.size(); ++grown) {
            // The route comes after its background in the list, and the check expects it to be
            // drawn on top.
            view.setPolylines({MapPolyline{QStringLiteral("bg"), points, grey, 6, 0},
                               MapPolyline{QStringLiteral("route"), points.first(grown), dark, 6, 0}});
            const QString fault = check(grown);
            QVERIFY2(fault.isEmpty(), qPrintable(fault));
            if (grown == 5) {
                // The point at (130, 125) moves to the centre (120, 120), so the line shifts 10
                // left and 5 up. The remaining steps then run with the panned camera.
                view.moveCamera(CameraUpdate::newLatLng(view.fromScreen({130, 125}))); // a little
                const QString panned = check(grown);
                QVERIFY2(panned.isEmpty(), qPrintable(panned));
            }
        }
        // Shifts the line another 70 pixels left. The first three middles leave the window and are
        // skipped; the other seven must all be dark.
        view.moveCamera(CameraUpdate::newLatLng(view.fromScreen({190, 120}))); // beyond what was built
        const QString far = check(points.size());
        QVERIFY2(far.isEmpty(), qPrintable(far));
    }
};

QTEST_MAIN(TestMapView)
#include "test_map_view.moc"
