// The drawn stand-in city: what lies where (checked on tile pixels), the same picture every time,
// style colours, and names that never overlap and stay on their streets while the map pans.
// With CORVELA_SCREEN_PNG set to a folder, the map views of a few places are saved there.

#include "presentation/widget/map/map_view.h"
#include "presentation/widget/map/stand_in_city.h"
#include "presentation/widget/map/stand_in_tile_cache.h"
#include "presentation/widget/map/web_mercator.h"

#include <QDir>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using namespace corvela;

namespace {

// Red, green and blue are compared one by one and all three must lie within the tolerance, ends
// included: with 12, a channel may be off by 12 but not by 13. Alpha plays no part.
bool isColour(QRgb pixel, const QColor &colour, int tolerance = 12)
{
    return qAbs(qRed(pixel) - colour.red()) <= tolerance && qAbs(qGreen(pixel) - colour.green()) <= tolerance &&
           qAbs(qBlue(pixel) - colour.blue()) <= tolerance;
}

// The pixel of the stand-in tile under `at` at a tile zoom.
QRgb pixelAt(StandInCity &city, const LatLng &at, int zoom)
{
    // The projection puts the world in a unit square, so multiplying by 2^zoom counts in tiles:
    // the whole part names the tile and the fraction the place inside it. Longitude 106.7080 at
    // zoom 15 gives 0.79641 * 32768 = 26096.8, so column 26096, about 80% of the way across.
    const QPointF world = WebMercator::project(at) * std::exp2(zoom);
    const QImage tile = city.tile(zoom, int(world.x()), int(world.y()));
    // Scaled by the image's own pixel width, so the lookup holds at other pixel ratios too. The
    // width serves for y as well, which relies on square tiles.
    const QPointF inTile = (world - QPointF(std::floor(world.x()), std::floor(world.y()))) * tile.width();
    return tile.pixel(int(inTile.x()), int(inTile.y()));
}

} // namespace

