// The destination confirmation controller: the stop it shows, confirm (the pickup replaced in
// place, the note into its remarks only when there is one, the analytics row, booking opened over
// the first screen only) and change (route editing over the first screen only).

#include "config/routes/add_location_arguments.h"
#include "config/routes/route_names.h"
#include "core/json/json_reader.h"
#include "presentation/view/screen_confirm_destination/confirm_destination_screen.h"
#include "presentation/view/screen_pick_address/map_picking_fixture.h"

#include <QTest>

using namespace corvela;
using namespace corvela::test;

namespace {

// Adds the destination confirmation screen to the shared map picking fixture, which supplies the
// rig, the fake address lookup and the cubit.
struct Confirming : MapPicking
{
    ConfirmDestinationScreen *screen = nullptr;

    // Opened over "/" and route editing, as the route editor opens it.
    ConfirmDestinationScreen *open(const BookingParams &params)
    {
        // Route editing is opened first so that there is a route between "/" and this screen.
        // Without it the tests could not tell whether confirm and change remove what lies over the
        // first screen.
        rig.navigator().open(RouteNames::addLocation);
        screen = rig.open<ConfirmDestinationScreen>(
            RouteNames::confirmDestination,
            [&](const ScreenContext &context, Route &route) {
                // The parameters reach the screen through its constructor and are also the route's
                // argument.
                return std::make_unique<ConfirmDestinationScreen>(context, cubit(route), params);
            },
            QVariant::fromValue(params));
        show(screen);
        return screen;
    }

    // Moves the pin 40 m north, where the lookup finds `place`.
    void movePinTo(const Feature &place)
    {
        // The answer is prepared before the camera moves, since the move is what starts the
        // lookup.
        geo->succeed(place);
        screen->cameraMoving();
        screen->cameraMoved(CameraPosition{LatLng{northBy(kLat, kLng, 40), kLng}, 18});
        // Waits for the lookup's answer to be shown. `place` needs a short address other than the
        // current one; with the same one the wait would end at once and prove nothing.
        QTRY_COMPARE(screen->shortAddress(), place.mapToRouteStop().shortAddress);
    }

    // Reads the argument of the top route, so it means the booking route only after confirm().
    // Before that it gives back the parameters this screen was opened with.
    BookingParams bookingParams() { return rig.navigator().top()->argument().value<BookingParams>(); }

    // The host receives the event as JSON text; the tests look at its "data" object. At least one
    // event must have been tracked, because last() needs a non-empty list.
    Json lastEventData()
    {
        const auto calls = rig.host().callsOf(QStringLiteral("trackEvent"));
        return parseJson(calls.last().arguments.toString().toUtf8()).at("data");
    }
};

// The only stop given remarks here, so a test can tell remarks that were kept from remarks that
// were replaced.
const RouteStop pickup = [] {
    RouteStop stop = stopAt(QStringLiteral("65 Le Loi"), kLat, kLng);
    stop.remarks = QStringLiteral("blue gate");
    return stop;
}();
const RouteStop dropOff = stopAt(QStringLiteral("Ben Thanh Market"), 10.7725, 106.6980);
const RouteStop secondDropOff = stopAt(QStringLiteral("Saigon Opera House"), 10.7767, 106.7031);
// Lies 42 m north while movePinTo() puts the pin at 40 m. The 2 m between them let a test see
// whether the confirmed stop has the coordinates of the found place or those of the pin.
const Feature movedPlace = featureAt(QStringLiteral("63 Le Loi"), northBy(kLat, kLng, 42), kLng);

// at() does not pass over a missing key, so an absent field is never mistaken for an empty text.
QString text(const Json &data, const char *key)
{
    return QString::fromStdString(data.at(key).get<std::string>());
}

// Leaves the pending order unset; a test that needs both sets it afterwards.
BookingParams route(QList<RouteStop> stops)
{
    BookingParams params;
    params.routeStops = std::move(stops);
    return params;
}

} // namespace

class ConfirmDestinationScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Covers the choice of stop in three cases: a route with stops wins over the pending order, a
    // route list that is present but empty falls back to the pending order, and with neither there
    // is no stop.
    void showsTheFirstStopOfTheRouteElseOfThePendingOrder()
    {
        PendingOrder pending;
        pending.routeStops = {dropOff, secondDropOff};
        BookingParams both = route({pickup, dropOff});
        both.pendingOrder = pending;
        BookingParams onlyPending;
        onlyPending.routeStops = QList<RouteStop>{};
        onlyPending.pendingOrder = pending;
        QCOMPARE(ConfirmDestinationScreen::shownStop(both), std::optional(pickup));
        QCOMPARE(ConfirmDestinationScreen::shownStop(onlyPending), std::optional(dropOff));
        QCOMPARE(ConfirmDestinationScreen::shownStop(BookingParams{}), std::nullopt);

        Confirming c;
        c.open(route({pickup, dropOff}));
        // The stop already carries its address, so opening the screen asks for no lookup.
        QVERIFY(c.geo->asks.isEmpty());
        QCOMPARE(c.screen->shortAddress(), pickup.shortAddress);
        QVERIFY(c.screen->isPickup() && c.screen->showNote() && c.screen->showChangeButton());
        QCOMPARE(c.screen->title(), QStringLiteral("Confirm pickup"));
    }

    // Only this screen's route goes; route editing stays on top of the first screen.
    void withoutStopsItCloses()
    {
        Confirming c;
        c.open(BookingParams{});
        QCOMPARE(c.rig.names(), QStringList({"/", "/add-location"}));
    }

    void confirmReplacesOnlyThePickupAndOpensBookingOverTheFirstScreen()
    {
        Confirming c;
        c.open(route({pickup, dropOff, secondDropOff}));
        c.movePinTo(movedPlace);
        // The blanks around the note are there to be trimmed, both in the remarks and in the event
        // below.
        c.screen->confirm(QStringLiteral("  wait at the pharmacy  "));

        // Both route editing and this screen are gone, so going back from booking leads to the
        // first screen.
        QCOMPARE(c.rig.names(), QStringList({"/", "/booking"}));
        const BookingParams params = c.bookingParams();
        // What the found place turns into as a stop. The confirmed pickup must have its short
        // address and latitude, 42 m north and not the pin's 40 m.
        RouteStop expected = movedPlace.mapToRouteStop();
        QCOMPARE(params.routeStops->size(), 3);
        QCOMPARE(params.routeStops->at(0).shortAddress, QStringLiteral("63 Le Loi"));
        QCOMPARE(params.routeStops->at(0).lat, expected.lat);
        QCOMPARE(params.routeStops->at(0).remarks, std::optional(QStringLiteral("wait at the pharmacy")));
        // The other stops come through unchanged and in the same order.
        QCOMPARE(params.routeStops->mid(1), QList<RouteStop>({dropOff, secondDropOff}));

        QCOMPARE(c.rig.trackedActions(), QStringList({"Tindro_Location_confirm_pickup"}));
        const Json data = c.lastEventData();
        QCOMPARE(text(data, "note_location"), QStringLiteral("wait at the pharmacy"));
        QCOMPARE(text(data, "pickup_address"), expected.address);
        QCOMPARE(data.at("pickup_lat").get<double>(), expected.lat);
    }

    // A note of blanks counts as no note: "   " leaves "blue gate" in place, while " gate 2 " is
    // stored as "gate 2".
    void noteGoesIntoTheRemarksOnlyWhenThereIsOne_data()
    {
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("remarks");
        QTest::newRow("blank note keeps the remarks") << "   "
                                                      << "blue gate";
        QTest::newRow("a note replaces them") << " gate 2 "
                                              << "gate 2";
    }
    void noteGoesIntoTheRemarksOnlyWhenThereIsOne()
    {
        QFETCH(QString, note);
        QFETCH(QString, remarks);
        Confirming c;
        c.open(route({pickup, dropOff}));
        c.screen->confirm(note);
        const RouteStop confirmed = c.bookingParams().routeStops->first();
        QCOMPARE(confirmed.remarks, std::optional(remarks));
        // The pin was not moved, so the stop keeps its own address and only the remarks may
        // differ.
        QCOMPARE(confirmed.shortAddress, pickup.shortAddress);
        // The event carries the trimmed note itself, so it is empty for the blank row even though
        // the stop keeps its old remarks.
        QCOMPARE(text(c.lastEventData(), "note_location"), note.trimmed());
    }

    // The order that came in stays the place where the stops live: the route list is still unset
    // after confirm, and the new pickup is written into the pending order's first stop.
    void aPendingOrderAloneGetsTheConfirmedPickup()
    {
        PendingOrder pending;
        pending.routeStops = {pickup, dropOff};
        BookingParams params;
        params.pendingOrder = pending;
        Confirming c;
        c.open(params);
        c.movePinTo(movedPlace);
        c.screen->confirm(QString());

        const BookingParams booked = c.bookingParams();
        QVERIFY(!booked.routeStops);
        QCOMPARE(booked.pendingOrder->routeStops.size(), 2);
        QCOMPARE(booked.pendingOrder->routeStops.at(0).shortAddress, QStringLiteral("63 Le Loi"));
        QCOMPARE(booked.pendingOrder->routeStops.at(1), dropOff);
    }

    // The route names are the same as before the screen was opened, so it is the argument that
    // shows route editing was opened anew: it holds the three stops, with the pickup's index 0
    // selected.
    void changeReturnsToRouteEditingWithTheWholeRoute()
    {
        Confirming c;
        c.open(route({pickup, dropOff, secondDropOff}));
        c.screen->change();

        QCOMPARE(c.rig.names(), QStringList({"/", "/add-location"}));
        const auto arguments = c.rig.navigator().top()->argument().value<AddLocationArguments>();
        // The argument's list holds optional stops, so the expected list needs the same element
        // type to be comparable.
        const QList<std::optional<RouteStop>> stops{pickup, dropOff, secondDropOff};
        QCOMPARE(arguments.routeStops, std::optional(stops));
        QCOMPARE(arguments.index, std::optional(0));
        // Route editing now stands directly over the first screen, with no screen below it waiting
        // for an answer.
        QVERIFY(!arguments.needReturnResult);
        QVERIFY(c.rig.trackedActions().isEmpty());
    }
};

QTEST_MAIN(ConfirmDestinationScreenTest)
#include "test_confirm_destination_screen.moc"
