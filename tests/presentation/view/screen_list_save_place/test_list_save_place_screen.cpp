// The saved-places list controller: loading with the indicator, the empty outcome of a failed
// load, a tapped place recorded and handed back, a place from the add screen put on top without
// a reload, and back with its analytics event.

#include "config/routes/route_names.h"
#include "presentation/blocs/place_use_case_fakes.h"
#include "presentation/view/screen_list_save_place/list_save_place_screen.h"
#include "support/screen_rig.h"

#include <QSignalSpy>
#include <QTest>

using namespace corvela;
using namespace std::chrono_literals;

namespace {

using FakeSaveStop = test::FakeUseCase<SaveRouteStopUseCase, Unit, RouteStop>;

// Takes latitude first but stores longitude first, the order of a GeoJSON point: Home's 10.7769,
// 106.7009 becomes {106.7009, 10.7769}. Swapping them here would break the coordinate checks on
// the returned stop.
SavePlace place(const QString &name, const QString &address, double lat, double lng)
{
    return SavePlace{address, Geometry{QStringLiteral("Point"), {lng, lat}}, name};
}

// The order matters to the tests: row 0 is Home and row 1 is Work.
const QList<SavePlace> twoPlaces{
    place(QStringLiteral("Home"), QStringLiteral("12 Ly Tu Trong, District 1"), 10.7769, 106.7009),
    place(QStringLiteral("Work"), QStringLiteral("3 Pasteur, District 1"), 10.7745, 106.7035)};

// Keeps the model's row order, so comparing the result checks the position of the places as well
// as their presence.
QStringList namesIn(const SavePlaceListModel &model)
{
    QStringList out;
    for (const SavePlace &p : model.records())
        out.append(p.name);
    return out;
}

// The screen over fake use cases, opened in a rig as the route table opens it.
struct Opened
{
    test::ScreenRig rig;
    // Shared with the cubit made in open(), so a test can queue answers beforehand and count the
    // loads afterwards.
    std::shared_ptr<test::FakeSavePlaces> savePlaces = std::make_shared<test::FakeSavePlaces>();
    std::shared_ptr<FakeSaveStop> saveStop = std::make_shared<FakeSaveStop>();
    ListSavePlaceScreen *screen = nullptr;

    // Queue the answer of savePlaces before calling this: the load is already running when it
    // returns.
    void open()
    {
        screen = rig.open<ListSavePlaceScreen>(
            RouteNames::savePlaceList, [this](const ScreenContext &context, Route &route) {
                auto list = route.addStateHolder(std::make_shared<ListSavePlaceCubit>(savePlaces));
                // Only the use case that records a stop is supplied. The other six arguments are
                // null, so this fixture cannot exercise paths of the cubit that need them.
                auto addLocation = route.addStateHolder(
                    std::make_shared<AddLocationCubit>(nullptr, nullptr, nullptr, saveStop, nullptr, nullptr, nullptr));
                return std::make_unique<ListSavePlaceScreen>(context, list, addLocation);
            });
    }

    // Opened with `places` loaded.
    void openWith(const QList<SavePlace> &places)
    {
        savePlaces->succeed(places);
        open();
        // A timeout here marks the test as failed but returns only from this helper, so the
        // calling test still runs on.
        QTRY_VERIFY(!screen->isLoading());
    }
};

} // namespace

class ListSavePlaceScreenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void loadsUnderTheIndicatorThenShowsTheOutcome_data()
    {
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<QList<SavePlace>>("answer");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("two places") << true << twoPlaces << QStringList({"Home", "Work"});
        QTest::newRow("none saved") << true << QList<SavePlace>() << QStringList();
        QTest::newRow("failed: the empty view") << false << QList<SavePlace>() << QStringList();
    }

    void loadsUnderTheIndicatorThenShowsTheOutcome()
    {
        QFETCH(bool, succeeds);
        QFETCH(QList<SavePlace>, answer);
        QFETCH(QStringList, shown);
        Opened s;
        // The 30 ms delay keeps the load pending while the loading state and the dialog are
        // checked; the same delay is used for the failure.
        if (succeeds)
            s.savePlaces->succeed(answer, 30ms);
        else
            s.savePlaces->fail(test::someError(), 30ms);
        s.open();
        QVERIFY(s.screen->isLoading());
        // The indicator is a route on top of the list, so it shows up in the names until the load
        // ends.
        QCOMPARE(s.rig.names(), QStringList({"/", "/save-place-list", "dialog/loading"}));

        // The spy is attached once loading has begun, so it sees just the change back to false,
        // hence one signal.
        QSignalSpy loading(s.screen, &ListSavePlaceScreen::isLoadingChanged);
        QTRY_VERIFY(!s.screen->isLoading());
        QCOMPARE(loading.size(), 1);
        QCOMPARE(s.rig.names(), QStringList({"/", "/save-place-list"}));
        // A failed load leaves the same empty list as a successful load without places.
        QCOMPARE(namesIn(*s.screen->places()), shown);
        QCOMPARE(s.savePlaces->asks, 1);
        // Lookups that only enrich the screen fail silently.
        QVERIFY(!s.rig.toasts().current());
    }

    void tappedPlaceIsRecordedAndHandedBackAsAStop()
    {
        Opened s;
        s.openWith(twoPlaces);
        s.screen->selectPlace(1);

        // The stop is recorded by the time selectPlace returns, whereas the route's result is
        // waited for.
        QCOMPARE(s.saveStop->asks.size(), 1);
        const RouteStop recorded = s.saveStop->asks.first();
        QTRY_VERIFY(s.rig.result());
        const auto returned = routeResult<RouteStop>(*s.rig.result());
        QVERIFY(returned);
        QCOMPARE(s.rig.names(), QStringList({"/"}));
        // The recorded stop and the returned one must agree: the place's name becomes the short
        // address, and the coordinates come back out of their longitude-first order.
        for (const RouteStop &stop : {recorded, *returned}) {
            QCOMPARE(stop.address, QStringLiteral("3 Pasteur, District 1"));
            QCOMPARE(stop.shortAddress, QStringLiteral("Work"));
            QCOMPARE(stop.lat, 10.7745);
            QCOMPARE(stop.lng, 106.7035);
        }
    }

    void placeWithoutCoordinatesIsNotHandedBack()
    {
        Opened s;
        SavePlace broken = twoPlaces.first();
        // Changes a copy, so twoPlaces keeps its coordinates for the other tests.
        broken.location.coordinates.clear();
        s.openWith({broken});
        // Row 0 exists but has no position to make a stop from. Neither this call nor the one for
        // a missing row may record anything or close the list.
        s.screen->selectPlace(0);
        s.screen->selectPlace(7); // no such row
        QVERIFY(s.saveStop->asks.isEmpty());
        QCOMPARE(s.rig.names(), QStringList({"/", "/save-place-list"}));
    }

    void addScreenResult_data()
    {
        QTest::addColumn<QVariant>("returned");
        QTest::addColumn<QStringList>("shown");
        const SavePlace gym = place(QStringLiteral("Gym"), QStringLiteral("8 Nguyen Hue"), 10.7736, 106.7040);
        QTest::newRow("a saved place: on top") << QVariant::fromValue(gym) << QStringList({"Gym", "Home", "Work"});
        QTest::newRow("back without one") << QVariant() << QStringList({"Home", "Work"});
        // Describes the same gym, but as a RouteStop: the result is accepted by its type, so the
        // list must stay as it was.
        QTest::newRow("another type") << QVariant::fromValue(gym.mapToRouteStop()) << QStringList({"Home", "Work"});
    }

    void addScreenResult()
    {
        QFETCH(QVariant, returned);
        QFETCH(QStringList, shown);
        Opened s;
        s.openWith(twoPlaces);
        s.screen->addPlace();
        QCOMPARE(s.rig.names(), QStringList({"/", "/save-place-list", "/add-save-place"}));
        QVERIFY(s.rig.navigator().top()->argument().isNull()); // no proposed name from here

        // Ends the add screen with the row's value, as if the user had finished there.
        s.rig.finishTop(returned);
        QCOMPARE(namesIn(*s.screen->places()), shown);
        QCOMPARE(s.savePlaces->asks, 1); // never reloaded
        // Coming back from the add screen must not close the list itself.
        QVERIFY(!s.rig.result());
    }

    void backReportsItsEventAndReturnsNothing()
    {
        Opened s;
        s.openWith(twoPlaces);
        // Stays empty unless the route is really removed, which tells "never closed" apart from
        // "closed with nothing tracked yet".
        std::optional<QStringList> trackedWhenClosed;
        QObject::connect(s.rig.navigator().top(), &Route::removed, [&] { trackedWhenClosed = s.rig.trackedActions(); });
        s.screen->back();
        QCOMPARE(trackedWhenClosed, std::optional(QStringList())); // reported after the list closed
        QCOMPARE(s.rig.trackedActions(), QStringList({"Tindro_Home_saved_places_back"}));
        // The result is present because the route has closed, and the null value inside it says
        // that no place was chosen.
        QTRY_VERIFY(s.rig.result());
        QVERIFY(s.rig.result()->isNull());
        QCOMPARE(s.rig.names(), QStringList({"/"}));
    }
};

QTEST_MAIN(ListSavePlaceScreenTest)
#include "test_list_save_place_screen.moc"
