// Geodesic distance against published reference lengths, and route-line decoding against the
// format's published example.

#include "core/geometry/geo_math.h"
#include "support/log_capture.h"

#include <QTest>

#include <cmath>

using namespace corvela;

// Checks GeoMath::distance against known lengths in metres, and GeoMath::decodePolylines against
// texts with known points. Qt Test runs a slot ending in _data first to fill a table; the slot of
// the same name without the suffix then runs once per row and reads its columns with QFETCH.
// Ordinary lines must match to 2 mm, nearly antipodal ones only to a share of their length.
// Decoding has three outcomes: a list of points, an empty list for an empty text, and nothing plus
// one logged error for a malformed text.
class TestGeoMath : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void distanceMatchesReferenceLines_data();
    void distanceMatchesReferenceLines();
    void nearlyAntipodalPointsGiveACloseFiniteLength_data();
    void nearlyAntipodalPointsGiveACloseFiniteLength();
    void distanceIsSymmetricAndZeroForOnePoint();

    void decodesPublishedExample();
    void wrapsAndClampsDecodedPositions();
    void malformedLinesGiveNothingAndLog_data();
    void malformedLinesGiveNothingAndLog();
};

void TestGeoMath::distanceMatchesReferenceLines_data()
{
    // QFETCH finds columns by name and type at run time, so a renamed column still compiles and
    // fails only when the test runs. Each row streams its values in the order of these calls.
    QTest::addColumn<double>("lat1");
    QTest::addColumn<double>("lng1");
    QTest::addColumn<double>("lat2");
    QTest::addColumn<double>("lng2");
    QTest::addColumn<double>("meters");
    // a * pi / 180 with a = 6378137: the equator is itself a geodesic.
    QTest::newRow("one degree of longitude on the equator") << 0.0 << 0.0 << 0.0 << 1.0 << 111319.49079327357;
    // The flattening shows here: 90 equatorial degrees would be 90 * 111319.491 = 10018754 m,
    // about 16.8 km more than the way to the pole.
    QTest::newRow("quarter meridian") << 0.0 << 0.0 << 90.0 << 0.0 << 10001965.729;
    // Geoscience Australia's worked example, Flinders Peak to Buninyong.
    QTest::newRow("Flinders Peak to Buninyong")
        << -37.95103341666667 << 144.42486788888888 << -37.65282113888889 << 143.92649552777778 << 54972.271;
    // The worked example of Karney's geodesic library (JFK to LHR, rounded).
    QTest::newRow("New York to London") << 40.6 << -73.8 << 51.6 << -0.5 << 5551759.400;
    QTest::newRow("Ho Chi Minh City to Ha Noi")
        << 10.769556570699754 << 106.66369722678648 << 21.0285 << 105.8542 << 1138550.482;
}

void TestGeoMath::distanceMatchesReferenceLines()
{
    QFETCH(double, lat1);
    QFETCH(double, lng1);
    QFETCH(double, lat2);
    QFETCH(double, lng2);
    QFETCH(double, meters);
    const double d = GeoMath::distance(lat1, lng1, lat2, lng2);
    // The limit is an absolute 2 mm, and the message prints four decimals so that a miss of that
    // size can be seen.
    QVERIFY2(std::abs(d - meters) < 0.002, qPrintable(QString::number(d, 'f', 4)));
}

void TestGeoMath::nearlyAntipodalPointsGiveACloseFiniteLength_data()
{
    QTest::addColumn<double>("lat1");
    QTest::addColumn<double>("lng1");
    QTest::addColumn<double>("lat2");
    QTest::addColumn<double>("lng2");
    QTest::addColumn<double>("meters"); // geodesic length by Karney's method
    // Following the equator would take 180 * 111319.491 = 20037508 m. The shortest way runs over a
    // pole and is two quarter meridians, 2 * 10001965.729 m.
    QTest::newRow("antipodes on the equator") << 0.0 << 0.0 << 0.0 << 180.0 << 20003931.459;
    QTest::newRow("antipodes off the equator") << 10.0 << 20.0 << -10.0 << -160.0 << 20003931.459;
    QTest::newRow("Karney's hard case") << -30.0 << 0.0 << 29.9 << 179.8 << 19989832.828;
    // The equator is no longer the shortest way here: 179.5 degrees along it are 19981849 m, about
    // 987 m more than expected.
    QTest::newRow("half a degree short on the equator") << 0.0 << 0.0 << 0.0 << 179.5 << 19980861.909;
    QTest::newRow("off both ways") << 0.0 << 0.0 << 0.5 << 179.7 << 19944127.421;
}

