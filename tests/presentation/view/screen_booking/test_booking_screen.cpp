// The booking screen's controller and its panel over a booking state holder on stand-in use
// cases: the start, the map drawing, the top controls, the reactions to states, the panel's
// texts and the flows of its cells.

#include "config/routes/add_location_arguments.h"
#include "config/routes/input_code_arguments.h"
#include "config/routes/route_names.h"
#include "core/async/detached.h"
#include "core/json/json_reader.h"
#include "presentation/blocs/booking/booking_rig.h"
#include "presentation/view/screen_booking/booking_screen.h"
#include "presentation/widget/map/map_view.h"
#include "presentation/widget/map/map_widget_state.h"
#include "presentation/widget/primary_dialog.h"
#include "support/screen_rig.h"

#include <QTest>

using namespace corvela;
using namespace corvela::test;
using namespace std::chrono_literals;

namespace {

// Three points of a route line (the encoding's own worked example).
const QString kPolyline = QStringLiteral("_p~iF~ps|U_ulLnnqC_mqNvxq`@");

// A booking screen with its fakes, opened on demand and not in the constructor, so that a test can
// first replace the answers the start will use. The usual order is to change `fakes`, call
// openWith() or open(), then showMap() if markers or the route line matter. `fakes` is declared
// before `rig` and so outlives the screens the rig holds.
struct Opened
{
    BookingRig fakes;
    ScreenRig rig;
    // The same holder the screen listens to. Tests call it directly to bring about a state without
    // going through the view.
    std::shared_ptr<BookingCubit> cubit;
    // Null until open() has run. panel() and showMap() dereference it unchecked, so neither may be
    // called earlier.
    BookingScreen *screen = nullptr;
    // The map widget's side, showing the screen's map content once asked to.
    MapWidgetState shownMap;
    MapView mapView;

    explicit Opened(Language language = Language::en)
        : rig(language)
    {
        // The map view is in no window here, so nothing else would give it a size.
        mapView.setSize(QSizeF(390, 600));
    }

    // Returns without waiting for the start to finish, which suits tests of the states in between
    // and of starts that never get an arrival time. The parameters go both to the screen and to
    // the route as its argument.
    BookingScreen *open(const BookingParams &params)
    {
        screen = rig.open<BookingScreen>(
            RouteNames::booking,
            [&](const ScreenContext &context, Route &route) {
                // Added to the route before the screen is built, so screen, route and test share
                // one holder.
                cubit = route.addStateHolder(std::make_shared<BookingCubit>(fakes.dependencies()));
                return std::make_unique<BookingScreen>(context, cubit, params);
            },
            QVariant::fromValue(params));
        return screen;
    }

    // Opened with `stops`, the whole start done (service, payment, estimate, arrival time).
    BookingScreen *openWith(const SharedRouteStops &stops)
    {
        BookingParams params;
        params.routeStops = *stops;
        open(params);
        // The arrival time is the sign that the start is done. order() is tested first because it
        // is null until there is an order info. After two seconds this gives up and returns null,
        // so callers wrap openWith() in QVERIFY.
        if (!QTest::qWaitFor([this] { return order() && order()->eta; }, 2000))
            return nullptr;
        return screen;
    }

    // Puts the screen's map content on the map view, then runs the event loop briefly so the
    // markers can be worked out. Needs an opened screen.
    void showMap()
    {
        shownMap.setContent(screen->map());
        shownMap.setMapView(&mapView);
        QTest::qWait(10);
    }

    // Null before open() and as long as the cubit has no order info. The pointer is borrowed, so
    // call this again after a change and don't keep the result.
    OrderInfo *order() const { return cubit ? cubit->orderInfo().get() : nullptr; }
    BookingPanel &panel() const { return *screen->panel(); }

    // The toasts on screen and waiting, as their texts.
    int toastCount() { return (rig.toasts().current() ? 1 : 0) + rig.toasts().pending(); }
};

// Starts from the rig's plain fee and sets what the panel and the map read: the subtotal that may
// be struck out, the distance that decides on the animation, and the line itself, by default three
// points.
EstimatedFee feeWith(double total, qint64 subtotal, std::optional<double> distance, QString polylines = kPolyline)
{
    EstimatedFee f = fee(total);
    f.subtotalPrice = subtotal;
    f.distance = distance;
    f.polylines = std::move(polylines);
    return f;
}

// The id doubles as the name, so a request made with "Pet" reads "Pet" in the tooltip. Its service
// id must match the service made by bikeWith().
SpecialRequest request(const QString &id, std::optional<double> price)
{
    SpecialRequest r;
    r.id = id;
    r.name = id;
    r.type = QStringLiteral("BOOLEAN");
    r.serviceId = QStringLiteral("bike");
    r.price = price;
    return r;
}

// Keeps the id "bike", so the estimates queued for "bike" still belong to it. The currency is set
// so that request prices can be written as amounts, such as ₫10,000.
ServiceProvider bikeWith(const QList<SpecialRequest> &requests)
{
    ServiceProvider s = service(QStringLiteral("bike"));
    s.requests = requests;
    s.currency = QStringLiteral("VND");
    return s;
}

// The JSON of the latest call of `method`. At least one such call must have been made, since
// last() on an empty list is not allowed.
Json lastArgument(const FakeHost &host, const QString &method)
{
    return Json::parse(host.callsOf(method).last().arguments.toString().toStdString());
}

} // namespace

class BookingScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void invalidParametersCloseAtOnceAndReportNothing()
    {
        Opened s;
        BookingParams params;
        // One stop and no order id: neither a route to book nor an order to load.
        params.routeStops = QList<RouteStop>{stop(QStringLiteral("A"), 10.77, 106.70)};
        s.open(params);
        QTRY_VERIFY(s.rig.result());
        QCOMPARE(s.rig.names(), QStringList({"/"}));
        QVERIFY(s.rig.trackedActions().isEmpty());
        // The check for an ongoing order belongs to the start, which must not run for parameters
        // that are turned down.
        QCOMPARE(s.fakes.getOnGoing->asks, 0);
    }

    void startBooksTheVeryListTheMarkersShow()
    {
        Opened s;
        QVERIFY(!s.screen);
        QVERIFY(s.openWith(route(2)));
        QVERIFY(s.screen->hasBooking());
        QCOMPARE(s.rig.trackedActions(), QStringList({"Screen_Tindro_PlaceOrder"}));
        // This fake keeps a plain count in `asks`, not a list of parameters as the others do.
        QCOMPARE(s.fakes.getOnGoing->asks, 1);
        // One list object for the screen and the order info.
        QCOMPARE(s.screen->routeStops().get(), s.order()->path.get());
        QCOMPARE(s.screen->stops()->count(), 2);

        s.showMap();
        QStringList ids;
        for (const MapMarker &marker : s.screen->map()->markers())
            ids.append(marker.id);
        // The first stop is the pickup and the drop-offs count from 1, so the second stop is
        // drop_off_1 and a third would be drop_off_2.
        QCOMPARE(ids, QStringList({"pickup", "drop_off_1"}));
        QCOMPARE(s.screen->mapDelayMilliseconds(), 1000);
    }

    void aStopWithAChosenEntranceIsMarkedAtTheEntrance()
    {
        // The order goes to the entrance, so the marker and the route line's end must be there
        // too, not at the middle of the place.
        Opened s;
        // The const covers the pointer, not the list, so the second stop can still be changed
        // before opening. Of its two entrances, North Gate carries the closing true that marks it
        // as chosen.
        const SharedRouteStops stops = route(2);
        (*stops)[1].entrances =
            QList<Entrance>{{QStringLiteral("South Gate"), QStringLiteral("S"), {10.7601, 106.6610}},
                            {QStringLiteral("North Gate"), QStringLiteral("N"), {10.7650, 106.6590}, true}};
        QVERIFY(s.openWith(stops));
        s.showMap();
        const QList<MapMarker> markers = s.screen->map()->markers();
        QCOMPARE(markers.size(), 2);
        // The pickup has no entrances and keeps its own position.
        QCOMPARE(markers[0].position, (LatLng{10.7769, 106.7009}));
        // The chosen gate is listed second on purpose: a marker that simply took the first
        // entrance would land on 10.7601, 106.6610 and fail here.
        QCOMPARE(markers[1].position, (LatLng{10.7650, 106.6590}));
    }

    void orderIdShowsNothingUntilTheDetailArrives()
    {
        Opened s;
        OrderDetail detail;
        detail.paymentMethod = QStringLiteral("wallet");
        detail.path = *route(3);
        // The 50 ms delay leaves room for the look at 20 ms, when the screen is open but has
        // nothing to show yet.
        s.fakes.getOrderDetail->succeed(detail, 50ms);
        BookingParams params;
        params.orderId = QStringLiteral("order-9");
        s.open(params);
        QTest::qWait(20);
        QVERIFY(!s.screen->hasBooking());
        QVERIFY(!s.order());

        QTRY_VERIFY(s.order() && s.order()->estimatedFee);
        QVERIFY(s.screen->hasBooking());
        QCOMPARE(s.fakes.getOrderDetail->asks, QList<QString>({"order-9"}));
        // The stops come from the order's detail; the parameters held the order id and no route.
        QCOMPARE(stopNames(s.order()->stops()), QStringList({"A", "B", "C"}));
        // The order's payment method is chosen, whatever the letter case.
        QCOMPARE(s.order()->paymentMethod->code, QStringLiteral("WALLET"));
    }

    void passengerPill_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("shown");
        // "Nguyen Van A" is 12 characters with its two spaces, the longest name shown whole.
        // "Nguyen Van An" has 13, so its first 12 are kept and "..." is added.
        QTest::newRow("12 characters whole") << "Nguyen Van A"
                                             << "For Nguyen Van A";
        QTest::newRow("13 characters cut") << "Nguyen Van An"
                                           << "For Nguyen Van A...";
        QTest::newRow("short") << "Lan"
                               << "For Lan";
    }

    void passengerPill()
    {
        QFETCH(QString, name);
        QFETCH(QString, shown);
        Opened s;
        QVERIFY(s.openWith(route(2)));
        QCOMPARE(s.screen->passengerText(), QStringLiteral("Book for someone else"));
        QVERIFY(s.panel().showZentap());

        // Set on the cubit directly. Screen and panel show the new passenger at once, so nothing
        // is awaited.
        s.cubit->updateForOtherBookingInfo(ForOtherBookingInfo(name, QStringLiteral("0909")));
        QCOMPARE(s.screen->passengerText(), shown);
        QVERIFY(s.screen->hasPassenger());
        // Zentap makes way for Book while someone else rides.
        QVERIFY(!s.panel().showZentap());
    }

    void passengerComesFromItsScreenAndLeavesThroughTheDialog()
    {
        Opened s;
        QVERIFY(s.openWith(route(2)));
        // Counted after the start, so the comparison at the end covers just the changes of
        // passenger.
        const int estimates = s.fakes.estimate->asks.size();

        s.screen->tapPassenger();
        QCOMPARE(s.rig.names(), QStringList({"/", "/booking", "/for-other-booking"}));
        // There is no passenger yet, so the form opens without one to fill in.
        QVERIFY(!s.rig.navigator().top()->argument().isValid());
        s.rig.finishTop(QVariant::fromValue(ForOtherBookingInfo(QStringLiteral("Lan"), QStringLiteral("0909"))));
        QCOMPARE(s.order()->forOtherBooking->name, QStringLiteral("Lan"));

        // Keeping her changes nothing; removing her clears the passenger. Both are reported.
        s.screen->removePassenger();
        QCOMPARE(s.rig.names().last(), QStringLiteral("dialog"));
        // The dialog is a route of its own, so its controller is found as the screen of the top
        // route.
        auto *dialog = qobject_cast<PrimaryDialog *>(s.rig.navigator().top()->screen());
        QCOMPARE(dialog->title(), QStringLiteral("Remove the passenger?"));
        dialog->negativeTap();
        // Only the dialog closes; the root and the booking screen remain.
        QTRY_COMPARE(s.rig.names().size(), 2);
        QVERIFY(s.order()->forOtherBooking);

        s.screen->removePassenger();
        // The first dialog is gone, so the second has to be looked up anew; the old pointer must
        // not be reused.
        qobject_cast<PrimaryDialog *>(s.rig.navigator().top()->screen())->positiveTap();
        QTRY_VERIFY(!s.order()->forOtherBooking);

        // mid(1) skips the screen view that was tracked when booking opened.
        QCOMPARE(s.rig.trackedActions().mid(1),
                 QStringList({"Tindro_PlaceOrder_bookfor", "Tindro_PlaceOrder_bookfor_cancel",
                              "Tindro_PlaceOrder_bookfor_cancel"}));
        const auto events = s.rig.host().callsOf(QStringLiteral("trackEvent"));
        // Event 0 is the screen view and event 1 the opening of the form, so the two answers to
        // the dialog are events 2 and 3.
        const Json kept = Json::parse(events[2].arguments.toString().toStdString());
        const Json removed = Json::parse(events[3].arguments.toString().toStdString());
        QVERIFY(kept["data"]["action_status"] == Json("back"));
        QVERIFY(removed["data"]["action_status"] == Json("confirm"));
        // The report still carries her name although she is being removed, so the name must be
        // read before the passenger is cleared.
        QVERIFY(removed["data"]["bookfor_name"] == Json("Lan"));
        // The passenger never enters the estimate.
        QCOMPARE(s.fakes.estimate->asks.size(), estimates);
    }

    void stopCardOffersAddUnderThreeStopsAndSwitchAtThree()
    {
        Opened two;
        QVERIFY(two.openWith(route(2)));
        QVERIFY(two.screen->canAddStop());

        Opened three;
        QVERIFY(three.openWith(route(3)));
        // Three stops is the most a booking takes, so here the card offers the switch in place of
        // adding.
        QVERIFY(!three.screen->canAddStop());
        const int estimates = three.fakes.estimate->asks.size();
        three.screen->switchStops();
        // A new order of stops is a new trip to price, hence exactly one more estimate.
        QTRY_COMPARE(three.fakes.estimate->asks.size(), estimates + 1);
        // The two drop-offs change places and the pickup stays first: A, B, C becomes A, C, B.
        QCOMPARE(stopNames(three.screen->stops()->records()), QStringList({"A", "C", "B"}));
    }

    void addStopWithoutResultLeavesMapAndEstimate()
    {
        Opened s;
        QVERIFY(s.openWith(route(2)));
        s.showMap();
        // A copy, taken to compare against once the route editor has closed.
        const QList<MapMarker> markers = s.screen->map()->markers();
        const int estimates = s.fakes.estimate->asks.size();

        s.screen->addStop();
        QCOMPARE(s.rig.names(), QStringList({"/", "/booking", "/add-location"}));
        const auto arguments = s.rig.navigator().top()->argument().value<AddLocationArguments>();
        // Indexes count from 0, so with A at 0 and B at 1 the new stop is number 2.
        QCOMPARE(arguments.index, std::optional(2));
        QVERIFY(arguments.needReturnResult);
        // The list handed over already has a third place for the new stop, left empty for the
        // editor to fill. The booking's own list keeps its two stops.
        QCOMPARE(arguments.routeStops->size(), 3);
        QVERIFY(!arguments.routeStops->last());
        QCOMPARE(s.rig.trackedActions().last(), QStringLiteral("Tindro_PlaceOrder_add_stp"));
        // The addresses are sent as one string in brackets, joined by commas, and not as a JSON
        // array. The commas inside an address are not escaped.
        QVERIFY(lastArgument(s.rig.host(), QStringLiteral("trackEvent"))["data"]["stp_address"] ==
                Json("[A, Quan 1,B, Quan 1]"));

        // Closes the editor with no value, as when the rider goes back. The wait that follows
        // gives an unwanted redraw or estimate time to show itself.
        s.rig.finishTop();
        QTest::qWait(20);
        QCOMPARE(s.screen->map()->markers(), markers);
        QCOMPARE(s.fakes.estimate->asks.size(), estimates);
        QCOMPARE(s.screen->stops()->count(), 2);
    }

    void editedRouteComesBackToMapAndOrder()
    {
        Opened s;
        QVERIFY(s.openWith(route(2)));
        s.showMap();
        s.screen->editStop(1);
        // The index is that of the tapped stop, here the first drop-off.
        QCOMPARE(s.rig.navigator().top()->argument().value<AddLocationArguments>().index, std::optional(1));

        s.rig.finishTop(QVariant::fromValue(*route(3)));
        QTRY_COMPARE(s.screen->map()->markers().size(), 3);
        QCOMPARE(s.screen->map()->markers().last().id, QStringLiteral("drop_off_2"));
        // The edited route arrives as a new list, and screen and order must both move to it. If
        // one kept the old list, the markers and the order could drift apart.
        QCOMPARE(s.screen->routeStops().get(), s.order()->path.get());
        QCOMPARE(s.order()->stops().size(), 3);
    }

    void backReturnsToRouteEditingWithoutAwaitingIt()
    {
        Opened s;
        QVERIFY(s.openWith(route(2)));
        s.screen->back();
        // "/booking" is gone from the stack: the editor takes its place and doesn't lie over it.
        QTRY_COMPARE(s.rig.names(), QStringList({"/", "/add-location"}));
        const auto arguments = s.rig.navigator().top()->argument().value<AddLocationArguments>();
        QCOMPARE(arguments.index, std::optional(0));
        // With the booking screen closed nobody is left to receive a result, so none is asked for.
        QVERIFY(!arguments.needReturnResult);
        QCOMPARE(arguments.routeStops->size(), 2);
        QCOMPARE(s.rig.trackedActions().last(), QStringLiteral("Tindro_PlaceOrder_back_btn"));
    }

    void routeLineAnimatesOnlyBeyondOneMetre_data()
    {
        QTest::addColumn<std::optional<double>>("distance");
        QTest::addColumn<bool>("animated");
        // The limit itself doesn't count: 1.0 is still, 1.5 animates. Without a distance the line
        // is drawn but not animated.
        QTest::newRow("exactly 1") << std::optional<double>(1.0) << false;
        QTest::newRow("1.5") << std::optional<double>(1.5) << true;
        QTest::newRow("none") << std::optional<double>() << false;
    }

    void routeLineAnimatesOnlyBeyondOneMetre()
    {
        QFETCH(std::optional<double>, distance);
        QFETCH(bool, animated);
        Opened s;
        // Removes the rig's ready answer so the next one is used. This has to come before
        // openWith(), because the start already asks for the estimate.
        s.fakes.estimate->clearAnswers();
        s.fakes.estimate->succeed({EstimatedFeeData{QStringLiteral("bike"), feeWith(25000, 25000, distance), {}}});
        QVERIFY(s.openWith(route(2)));
        s.showMap();
        QTRY_VERIFY(s.screen->map()->polylinePoints());
        // The encoded line holds three points, whatever the distance says.
        QCOMPARE(s.screen->map()->polylinePoints()->size(), 3);
        QCOMPARE(s.screen->map()->animatePolyline(), animated);
    }

    void feeErrorClearsTheLineAndSaysWhy()
    {
        Opened s;
        s.fakes.estimate->clearAnswers();
        // A good estimate first, so that there is a line to clear later.
        s.fakes.estimate->succeed({EstimatedFeeData{QStringLiteral("bike"), feeWith(25000, 25000, 3.0), {}}});
        QVERIFY(s.openWith(route(2)));
        s.showMap();
        QTRY_VERIFY(s.screen->map()->polylinePoints());

        s.fakes.estimate->clearAnswers();
        s.fakes.estimate->succeed(
            {EstimatedFeeData{QStringLiteral("bike"), std::nullopt, HttpError{QStringLiteral("Busy"), std::nullopt}}});
        // Applying an empty list of requests is used here to make the cubit ask for the estimate
        // again, this time with the error as its answer.
        s.cubit->applyRequest({});
        QTRY_VERIFY(!s.screen->map()->polylinePoints());
        QCOMPARE(s.rig.toasts().current()->message, QStringLiteral("Busy"));
        // The server's own words go to the toast, while the panel shows a fixed text. Without a
        // fare there is nothing to book at, so Book is off.
        QCOMPARE(s.panel().feeText(), QStringLiteral("Fare unavailable"));
        QVERIFY(s.panel().feeIsError());
        QVERIFY(!s.panel().bookEnabled());
    }

    void rejectedPromoIsToldOnceWhileShown()
    {
        Opened s;
        // Set before opening, so the code is part of the booking from its first estimate.
        s.fakes.config->promoCode = QStringLiteral("late50");
        s.fakes.estimate->clearAnswers();
        s.fakes.estimate->succeed(
            {EstimatedFeeData{QStringLiteral("bike"), fee(25000, QStringLiteral("expired")), std::nullopt}});
        QVERIFY(s.openWith(route(2)));
        // Told on every booking state, but not queued again while it is shown.
        QCOMPARE(s.toastCount(), 1);
        QCOMPARE(s.rig.toasts().current()->message, QStringLiteral("This promo code can't be used for this trip"));
        // There was no passenger to begin with, so this call serves to bring out another booking
        // state, which would tell the rejection again if the toast on screen were not taken into
        // account.
        s.cubit->updateForOtherBookingInfo(std::nullopt);
        QCOMPARE(s.toastCount(), 1);

        QVERIFY(s.panel().promoRejected());
        // The code is shown in capitals, "late50" as "LATE50".
        QCOMPARE(s.panel().promoText(), QStringLiteral("LATE50"));
        // There is a fare of 25000, yet Book stays off as long as the rejected code is on the
        // order.
        QVERIFY(!s.panel().bookEnabled());
    }

    void ongoingOrderDialogClosesTheModule()
    {
        Opened s;
        s.fakes.getOnGoing->clearAnswers();
        s.fakes.getOnGoing->succeed({Order{QStringLiteral("busy-1"), std::nullopt}});
        // Succeeds although the dialog comes up: the start carries on to the arrival time behind
        // it.
        QVERIFY(s.openWith(route(2)));
        QCOMPARE(s.rig.names().last(), QStringLiteral("dialog"));
        qobject_cast<PrimaryDialog *>(s.rig.navigator().top()->screen())->positiveTap();
        QTRY_COMPARE(s.rig.host().closeRequests, 1);
    }

    void noServiceAtPickupLeadsBackToRouteEditing()
    {
        Opened s;
        s.fakes.getServices->clearAnswers();
        s.fakes.getServices->succeed({});
        BookingParams params;
        params.routeStops = *route(2);
        // open() and not openWith(), since without a service no arrival time comes and the wait
        // would run out.
        s.open(params);
        QTRY_COMPARE(s.rig.names().last(), QStringLiteral("dialog/service-not-supported"));
        qobject_cast<PrimaryDialog *>(s.rig.navigator().top()->screen())->positiveTap();
        // The booking screen is replaced, so going back from the editor can't return to a booking
        // without a service.
        QTRY_COMPARE(s.rig.names(), QStringList({"/", "/add-location"}));
    }

    void createdOrderIsReportedThenTheModuleCloses()
    {
        Opened s;
        // Both calls get an empty answer from the host, so that anything waiting for them can go
        // on to the close request.
        s.rig.host().answer(QStringLiteral("onCreateOrderSuccess"), QVariant());
        s.rig.host().answer(QStringLiteral("trackEvent"), QVariant());
        s.fakes.createOrder->clearAnswers();
        // The 30 ms delay keeps the order pending long enough to see Book busy and to press it a
        // second time.
        s.fakes.createOrder->succeed(Order{QStringLiteral("order-1"), std::nullopt}, 30ms);
        QVERIFY(s.openWith(route(2)));
        QVERIFY(s.panel().bookEnabled());
        s.panel().book();
        // Book is busy while the order is created; pressing it again does nothing.
        QVERIFY(s.panel().bookBusy());
        // Busy doesn't switch Book off, so the second press does reach book(). It is the pending
        // order that has to stop it from creating another.
        QVERIFY(s.panel().bookEnabled());
        s.panel().book();
        QTRY_COMPARE(s.rig.host().closeRequests, 1);
        // Extra time after the close request, so that a second order or report would be caught by
        // the counts below.
        QTest::qWait(20);
        QCOMPARE(s.fakes.createOrder->asks.size(), 1);
        const auto reports = s.rig.host().callsOf(QStringLiteral("onCreateOrderSuccess"));
        QCOMPARE(reports.size(), 1);
        QVERIFY(reports.first().arguments.toString().contains(QStringLiteral("order-1")));
        // Every call of the booking came before the close request, in this order (a host may
        // destroy the module as soon as it is asked to close).
        const QList<FakeHost::Call> &calls = s.rig.host().calls;
        // The host noted how many calls it had received when asked to close. That number equals
        // the final count, so nothing was sent afterwards.
        QCOMPARE(s.rig.host().callsAtClose, int(calls.size()));
        QStringList last;
        // Writes each of the last three calls as its method, a space and, for trackEvent, the
        // action. Other methods end in the bare space, which is why "onCreateOrderSuccess " is
        // expected with one.
        for (qsizetype i = calls.size() - 3; i < calls.size(); ++i)
            last.append(
                calls[i].method + QLatin1Char(' ') +
                (calls[i].method == QLatin1String("trackEvent")
                     ? QString::fromStdString(
                           Json::parse(calls[i].arguments.toString().toStdString()).at("action").get<std::string>())
                     : QString()));
        QCOMPARE(last, (QStringList{QStringLiteral("onCreateOrderSuccess "),
                                    QStringLiteral("trackEvent Tindro_PlaceOrder_book_btn_created"),
                                    QStringLiteral("trackEvent Tindro_PlaceOrder_book_btn")}));
        // No loading indicator on this screen.
        QVERIFY(!s.rig.names().contains(QStringLiteral("dialog/loading")));
    }

    void feeSaysItIsComingThenOffersToAskAgain()
    {
        Opened s;
        s.fakes.estimate->clearAnswers();
        // The answers are used in order: the first ask fails after 40 ms and the second gets a
        // price. The delay leaves time to see the fare being fetched; openWith() would wait for
        // the end of the start and miss it.
        s.fakes.estimate->fail(std::make_shared<PlainError>(QStringLiteral("down")), 40ms);
        s.fakes.estimate->succeed({feeEntry(QStringLiteral("bike"), 25000)});
        BookingParams params;
        params.routeStops = *route(2);
        s.open(params);
        QTRY_VERIFY(s.panel().feeComing());
        QCOMPARE(s.panel().feeText(), QStringLiteral("Getting the fare…"));
        QVERIFY(!s.panel().feeIsError());
        QTRY_VERIFY(s.panel().feeIsError());
        QCOMPARE(s.panel().feeText(), QStringLiteral("Fare unavailable"));
        QVERIFY(!s.panel().bookEnabled());

        // After a failure the fee cell works as a retry, which accounts for the second ask.
        s.panel().tapFee();
        QTRY_COMPARE(s.panel().feeText(), QStringLiteral("₫25,000"));
        QVERIFY(s.panel().bookEnabled());
        QCOMPARE(s.fakes.estimate->asks.size(), 2);
        // With a price, the fee asks nothing.
        s.panel().tapFee();
        // Lets the event loop run, so an ask started by the second tap would be counted.
        QTest::qWait(10);
        QCOMPARE(s.fakes.estimate->asks.size(), 2);
    }

    void bookWaitsForThePassengerOnItsWayBack()
    {
        Opened s;
        QVERIFY(s.openWith(route(2)));
        s.screen->tapPassenger();
        QTRY_COMPARE(s.rig.names().last(), RouteNames::forOtherBooking);
        // The form closes with a passenger, and Book is pressed in the same turn.
        s.rig.navigator().pop(QVariant::fromValue(ForOtherBookingInfo(QStringLiteral("Lan"), QStringLiteral("0907"))));
        s.panel().book();
        QTRY_COMPARE(s.fakes.createOrder->asks.size(), 1);
        // In the created order the passenger's name is carried by the first stop, the pickup.
        QCOMPARE(s.fakes.createOrder->asks[0].stops().at(0).name, std::optional<QString>(QStringLiteral("Lan")));
    }

    void panelFees_data()
    {
        QTest::addColumn<qint64>("subtotal");
        QTest::addColumn<QString>("struck");
        // The total is 25000 in all rows. Only a subtotal above it is struck out: 30000 is shown,
        // while 25000 and 0 give an empty text.
        QTest::newRow("subtotal above total") << qint64(30000) << QStringLiteral("₫30,000");
        QTest::newRow("subtotal equal to total") << qint64(25000) << QString();
        QTest::newRow("subtotal of 0") << qint64(0) << QString();
    }

    void panelFees()
    {
        QFETCH(qint64, subtotal);
        QFETCH(QString, struck);
        Opened s;
        s.fakes.estimate->clearAnswers();
        s.fakes.estimate->succeed({EstimatedFeeData{QStringLiteral("bike"), feeWith(25000, subtotal, 2.0), {}}});
        QVERIFY(s.openWith(route(2)));
        QCOMPARE(s.panel().subtotalText(), struck);
        QCOMPARE(s.panel().feeText(), QStringLiteral("₫25,000"));
        QCOMPARE(s.panel().etaText(), QStringLiteral("Driver arrives in about 4.5 min"));
        // No seats known: no seats text and no dot.
        QVERIFY(s.panel().seatsText().isEmpty());
        QVERIFY(!s.panel().showDot());
        // The payment method's display name is shown in capitals.
        QCOMPARE(s.panel().paymentText(), s.order()->paymentMethod->getDisplayName().toUpper());
    }

    void panelSeats_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<qint64>("seats");
        QTest::addColumn<QString>("shown");
        // English needs its own word for one seat, so 1 and 2 are both tried.
        QTest::newRow("one, english") << Language::en << qint64(1) << QStringLiteral("1 seat");
        QTest::newRow("two, english") << Language::en << qint64(2) << QStringLiteral("2 seats");
        QTest::newRow("one, vietnamese") << Language::vi << qint64(1) << QStringLiteral("1 chỗ");
    }

    void panelSeats()
    {
        QFETCH(Language, language);
        QFETCH(qint64, seats);
        QFETCH(QString, shown);
        Opened s(language);
        ServiceProvider bike = service(QStringLiteral("bike"));
        // The rig's plain service has no vehicle info, so the seats are added here and the service
        // replaced before opening.
        bike.vehicleInfo = VehicleInfo{seats};
        s.fakes.getServices->clearAnswers();
        s.fakes.getServices->succeed({bike});
        QVERIFY(s.openWith(route(2)));
        QCOMPARE(s.panel().seatsText(), shown);
    }

    void tooltipWithOneRequestAppliesIt()
    {
        Opened s;
        s.fakes.getServices->clearAnswers();
        s.fakes.getServices->succeed({bikeWith({request(QStringLiteral("Pet"), 10000)})});
        QVERIFY(s.openWith(route(2)));
        QVERIFY(s.panel().showSpecialRequests());
        QVERIFY(s.panel().showTooltip());
        // A single request with a price is offered by name and amount, so it can be added without
        // opening a list.
        QCOMPARE(s.panel().tooltipText(), QStringLiteral("Add Pet for ₫10,000"));
        QCOMPARE(s.panel().tooltipAction(), QStringLiteral("Add now"));

        s.panel().tapTooltipAction();
        QCOMPARE(s.order()->requests->size(), 1);
        QCOMPARE(s.rig.toasts().current()->message, QStringLiteral("Special requests added"));
        // With a request chosen the tooltip has done its work and disappears at once.
        QVERIFY(!s.panel().showTooltip());
        QVERIFY(s.panel().hasSelectedRequests());
    }

    void tooltipRules_data()
    {
        QTest::addColumn<QList<SpecialRequest>>("offered");
        QTest::addColumn<qint64>("seen");
        QTest::addColumn<QString>("text"); // empty: no tooltip
        QTest::newRow("no yes/no request") << QList<SpecialRequest>{} << qint64(1) << QString();
        // Without a price the text is the bare name, with no "Add … for".
        QTest::newRow("one without price") << QList<SpecialRequest>{request(QStringLiteral("Pet"), std::nullopt)}
                                           << qint64(1) << QStringLiteral("Pet");
        // Several requests can't be applied with one tap, so the text turns general and names none
        // of them.
        QTest::newRow("several") << QList<SpecialRequest>{request(QStringLiteral("Pet"), 1000),
                                                          request(QStringLiteral("Quiet"), std::nullopt)}
                                 << qint64(1)
                                 << QStringLiteral("Add special requests to make your ride more comfortable");
        // The same kind of offer as before, but seen 11 times: past the limit, where a count of 1
        // is still within it.
        QTest::newRow("seen too often") << QList<SpecialRequest>{request(QStringLiteral("Pet"), 1000)} << qint64(11)
                                        << QString();
    }

    void tooltipRules()
    {
        QFETCH(QList<SpecialRequest>, offered);
        QFETCH(qint64, seen);
        QFETCH(QString, text);
        Opened s;
        s.fakes.getServices->clearAnswers();
        s.fakes.getServices->succeed({bikeWith(offered)});
        s.fakes.getSeen->clearAnswers();
        s.fakes.getSeen->succeed(seen);
        QVERIFY(s.openWith(route(2)));
        QCOMPARE(s.panel().showTooltip(), !text.isEmpty());
        QCOMPARE(s.panel().tooltipText(), text);
        // The count of views hides the tooltip alone. In the last row the special requests cell is
        // still there, because it depends on what the service offers.
        QCOMPARE(s.panel().showSpecialRequests(), !offered.isEmpty());
    }

    void paymentPicker_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("chosen");
        // The rows are the raw JSON text the host sends back. An answer without a code, or null,
        // as when nothing was picked, leaves the cash method chosen at the start.
        QTest::newRow("a method") << R"({"code": "WALLET", "method_id": "wallet-1"})"
                                  << "WALLET";
        QTest::newRow("no code") << R"({"method_id": "wallet-1"})"
                                 << "CASH";
        QTest::newRow("null") << "null"
                              << "CASH";
    }

    void paymentPicker()
    {
        QFETCH(QString, answer);
        QFETCH(QString, chosen);
        Opened s;
        s.rig.host().answer(QStringLiteral("getOrderPaymentMethod"), answer);
        QVERIFY(s.openWith(route(2)));
        s.panel().tapPayment();
        QTRY_COMPARE(s.rig.trackedActions().last(), QStringLiteral("Tindro_PlaceOrder_payment"));
        QTRY_COMPARE(s.order()->paymentMethod->code, chosen);

        const Json argument = lastArgument(s.rig.host(), QStringLiteral("getOrderPaymentMethod"));
        QVERIFY(argument["service_id"] == Json("bike"));
        // The method chosen at the time of asking, so it is cash-1 even in the row that ends with
        // WALLET.
        QVERIFY(argument["selected_method_id"] == Json("cash-1"));
        QVERIFY(argument["user_balance"].is_string());
        // The key is sent with null and not left out. contains() comes first because reading a
        // missing key through [] on a const Json is not allowed.
        QVERIFY(argument.contains("is_child_account") && argument["is_child_account"].is_null());
        QVERIFY(argument["amount"] == Json(25000.0));
    }

    void promoCellOpensTheListWithACopy()
    {
        Opened s;
        QVERIFY(s.openWith(route(2)));
        s.panel().tapPromo();
        QCOMPARE(s.rig.names().last(), QStringLiteral("/promo-code-list"));
        // The order info travels as a value of its own, but the copy still points to the same list
        // of stops, so it must not be used to edit the route.
        const auto copy = routeResult<OrderInfo>(s.rig.navigator().top()->argument());
        QVERIFY(copy);
        QCOMPARE(copy->path.get(), s.order()->path.get());

        // Stands in for the list's own work: it returns a changed order info, and the booking
        // takes the promo code from it.
        OrderInfo applied = copy->clone();
        applied.promoCode = QStringLiteral("HELLO");
        s.rig.finishTop(QVariant::fromValue(applied));
        QCOMPARE(s.order()->promoCode, std::optional<QString>(QStringLiteral("HELLO")));
        QCOMPARE(s.panel().promoText(), QStringLiteral("HELLO"));
        QCOMPARE(s.rig.trackedActions().last(), QStringLiteral("Tindro_PlaceOrder_promo"));
    }

    void zentapHandsOverTheOrderItself()
    {
        Opened s;
        QVERIFY(s.openWith(route(2)));
        s.panel().tapZentap();
        QTRY_COMPARE(s.rig.names().last(), QStringLiteral("/input-code"));
        const auto arguments = s.rig.navigator().top()->argument().value<InputCodeArguments>();
        // The same object and not a copy, unlike the promo list: what the code screen changes on
        // it is changed on the booking's order as well.
        QCOMPARE(arguments.orderInfo.get(), s.order());
    }
};

QTEST_MAIN(BookingScreenTest)
#include "test_booking_screen.moc"
