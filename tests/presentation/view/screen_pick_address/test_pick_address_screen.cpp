// The map picker's controller: where it starts, the entrance wheel with the 10 m reuse and 100 m
// acceptance rules, the entrance dots of a pickup, my location through the host, and what it
// hands back.

#include "config/routes/route_names.h"
#include "presentation/view/screen_pick_address/map_picking_fixture.h"
#include "presentation/view/screen_pick_address/pick_address_screen.h"

#include <QTest>

using namespace corvela;
using namespace corvela::test;
using namespace std::chrono_literals;

namespace {

struct Picker : MapPicking
{
    PickAddressScreen *screen = nullptr;

    // Opened, its start delay not yet passed.
    PickAddressScreen *openNow(const PickAddressArguments &arguments)
    {
        screen = rig.open<PickAddressScreen>(
            RouteNames::pickAddress,
            [&](const ScreenContext &context, Route &route) {
                return std::make_unique<PickAddressScreen>(context, cubit(route), arguments);
            },
            QVariant::fromValue(arguments));
        return screen;
    }
    PickAddressScreen *open(const PickAddressArguments &arguments)
    {
        show(openNow(arguments));
        return screen;
    }

    // What the screen handed back (its caller resumes on the next loop turn); nothing when it stays.
    std::optional<QVariant> result()
    {
        // A screen that stays hands nothing back: the wait running out is an answer too.
        static_cast<void>(QTest::qWaitFor([this] { return rig.result().has_value(); }, 500));
        return rig.result();
    }
    std::optional<RouteStop> picked()
    {
        const auto handed = result();
        return handed ? routeResult<RouteStop>(*handed) : std::nullopt;
    }
};

PickAddressArguments fromPosition(bool isPickup, LatLng position)
{
    PickAddressArguments arguments;
    arguments.isPickup = isPickup;
    arguments.latLng = position;
    return arguments;
}

// A place 50 m north of the start with two entrances: A at the place, B 30 m further north.
Feature gatedPlace()
{
    const double lat = northBy(kLat, kLng, 50);
    return featureAt(
        QStringLiteral("Ben Thanh Market"), lat, kLng,
        {entranceAt(QStringLiteral("A"), lat, kLng), entranceAt(QStringLiteral("B"), northBy(lat, kLng, 30), kLng)});
}

} // namespace

class PickAddressScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void startsFromAStopWithoutLookup()
    {
        Picker p;
        RouteStop stop = stopAt(QStringLiteral("Opera House"), kLat, kLng);
        stop.entrances = QList<Entrance>{entranceAt(QStringLiteral("A"), kLat, kLng),
                                         entranceAt(QStringLiteral("B"), northBy(kLat, kLng, 20), kLng)};
        stop.entrances->last().isSelected = true;
        PickAddressArguments arguments;
        arguments.isPickup = true;
        arguments.routeStop = stop;
        p.open(arguments);

        QVERIFY(p.geo->asks.isEmpty());
        // The camera starts at the chosen entrance, the wheel on it.
        QCOMPARE(p.screen->initialTarget().value<LatLng>().latitude, northBy(kLat, kLng, 20));
        QCOMPARE(p.screen->selectedEntrance(), 1);
        QVERIFY(p.screen->confirmEnabled());
        p.screen->confirm(QStringLiteral("  ignored  "));
        QCOMPARE(p.picked(), std::optional(stop));
    }

    // The start point is looked up, and confirm takes taps, only after the screen's delays.
    void theLookupAndConfirmWaitForTheirDelays()
    {
        static_assert(PickAddressScreen::kMapDelay == PickAddressScreen::kActionsDelay);
        Picker p;
        p.geo->succeed(featureAt(QStringLiteral("Opera House"), kLat, kLng));
        p.openNow(fromPosition(true, {kLat, kLng}));
        QTest::qWait(int(PickAddressScreen::kMapDelay.count()) - 150);
        QVERIFY(p.geo->asks.isEmpty());
        QVERIFY(!p.screen->actionsShown());
        p.screen->confirm({});
        QVERIFY(!p.result().has_value());
        QTRY_COMPARE_WITH_TIMEOUT(p.geo->asks.size(), 1, 1000);
        QVERIFY(p.screen->actionsShown());
        QTRY_VERIFY(p.screen->confirmEnabled());
        p.screen->confirm({});
        QVERIFY(p.picked().has_value());
    }

    void withNeitherPositionNorStopItCloses()
    {
        Picker p;
        p.open(PickAddressArguments{});
        QVERIFY(p.result().has_value());
        QCOMPARE(p.rig.names(), QStringList({"/"}));
    }

    void backHandsBackTheWordBack()
    {
        Picker p;
        p.geo->succeed(gatedPlace());
        p.open(fromPosition(false, LatLng{kLat, kLng}));
        p.screen->back();
        QCOMPARE(p.result().value_or(QVariant()).toString(), QStringLiteral("back"));
    }

    void entranceDotsOnlyForAPickup_data()
    {
        QTest::addColumn<bool>("isPickup");
        QTest::addColumn<QStringList>("dots");
        QTest::newRow("pickup") << true << QStringList({"entrance_A", "entrance_B"});
        QTest::newRow("drop-off") << false << QStringList();
    }
    void entranceDotsOnlyForAPickup()
    {
        QFETCH(bool, isPickup);
        QFETCH(QStringList, dots);
        Picker p;
        p.geo->succeed(gatedPlace());
        p.open(fromPosition(isPickup, LatLng{kLat, kLng}));
        QTRY_COMPARE(p.screen->shortAddress(), QStringLiteral("Ben Thanh Market"));
        QCOMPARE(p.markerIds(), dots);
        QCOMPARE(p.screen->entranceNames(), isPickup ? QStringList({"A", "B"}) : QStringList());
        QCOMPARE(p.screen->pinImage(), isPickup ? QStringLiteral("res/image/ic_pickup_map.png")
                                                : QStringLiteral("res/image/ic_dropoff_map.png"));
        // The map moves to the place (its first entrance for a pickup) and takes no touches meanwhile.
        QVERIFY(!p.controller->isInteractive());
        QTRY_VERIFY(near(p.camera(), LatLng{northBy(kLat, kLng, 50), kLng}));
        QTRY_VERIFY_WITH_TIMEOUT(p.controller->isInteractive(), 3000);
    }

    void wheelChoiceMovesTheMapWithoutLookupAndSurvivesAReuse()
    {
        Picker p;
        const Feature place = gatedPlace();
        const LatLng placeAt{northBy(kLat, kLng, 50), kLng};
        const LatLng gateB{northBy(placeAt.latitude, kLng, 30), kLng};
        p.geo->succeed(place);
        p.open(fromPosition(true, LatLng{kLat, kLng}));
        QTRY_COMPARE(p.screen->selectedEntrance(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(p.controller->isInteractive(), 3000);

        // The wheel rests on B, then on A, then on B again: only the last is taken, 500 ms later.
        p.screen->entranceSettled(1);
        QTest::qWait(200);
        p.screen->entranceSettled(0);
        QTest::qWait(200);
        p.screen->entranceSettled(1);
        QTest::qWait(300);
        QCOMPARE(p.screen->selectedEntrance(), 0);
        QTRY_COMPARE(p.screen->selectedEntrance(), 1);
        QTRY_VERIFY(near(p.camera(), gateB));
        QVERIFY(!p.controller->isInteractive()); // the move is not reported
        QCOMPARE(p.geo->asks.size(), 1);

        // A rest 6 m from the place reuses it without a request and keeps the chosen entrance.
        p.screen->cameraMoving();
        QVERIFY(!p.screen->confirmEnabled());
        QVERIFY(p.screen->isDragging());
        p.screen->cameraMoved(CameraPosition{LatLng{northBy(placeAt.latitude, kLng, 6), kLng}, 18});
        QVERIFY(!p.screen->isDragging());
        QTRY_VERIFY(p.screen->confirmEnabled());
        QCOMPARE(p.geo->asks.size(), 1);
        QCOMPARE(p.screen->selectedEntrance(), 1);

        p.screen->confirm(QString());
        const auto picked = p.picked();
        QVERIFY(picked);
        QCOMPARE(picked->shortAddress, QStringLiteral("Ben Thanh Market"));
        QCOMPARE(picked->entranceName(), std::optional(QStringLiteral("B")));
    }

    void restFarAwayLooksUpAndTakesOnlyAPlaceWithin100m_data()
    {
        QTest::addColumn<double>("meters");
        QTest::addColumn<bool>("taken");
        QTest::newRow("99.5 m") << 99.5 << true;
        QTest::newRow("100.5 m") << 100.5 << false;
    }
    void restFarAwayLooksUpAndTakesOnlyAPlaceWithin100m()
    {
        QFETCH(double, meters);
        QFETCH(bool, taken);
        Picker p;
        p.geo->succeed(gatedPlace());
        p.open(fromPosition(true, LatLng{kLat, kLng}));
        QTRY_VERIFY_WITH_TIMEOUT(p.controller->isInteractive(), 3000);

        // 11 m from the known place is no longer a reuse.
        const LatLng rest{northBy(northBy(kLat, kLng, 50), kLng, 11), kLng};
        p.geo->clearAnswers();
        p.geo->succeed(featureAt(QStringLiteral("Saigon Square"), northBy(rest.latitude, kLng, meters), kLng));
        p.screen->cameraMoving();
        p.screen->cameraMoved(CameraPosition{rest, 18});
        QTRY_COMPARE(p.geo->asks.size(), 2);
        QTRY_COMPARE(p.screen->shortAddress(), taken ? QStringLiteral("Saigon Square") : QString());
        QCOMPARE(p.screen->confirmEnabled(), taken);
        QCOMPARE(p.screen->entranceNames(), QStringList());

        // A rest at the same centre again asks nothing and leaves confirm as the drag left it.
        p.screen->cameraMoving();
        p.screen->cameraMoved(CameraPosition{rest, 18});
        QTest::qWait(20);
        QCOMPARE(p.geo->asks.size(), 2);
        QVERIFY(!p.screen->confirmEnabled());
        p.screen->confirm(QString());
        QVERIFY(!p.result());
    }

    // Nearby places looked up after a failed reverse geocoding: only the busy mark over the map,
    // no modal indicator, and the mark only while the lookup is the latest thing that happened.
    void nearbyLookupShowsOnlyTheMarkOverTheMap()
    {
        Picker p;
        p.geo->fail();
        p.nearBy->succeed({featureAt(QStringLiteral("Saigon Square"), kLat, kLng)}, 300ms); // every time
        p.open(fromPosition(true, LatLng{kLat, kLng}));
        QTRY_VERIFY(p.screen->isLoading());
        QVERIFY(!p.rig.names().contains(QStringLiteral("dialog/loading")));
        QTRY_COMPARE(p.screen->shortAddress(), QStringLiteral("Saigon Square"));
        QVERIFY(!p.screen->isLoading());
        QTRY_VERIFY_WITH_TIMEOUT(p.controller->isInteractive(), 3000);

        // The rider drags while a second lookup runs: the mark goes with the drag.
        const LatLng rest{northBy(kLat, kLng, 200), kLng};
        p.screen->cameraMoving();
        p.screen->cameraMoved(CameraPosition{rest, 18});
        QTRY_VERIFY(p.screen->isLoading());
        p.screen->cameraMoving();
        QVERIFY(!p.screen->isLoading());
        QVERIFY(!p.rig.names().contains(QStringLiteral("dialog/loading")));
        QTRY_COMPARE(p.nearBy->asks.size(), 2);
    }

    void myLocationCentresTheMapThroughTheHost()
    {
        Picker p;
        p.geo->succeed(gatedPlace());
        p.open(fromPosition(false, LatLng{kLat, kLng}));
        QTRY_VERIFY_WITH_TIMEOUT(p.controller->isInteractive(), 3000);

        // The host knows no position: nothing happens.
        p.rig.host().answer(QStringLiteral("getCurrentLocation"), QVariant());
        p.screen->myLocation();
        QTest::qWait(20);
        QCOMPARE(p.geo->asks.size(), 1);

        const LatLng here{10.7725, 106.6980};
        p.rig.host().answer(
            QStringLiteral("getCurrentLocation"),
            QStringLiteral(R"({"address":"1 Nguyen Hue","short_address":"Nguyen Hue","lat":10.7725,"lng":106.698})"));
        p.screen->myLocation();
        QTRY_COMPARE(p.geo->asks.size(), 2);
        QCOMPARE(p.geo->asks.last().lat, here.latitude);
        QVERIFY(near(p.camera(), here));
        QCOMPARE(p.mapView.cameraPosition().zoom, 18.0);
    }
};

QTEST_MAIN(PickAddressScreenTest)
#include "test_pick_address_screen.moc"