void TestGeoMath::nearlyAntipodalPointsGiveACloseFiniteLength()
{
    QFETCH(double, lat1);
    QFETCH(double, lng1);
    QFETCH(double, lat2);
    QFETCH(double, lng2);
    QFETCH(double, meters);
    const double d = GeoMath::distance(lat1, lng1, lat2, lng2);
    QVERIFY(std::isfinite(d));
    // This limit is relative, unlike the 2 mm above: 0.2 percent of 20000 km is about 40 km.
    QVERIFY2(std::abs(d - meters) <= 0.002 * meters, qPrintable(QString::number(d, 'f', 3)));
}

void TestGeoMath::distanceIsSymmetricAndZeroForOnePoint()
{
    // QCOMPARE on doubles allows a relative error, which shrinks to nothing against 0.0, so the
    // result must be exactly zero.
    QCOMPARE(GeoMath::distance(10.769556570699754, 106.66369722678648, 10.769556570699754, 106.66369722678648), 0.0);
    QCOMPARE(GeoMath::distance(-90, 0, -90, 0), 0.0);
    const double there = GeoMath::distance(10.7, 106.6, 16.05, 108.2);
    const double back = GeoMath::distance(16.05, 108.2, 10.7, 106.6);
    QVERIFY(std::abs(there - back) < 1e-6);
}

void TestGeoMath::decodesPublishedExample()
{
    const auto points = GeoMath::decodePolylines(QStringLiteral("_p~iF~ps|U_ulLnnqC_mqNvxq`@"));
    // A failed QVERIFY returns from the slot, so the lines below never dereference an empty
    // result.
    QVERIFY(points);
    // The format stores each later point as a difference from the one before, 40.7 being 38.5 +
    // 2.2, so a mistake in one point carries into those after it.
    const QList<LatLng> expected{{38.5, -120.2}, {40.7, -120.95}, {43.252, -126.453}};
    QCOMPARE(points->size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QVERIFY(std::abs(points->at(i).latitude - expected[i].latitude) < 1e-9);
        QVERIFY(std::abs(points->at(i).longitude - expected[i].longitude) < 1e-9);
    }
    QCOMPARE(GeoMath::decodePolylines(QString()), QList<LatLng>{});
}

void TestGeoMath::wrapsAndClampsDecodedPositions()
{
    // (95, 190), (-100, -190.5), (0, 180) as written.
    const auto points = GeoMath::decodePolylines(QStringLiteral("_uybQ_ktfc@~|ded@~kkqgA_gjaR_hjteA"));
    QVERIFY(points);
    // Latitude is clamped to 90 either way, while longitude wraps into -180 up to but not
    // including 180: 190 - 360 = -170, -190.5 + 360 = 169.5, and 180 becomes -180. The third
    // latitude also shows that differences add to the position as written: -100 + 100 = 0, whereas
    // the clamped -90 would give 10.
    const QList<LatLng> expected{{90, -170}, {-90, 169.5}, {0, -180}};
    QCOMPARE(points->size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i) {
        QVERIFY2(std::abs(points->at(i).latitude - expected[i].latitude) < 1e-9, qPrintable(QString::number(i)));
        QVERIFY2(std::abs(points->at(i).longitude - expected[i].longitude) < 1e-9, qPrintable(QString::number(i)));
    }
}

void TestGeoMath::malformedLinesGiveNothingAndLog_data()
{
    QTest::addColumn<QString>("encoded");
    // This is the published example cut short in its third point. The two whole points before the
    // cut are not returned either.
    QTest::newRow("ends inside a value") << QStringLiteral("_p~iF~ps|U_ulLnnqC_mqNvxq");
    QTest::newRow("latitude without longitude") << QStringLiteral("_p~iF~ps|U_ulL");
    QTest::newRow("character below the alphabet") << QStringLiteral("_p~iF ~ps|U");
    QTest::newRow("character above the alphabet") << QStringLiteral("_p~iF\u00e9ps|U");
    // Each character carries five bits, so seven that all announce a successor already pass 32
    // bits.
    QTest::newRow("value longer than 32 bits") << QStringLiteral("~~~~~~~~~~~~~~?");
}

void TestGeoMath::malformedLinesGiveNothingAndLog()
{
    QFETCH(QString, encoded);
    test::LogCapture log;
    QVERIFY(!GeoMath::decodePolylines(encoded));
    // One malformed line logs exactly one error. The count comes first because first() needs a
    // list that is not empty.
    QCOMPARE(log.errors.size(), 1);
    QVERIFY2(log.errors.first().contains(QStringLiteral("Decode polyline error")), qPrintable(log.errors.first()));
}

QTEST_GUILESS_MAIN(TestGeoMath)
#include "test_geo_math.moc"
