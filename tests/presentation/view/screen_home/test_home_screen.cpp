// The home screen controller: what it starts with, the saved-places row with its add items, the
// newest recent places, where a destination tap leads with and without the current location,
// the host's create-order request, the pending order, the saved-place screens it opens, and the
// ongoing-order dialog that closes the module.

#include "config/routes/add_location_arguments.h"
#include "config/routes/route_names.h"
#include "domain/entities/booking_params.h"
#include "presentation/view/screen_home/home_screen_rig.h"
#include "presentation/widget/primary_dialog.h"
#include "support/json_text.h"

#include <QTest>

using namespace corvela;

namespace {

// Takes latitude first but stores the pair as longitude, latitude, the order a saved place's
// geometry keeps. A call with 10.77, 106.70 therefore holds {106.70, 10.77}; swapping the two here
// would move the destinations checked in the saved-place taps.
SavePlace place(const QString &name, const QString &address, double lat, double lng)
{
    return SavePlace{address, Geometry{QStringLiteral("Point"), {lng, lat}}, name};
}

// The address is the name with ", District 1" added, so the two always differ and a test can tell
// which one a screen used. The time counts back from a fixed noon: 50 minutes ago is 11:10, and a
// larger number means an older stop. Left out, it is noon itself.
RouteStop stop(const QString &name, double lat, double lng, int minutesAgo = 0)
{
    RouteStop s(name + QStringLiteral(", District 1"), lat, lng, name);
    s.dateTime = QDateTime(QDate(2026, 12, 1), QTime(12, 0)).addSecs(-60 * minutesAgo);
    return s;
}

// In the destination taps this one is the current location, so it is expected as the first stop of
// a route, while the market is the place tapped and is expected as the second.
const RouteStop here = stop(QStringLiteral("65 Le Loi"), 10.7736, 106.7018);
const RouteStop market = stop(QStringLiteral("Ben Thanh Market"), 10.7721, 106.6983);

// Reads one role of each row, top to bottom, as text, so that a whole row of the screen can be
// compared in one step. Roles are looked up by the name QML uses. Booleans come out as "true" and
// "false", which is why the expected add flags are strings.
template<typename Model> QStringList column(const Model &model, const QByteArray &role)
{
    QStringList out;
    // A reverse lookup from name to number. A name the model lacks gives 0, which is
    // Qt::DisplayRole, so a renamed role shows up as wrong values in the comparison and not as an
    // error here.
    const int r = model.roleNames().key(role);
    for (int row = 0; row < model.rowCount(); ++row)
        out.append(model.data(model.index(row), r).toString());
    return out;
}

using Opened = test::HomeScreenRig;

} // namespace