class TestStandInCity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Feature words other than water, park and mainRoad are checked as notWater, so a new kind
    // needs its own branch in the test below.
    void featuresLieWhereTheirPlacesAre_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QString>("feature");
        QTest::newRow("Saigon River by District 1") << 10.7760 << 106.7080 << 15 << "water";
        QTest::newRow("Han River by Han Market") << 16.0681 << 108.2275 << 14 << "water";
        QTest::newRow("the sea off My Khe") << 16.0600 << 108.2700 << 12 << "water";
        QTest::newRow("Tao Dan Park") << 10.7745 << 106.6924 << 16 << "park";
        QTest::newRow("a main road through District 3") << 10.7790 << 106.6850 << 16 << "mainRoad";
        QTest::newRow("Ben Thanh Market stays on land") << 10.7725 << 106.6980 << 12 << "notWater";
        QTest::newRow("My Khe Beach Park stays on land") << 16.0628 << 108.2467 << 13 << "notWater";
    }

    void featuresLieWhereTheirPlacesAre()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(int, zoom);
        QFETCH(QString, feature);
        StandInCity city;
        const MapStyle style;
        const QRgb pixel = pixelAt(city, {latitude, longitude}, zoom);
        // The last branch widens the tolerance to 40: a land pixel must differ from water by more
        // than 40 in at least one channel, so a shade merely near the water colour fails as well.
        if (feature == QLatin1String("water"))
            QVERIFY(isColour(pixel, style.water));
        else if (feature == QLatin1String("park"))
            QVERIFY(isColour(pixel, style.park));
        else if (feature == QLatin1String("mainRoad"))
            QVERIFY(isColour(pixel, style.mainRoad));
        else
            QVERIFY(!isColour(pixel, style.water, 40));
    }

    void sameTileEveryTimeAndStyleColoursApply()
    {
        // Two separate cities draw the tile, so the match can't come from an image one of them
        // kept.
        StandInCity first, second;
        const QImage a = first.tile(16, 52181, 30640);
        QVERIFY(!a.isNull());
        QCOMPARE(second.tile(16, 52181, 30640), a);

        const LatLng river{10.7760, 106.7080};
        MapStyle style;
        style.water = QColor(0x20, 0x40, 0x80);
        first.setStyle(style);
        QVERIFY(isColour(pixelAt(first, river, 15), style.water));
        // The same river tile was just drawn in blue; a kept copy has to be dropped or told apart
        // by style, or this would still read blue.
        first.setStyle(MapStyle());
        QVERIFY(isColour(pixelAt(first, river, 15), MapStyle().water));
    }

    // Tiles painted on workers are the tiles drawn here, asked for once, kept per style and ratio.
    void sharedCachePaintsElsewhereTheSameTiles()
    {
        StandInTileCache cache;
        QSignalSpy ready(&cache, &StandInTileCache::tileReady);
        MapStyle blue;
        blue.water = QColor(0x20, 0x40, 0x80);
        // Four requests but three different keys: default style at ratio 2, blue at 2 and default
        // at 1. The repeat joins the painting already asked for, hence three tileReady signals
        // below.
        QVERIFY(cache.tile(MapStyle(), 2, 16, 52181, 30640).isNull());
        QVERIFY(cache.tile(MapStyle(), 2, 16, 52181, 30640).isNull()); // already being painted
        QVERIFY(cache.tile(blue, 2, 16, 52181, 30640).isNull());
        QVERIFY(cache.tile(MapStyle(), 1, 16, 52181, 30640).isNull());
        QVERIFY(!cache.isIdle());
        QTRY_VERIFY(cache.isIdle());
        QCOMPARE(ready.count(), 3);

        StandInCity city;
        for (const auto &[style, ratio] :
             {std::pair(MapStyle(), 2.0), std::pair(blue, 2.0), std::pair(MapStyle(), 1.0)}) {
            city.setStyle(style);
            city.setPixelRatio(ratio);
            QCOMPARE(cache.cachedTile(style, ratio, 16, 52181, 30640), city.tile(16, 52181, 30640));
        }
        // The tile one row down was not asked for, and looking it up gives a null image.
        QVERIFY(cache.cachedTile(MapStyle(), 2, 16, 52181, 30641).isNull());
    }

    // Names are painted elsewhere too: left out until their images are ready, then placed and
    // drawn as when painted here.
    void sharedCachePaintsNamesElsewhere()
    {
        StandInTileCache cache;
        StandInCity city;
        city.setPixelRatio(2);
        const QPointF center = WebMercator::project({10.7769, 106.7009});
        const QSizeF viewport(390, 844);
        const auto shared = [&](int kind, const QString &text, int degrees) {
            return cache.label(city.style(), city.pixelRatio(), kind, text, degrees);
        };
        // The first pass places nothing, yet its calls to the lambda queue the images; the same
        // call succeeds once the cache is idle.
        QVERIFY(city.labels(center, 15, viewport, shared).isEmpty());
        QVERIFY(!cache.isIdle());
        QTRY_VERIFY(cache.isIdle());
        const QList<StandInCity::Label> fromCache = city.labels(center, 15, viewport, shared);
        const QList<StandInCity::Label> here = city.labels(center, 15, viewport);
        // Without this, two empty lists would count as equal and the loop would check nothing.
        QVERIFY(!here.isEmpty());
        QCOMPARE(fromCache.size(), here.size());
        for (qsizetype i = 0; i < here.size(); ++i) {
            QCOMPARE(fromCache[i].rect, here[i].rect);
            QCOMPARE(fromCache[i].image, here[i].image);
        }
    }

    // A map view shows the ground once its tiles are painted, without being moved again.
    void viewShowsTilesPaintedElsewhere()
    {
        QQuickWindow window;
        window.resize(200, 200);
        MapView view(window.contentItem());
        view.setSize({200, 200});
        view.setTileSource({}, {});
        const LatLng river{10.7760, 106.7080};
        view.moveCamera(CameraUpdate::newLatLngZoom(river, 15));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The frame may have more pixels than the 200 by 200 window on a high-density screen, so
        // the middle is taken from the image's own size.
        const auto centre = [&] {
            const QImage frame = window.grabWindow();
            return frame.pixel(frame.width() / 2, frame.height() / 2);
        };
        // Rendering this frame asks for the tiles. The check below then grabs again until they
        // arrive, with the camera left alone.
        centre();
        QTRY_VERIFY(isColour(centre(), MapStyle().water));
    }

    void namesNeverOverlapAndFollowTheMap()
    {
        StandInCity city;
        const QSizeF viewport(390, 844);
        for (double zoom : {10.5, 12.0, 13.4, 15.0, 16.0, 17.6}) {
            const QPointF center = WebMercator::project({10.7769, 106.7009});
            const QList<StandInCity::Label> labels = city.labels(center, zoom, viewport);
            QVERIFY2(!labels.isEmpty(), qPrintable(QString::number(zoom)));
            // Rects are shrunk by 4 on all sides first, so two names may share a strip up to 8
            // pixels wide: rects overlapping by 8 shrink until they just touch, and touching does
            // not count as intersecting.
            for (qsizetype i = 0; i < labels.size(); ++i)
                for (qsizetype k = i + 1; k < labels.size(); ++k)
                    QVERIFY(!labels[i].rect.adjusted(4, 4, -4, -4).intersects(labels[k].rect.adjusted(4, 4, -4, -4)));

            // Panning by 10 pixels moves every name that stays by the same 10 pixels.
            const QPointF moved = center + QPointF(10, 0) / WebMercator::worldSize(zoom);
            // The centre moves 10 pixels east, so names shift left: one at x = 100 is expected at
            // x = 90 with the same y.
            const QList<StandInCity::Label> after = city.labels(moved, zoom, viewport);
            int kept = 0;
            for (const StandInCity::Label &label : after) {
                kept += std::count_if(labels.begin(), labels.end(), [&](const StandInCity::Label &before) {
                    // Equal cache keys mean the very same image data, so a name counts as kept
                    // only if its picture was reused, not painted again with equal pixels.
                    return before.image.cacheKey() == label.image.cacheKey() &&
                           qAbs(before.rect.left() - 10 - label.rect.left()) < 1e-6 &&
                           qAbs(before.rect.top() - label.rect.top()) < 1e-6;
                });
            }
            // One match at each zoom is enough, as names near the edges may enter or leave with
            // the pan.
            QVERIFY(kept > 0);
        }
    }

    void savesViewsWhenAsked()
    {
        const QString folder = qEnvironmentVariable("CORVELA_SCREEN_PNG");
        // QSKIP returns from the test, so no folder is made and no window opens unless the
        // variable is set.
        if (folder.isEmpty())
            QSKIP("CORVELA_SCREEN_PNG not set");
        QDir().mkpath(folder);
        QQuickWindow window;
        window.resize(390, 844);
        MapView view(window.contentItem());
        view.setSize({390, 844});
        view.setTileSource({}, {});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The first field becomes the file name, so it has to be unique or a later shot overwrites
        // an earlier one.
        const struct
        {
            const char *name;
            LatLng at;
            double zoom;
        } shots[] = {{"hcm_12", {10.7769, 106.7009}, 12},     {"hcm_14", {10.7769, 106.7009}, 14},
                     {"hcm_16", {10.7769, 106.6950}, 16},     {"hcm_17", {10.7725, 106.6980}, 17.3},
                     {"default_16", {10.7696, 106.6637}, 16}, {"danang_13", {16.0650, 108.2250}, 13},
                     {"danang_15", {16.0681, 108.2260}, 15}};
        for (const auto &shot : shots) {
            view.moveCamera(CameraUpdate::newLatLngZoom(shot.at, shot.zoom));
            window.grabWindow(); // asks for the tiles, painted elsewhere
            QTRY_VERIFY(StandInTileCache::shared().isIdle());
            QVERIFY(window.grabWindow().save(QDir(folder).filePath(QLatin1String(shot.name) + QLatin1String(".png"))));
        }
    }
};

QTEST_MAIN(TestStandInCity)
#include "test_stand_in_city.moc"