// Every test body builds its own rig, so no answers or routes carry over from one data row to the
// next. What the fakes are to answer at the start is set before open(), because the home asks for
// it while opening.
class HomeScreenTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void startsLoadsAndReportsTheScreen()
    {
        Opened s;
        s.open();
        // One ask for each source: a second would mean that opening the screen loads twice.
        QCOMPARE(s.savePlaces->asks, 1);
        QCOMPARE(s.localStops->asks, 1);
        QCOMPARE(s.pending->asks, 1);
        QCOMPARE(s.onGoing->asks, 1);
        QCOMPARE(s.location->asks, 1);
        QCOMPARE(s.rig.trackedActions(), QStringList({"Screen_Tindro_Home"}));
        // The home is the second "/": one route already lies below it. The other tests rely on
        // this, as a single further screen makes three names.
        QCOMPARE(s.rig.names(), QStringList({"/", "/"}));

        // Only a return from the background looks the location up again.
        s.screen->applicationStateChanged(Qt::ApplicationActive);
        // Becoming active with no suspension before it must not count as a return, so the number
        // of asks stays at one.
        QCOMPARE(s.location->asks, 1);
        s.screen->applicationStateChanged(Qt::ApplicationSuspended);
        s.screen->applicationStateChanged(Qt::ApplicationActive);
        QCOMPARE(s.location->asks, 2);
    }

    // Without a record store the home says so once, as an error toast, and loads the rest.
    void storeThatCannotBeKeptIsSaidOnce_data()
    {
        QTest::addColumn<bool>("storeKept");
        QTest::newRow("store open") << true;
        QTest::newRow("no store") << false;
    }
    void storeThatCannotBeKeptIsSaidOnce()
    {
        QFETCH(bool, storeKept);
        Opened s;
        // Has to be set before open(), where the flag is handed to the screen's constructor.
        s.storeKept = storeKept;
        s.open();
        QCOMPARE(s.savePlaces->asks, 1);
        // Adds the toast on show to those waiting behind it. Saying the same thing twice would
        // give 1 + 1 = 2 here, which looking at the current toast alone would miss.
        const int toasts = (s.rig.toasts().current() ? 1 : 0) + s.rig.toasts().pending();
        QCOMPARE(toasts, storeKept ? 0 : 1);
        if (!storeKept)
            QCOMPARE(s.rig.toasts().current()->message,
                     QStringLiteral("Recent places and the ride you price can't be kept on this phone"));
    }

    // The columns are parallel: entry n of captions, icons and adds describes item n of the row.
    // An add item is part of the same row as the places, so it has a caption and an icon too.
    void savedPlacesRow_data()
    {
        QTest::addColumn<QList<SavePlace>>("saved");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("icons");
        QTest::addColumn<QStringList>("adds");
        const QString home = QStringLiteral("res/image/ic_saved_place_home.png");
        const QString work = QStringLiteral("res/image/ic_saved_place_work.png");
        const QString other = QStringLiteral("res/image/ic_saved_place_other.png");
        // With nothing saved there is no "New" item; the two proposed names stand in its place.
        QTest::newRow("none: home and work") << QList<SavePlace>() << QStringList({"Home", "Work"})
                                             << QStringList({home, work}) << QStringList({"true", "true"});
        // One saved place is enough to drop both proposals, even when it is neither home nor work.
        QTest::newRow("one: the place, then new")
            << QList<SavePlace>({place("Gym", "8 Nguyen Hue", 10.77, 106.70)}) << QStringList({"Gym", "New"})
            << QStringList({other, other}) << QStringList({"false", "true"});
        // The match is on the exact name: "Work" gets the work icon, while "work" falls back to
        // the general one. The saved order is kept, so Work stays ahead of Home.
        QTest::newRow("icons by translated name")
            << QList<SavePlace>({place("Work", "3 Pasteur", 10.77, 106.70),
                                 place("Home", "12 Ly Tu Trong", 10.78, 106.7),
                                 place("work", "lower case", 10.78, 106.7)})
            << QStringList({"Work", "Home", "work", "New"}) << QStringList({work, home, other, other})
            << QStringList({"false", "false", "false", "true"});
    }

    void savedPlacesRow()
    {
        QFETCH(QList<SavePlace>, saved);
        QFETCH(QStringList, captions);
        QFETCH(QStringList, icons);
        QFETCH(QStringList, adds);
        Opened s;
        s.savePlaces->succeed(saved);
        s.open();
        QCOMPARE(column(*s.screen->savedPlaces(), "caption"), captions);
        QCOMPARE(column(*s.screen->savedPlaces(), "icon"), icons);
        QCOMPARE(column(*s.screen->savedPlaces(), "isAdd"), adds);
    }

    // Follows the row through two adds. Items are chosen by position, and the same position 1
    // means "Work" at first and "New" once a place is saved.
    void addItemsOpenTheAddScreenAndAppendWithoutReload()
    {
        Opened s;
        s.savePlaces->succeed({});
        s.open();
        s.screen->selectSavedItem(1); // "Work"
        QCOMPARE(s.rig.names(), QStringList({"/", "/", "/add-save-place"}));
        QCOMPARE(s.top().argument(), QVariant(QStringLiteral("Work")));
        // Finishing the add screen with a place gives that place back to the home. The row becomes
        // Work and New: the Home proposal goes as well, since the list is no longer empty.
        s.rig.finishTop(QVariant::fromValue(place("Work", "3 Pasteur", 10.77, 106.70)));
        QCOMPARE(column(*s.screen->savedPlaces(), "caption"), QStringList({"Work", "New"}));

        s.screen->selectSavedItem(1); // "New": no proposed name
        QVERIFY(s.top().argument().isNull());
        s.rig.finishTop(); // back without a place
        QCOMPARE(column(*s.screen->savedPlaces(), "caption"), QStringList({"Work", "New"}));
        // Still the one ask from opening, so the new place was put into the row from the returned
        // value and not by loading the list again.
        QCOMPARE(s.savePlaces->asks, 1);
    }

    void onlyTheThreeNewestRecentPlaces()
    {
        Opened s;
        // The minutes are out of order on purpose of the check: 50, 10, 40, 5, 20. Sorted by time
        // the newest are D (5), B (10) and E (20), so neither the given order nor its first three
        // entries would pass.
        s.localStops->succeed({stop("A", 10.1, 106.1, 50), stop("B", 10.2, 106.2, 10), stop("C", 10.3, 106.3, 40),
                               stop("D", 10.4, 106.4, 5), stop("E", 10.5, 106.5, 20)});
        s.open();
        QCOMPARE(column(*s.screen->recentPlaces(), "name"), QStringList({"D", "B", "E"}));
    }

    // The screen opened depends on how much of the route is known. With a current location and a
    // tapped place both ends are there and confirmation opens; when either is lacking, route
    // editing does. The box names no place, so it leads to editing even when the location is
    // known.
    void destinationTaps_data()
    {
        QTest::addColumn<bool>("located");
        QTest::addColumn<QString>("tap"); // "recent", "saved" or "box"
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("type");
        QTest::newRow("recent, location unknown") << false << "recent"
                                                  << "/add-location"
                                                  << "recommend";
        QTest::newRow("recent, location known") << true << "recent"
                                                << "/confirm-destination"
                                                << "recommend";
        QTest::newRow("saved, location known") << true << "saved"
                                               << "/confirm-destination"
                                               << "saved_place";
        QTest::newRow("box, location known") << true << "box"
                                             << "/add-location"
                                             << "manual_input";
    }

    void destinationTaps()
    {
        QFETCH(bool, located);
        QFETCH(QString, tap);
        QFETCH(QString, opened);
        QFETCH(QString, type);
        Opened s;
        // Without this the fake keeps its initial answer, which the first row relies on as an
        // unknown location.
        if (located)
            s.location->answer = here;
        s.localStops->succeed({market});
        // Saved coordinates are [lng, lat]; the stop made of them has no name.
        s.savePlaces->succeed({place("Market", market.address, market.lat, market.lng)});
        s.open();
        if (tap == "recent")
            s.screen->selectRecentPlace(0);
        else if (tap == "saved")
            s.screen->selectSavedItem(0);
        else
            s.screen->selectDestination();

        QCOMPARE(s.rig.names().last(), opened);
        // The last tracked event is the one the tap sent, as opening the screen tracks an action
        // of its own. The text is searched for the exact pair, for example "type":"saved_place",
        // with no space after the colon.
        const auto event = s.rig.host().callsOf(QStringLiteral("trackEvent")).last().arguments.toString();
        QVERIFY2(event.contains(QStringLiteral("\"type\":\"%1\"").arg(type)), qPrintable(event));
        // What the tap should pass on: nothing for the box, the recent stop itself, or a stop
        // built from the saved address and coordinates. For a saved place the address also serves
        // as the name, so the caption "Market" is not expected anywhere.
        const std::optional<RouteStop> expected =
            tap == "box"
                ? std::nullopt
                : std::optional(tap == "saved" ? RouteStop(market.address, market.lat, market.lng, market.address)
                                               : market);
        if (opened == RouteNames::confirmDestination) {
            const auto params = s.top().argument().value<BookingParams>();
            QVERIFY(params.routeStops && params.routeStops->size() == 2);
            // The order matters: the current location is the start of the ride and the tapped
            // place its end.
            QCOMPARE(params.routeStops->at(0).address, here.address);
            QCOMPARE(params.routeStops->at(1).address, expected->address);
            QCOMPARE(params.routeStops->at(1).shortAddress, expected->shortAddress);
            QCOMPARE(params.routeStops->at(1).lat, expected->lat);
            QCOMPARE(params.routeStops->at(1).lng, expected->lng);
            // Holds for the recent place too, although the market stop was made with a name: the
            // name does not travel to confirmation.
            QVERIFY(!params.routeStops->at(1).name);
        } else {
            const auto arguments = s.top().argument().value<AddLocationArguments>();
            // Route editing gets the single destination, if there is one, and neither a list of
            // stops nor a slot to edit. It is also not asked to hand a result back.
            QCOMPARE(arguments.routeStop.has_value(), expected.has_value());
            if (expected)
                QCOMPARE(arguments.routeStop->address, expected->address);
            QVERIFY(!arguments.routeStops);
            QVERIFY(!arguments.index);
            QVERIFY(!arguments.needReturnResult);
        }
    }

    // The path from the host may hold null for a stop not chosen yet. Such slots are kept and
    // counted, so [a, null, b] opens editing with three slots and index 1, the empty one. A lone
    // stop also goes to editing but has no index, and two complete stops go straight to
    // confirmation.
    void createOrderRequest_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<int>("slots"); // stops in the opened route (empty slots included)
        QTest::addColumn<int>("index"); // -1: none
        const char *a = "{'lat':10.77,'lng':106.70,'address':'65 Le Loi, District 1'}";
        const char *b = "{'lat':10.78,'lng':106.69,'address':'Ben Thanh Market, District 1'}";
        QTest::newRow("one complete stop") << QStringLiteral("[%1]").arg(a) << "/add-location" << 1 << -1;
        QTest::newRow("complete, empty, complete")
            << QStringLiteral("[%1,null,%2]").arg(a, b) << "/add-location" << 3 << 1;
        QTest::newRow("two complete stops") << QStringLiteral("[%1,%2]").arg(a, b) << "/confirm-destination" << 2 << -1;
    }

    void createOrderRequest()
    {
        QFETCH(QString, path);
        QFETCH(QString, opened);
        QFETCH(int, slots);
        QFETCH(int, index);
        Opened s;
        const QByteArray request = "{'path':" + path.toUtf8() + "}";
        // Replaces the empty answer given in the rig's constructor, and must come before open(),
        // as the request is asked for at the start.
        s.rig.host().answer(QStringLiteral("createOrderDeeplink"), QString::fromUtf8(test::j(request.constData())));
        s.open();
        // The host's answer may be handled after open() returns, so the new route is waited for.
        QTRY_COMPARE(s.rig.names().last(), opened);
        QCOMPARE(s.rig.names().size(), 3); // opened once
        if (opened == RouteNames::confirmDestination) {
            QCOMPARE(s.top().argument().value<BookingParams>().routeStops->size(), slots);
            return;
        }
        const auto arguments = s.top().argument().value<AddLocationArguments>();
        QVERIFY(arguments.routeStops);
        QCOMPARE(arguments.routeStops->size(), slots);
        QCOMPARE(arguments.index.value_or(-1), index);
        // Each slot is dereferenced on its own because it may be empty. The short address is the
        // part before the comma of "65 Le Loi, District 1".
        QCOMPARE(arguments.routeStops->first()->shortAddress, QStringLiteral("65 Le Loi"));
        QVERIFY(!arguments.needReturnResult);
    }

    void ongoingOrderDialogClosesTheModule()
    {
        Opened s;
        // The rig's constructor has already answered with no ongoing orders; that answer is
        // dropped so that the list with one order is what the home receives.
        s.onGoing->clearAnswers();
        s.onGoing->succeed({Order{}});
        s.open();
        QTRY_COMPARE(s.rig.names().last(), QStringLiteral("dialog"));
        QCOMPARE(s.rig.names().size(), 3); // one dialog
        auto *dialog = qobject_cast<PrimaryDialog *>(s.top().screen());
        QVERIFY(dialog);
        QCOMPARE(dialog->title(), QStringLiteral("You can't book right now"));
        s.top().tapOutside(); // only its button closes it
        // Neither a tap outside nor going back may dismiss the dialog. The name and the count of
        // close requests then show that it is still open and that the module was not closed.
        QVERIFY(!s.top().backDismissible());
        QCOMPARE(s.rig.names().last(), QStringLiteral("dialog"));
        QCOMPARE(s.rig.host().closeRequests, 0);
        dialog->positiveTap();
        QTRY_COMPARE(s.rig.host().closeRequests, 1);
    }

    void pendingOrderCardResumesTheOrder()
    {
        Opened s;
        PendingOrder order;
        order.serviceName = QStringLiteral("Corvela Bike");
        order.totalPrice = 25000;
        order.currency = QStringLiteral("VND");
        order.routeStops = {here, market};
        s.pending->succeed(order);
        s.open();
        QVERIFY(s.screen->hasPendingOrder());
        // The whole amount is grouped in thousands with the currency sign in front: 25000 VND
        // reads ₫25,000.
        QCOMPARE(s.screen->pendingPrice(), QStringLiteral("₫25,000"));
        QCOMPARE(column(*s.screen->pendingStops(), "name"), QStringList({"65 Le Loi", "Ben Thanh Market"}));
        s.screen->resumePendingOrder();
        QCOMPARE(s.rig.names().last(), QStringLiteral("/confirm-destination"));
        const auto params = s.top().argument().value<BookingParams>();
        // The order travels whole, and the separate list of stops stays unset: confirmation is
        // given either a pending order or a new route, not both.
        QCOMPARE(params.pendingOrder, std::optional(order));
        QVERIFY(!params.routeStops);
    }

    // The saved list is asked for again however the list screen ends, so the count goes from 1 at
    // opening to 2. A returned stop also opens route editing on top, while an empty return leaves
    // the home showing.
    void savedPlaceListReloadsInEveryCase_data()
    {
        QTest::addColumn<QVariant>("returned");
        QTest::addColumn<QString>("then");
        QTest::newRow("a stop: on to route editing") << QVariant::fromValue(market) << "/add-location";
        QTest::newRow("back without one") << QVariant() << "/";
    }

    void savedPlaceListReloadsInEveryCase()
    {
        QFETCH(QVariant, returned);
        QFETCH(QString, then);
        Opened s;
        s.open();
        s.screen->showSavedPlaceList();
        QCOMPARE(s.rig.names().last(), QStringLiteral("/save-place-list"));
        s.rig.finishTop(returned);
        QCOMPARE(s.rig.names().last(), then);
        // The reload is waited for, whereas the route above must be right as soon as the list
        // screen has finished.
        QTRY_COMPARE(s.savePlaces->asks, 2);
    }
};

QTEST_MAIN(HomeScreenTest)
#include "test_home_screen.moc"
