// The booking state holder driven through stand-in use cases, where the content and the timing
// of every answer must be exact: the emitted sequences, what re-estimates, the payment matching,
// the pending copy, booking, the driver lookup, and answers arriving out of order or for inputs the
// order no longer has.

#include "core/async/detached.h"
#include "data/datasources/remote/http_client_error.h"
#include "presentation/blocs/booking/booking_rig.h"
#include "support/fake_host.h"
#include "support/log_capture.h"

#include <QCoroTask>
#include <QTest>

#include <algorithm>

using namespace corvela;
using namespace corvela::test;
using namespace std::chrono_literals;

namespace {

// A successful booking reports the created event first and the press second, so the expected lists
// below have them in that order. A press that fails or is refused for its promo code reports the
// press alone.
const QString kBookBtn = QStringLiteral("Tindro_PlaceOrder_book_btn");
const QString kBookBtnCreated = QStringLiteral("Tindro_PlaceOrder_book_btn_created");

// Lets a text column of a test table stand for an optional: a null QString means no value, while a
// text that is empty but not null would count as a value.
std::optional<QString> optionalText(const QString &text)
{
    return text.isNull() ? std::nullopt : std::optional<QString>(text);
}

// Decodes the JSON text passed with every trackEvent call, in call order, so that tests compare
// fields and not raw text.
QList<Json> tracked(const FakeHost &host)
{
    QList<Json> out;
    for (const FakeHost::Call &call : host.callsOf(QStringLiteral("trackEvent")))
        out.append(Json::parse(call.arguments.toString().toStdString()));
    return out;
}

// Keeps duplicates and order, so a comparison also catches an event reported twice or at the wrong
// moment.
QStringList trackedActions(const FakeHost &host)
{
    QStringList out;
    for (const Json &event : tracked(host))
        out.append(QString::fromStdString(event.at("action").get<std::string>()));
    return out;
}

// Builds a stored order as an earlier visit would have left it. The stops are copied out of a new
// route, so no list is shared with the booking started from it.
PendingOrder pendingOrder(const QString &serviceId, const std::optional<QString> &promoCode, const QString &paymentCode)
{
    PendingOrder order;
    order.serviceId = serviceId;
    order.serviceName = serviceId.toUpper();
    order.paymentMethodCode = paymentCode;
    order.totalPrice = 25000;
    order.currency = QStringLiteral("VND");
    order.promoCode = promoCode;
    order.routeStops = *route();
    return order;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for the one
// of the same name. Every test builds its own rig, so no script or count leaks into the next.
// Awaited calls go through QCoro::waitFor, which keeps the event loop turning. Work the cubit
// starts without being awaited, such as storing the pending order, is polled with the QTRY macros.
class TestBookingCubit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Walks one booking from opening the screen to the created order and checks the states, the
    // questions asked and the events reported along the way.
    void startToBookSequence()
    {
        FakeHost host;
        host.answer(QStringLiteral("trackEvent"), QVariant());
        BookingRig rig;
        rig.config->promoCode = QStringLiteral("HELLO");
        const SharedRouteStops stops = route();

        QCoro::waitFor(rig.cubit->init(stops));

        // The price is shown as coming from the first state until the estimate has answered.
        const QStringList expected{
            QStringLiteral("initial"),
            QStringLiteral("booking coming"),
            QStringLiteral("loading on"),
            QStringLiteral("loading off"),
            QStringLiteral("booking service coming"),
            QStringLiteral("booking service payment coming"),
            QStringLiteral("booking service payment coming"),
            QStringLiteral("loading on"),
            QStringLiteral("loading off"),
            QStringLiteral("booking service payment fee"),
            QStringLiteral("loading on"),
            QStringLiteral("loading off"),
            QStringLiteral("booking service payment fee eta"),
        };
        // The three loading pairs belong to the services, the estimate and the arrival time, in
        // that order; the payment methods are fetched without one. Of the two equal "booking
        // service payment coming" entries, the first follows the choice of the method and the
        // second is how the estimate starts.
        QCOMPARE(rig.log, expected);

        OrderInfo &order = rig.order();
        QCOMPARE(order.path, stops); // the screen's own list object
        // The cubit fills in the user's contact at the pickup. As it works on the list it was
        // given, the caller sees the change too.
        QCOMPARE(stops->at(0).mobile, std::optional<QString>(QStringLiteral("0901234567")));
        QCOMPARE(stops->at(0).name, std::optional<QString>(QStringLiteral("Minh")));
        QCOMPARE(order.promoCode, std::optional<QString>(QStringLiteral("HELLO")));
        QVERIFY(!rig.config->promoCode); // handed to this booking only
        QCOMPARE(order.service->id, QStringLiteral("bike"));
        QCOMPARE(order.paymentMethod->code, QStringLiteral("CASH"));
        QCOMPARE(order.estimatedFee->totalPrice, 25000.0);
        QCOMPARE(order.eta, std::optional<double>(4.5));

        // What was asked: services at the pickup; the estimate with the chosen service, method and
        // promo code; the arrival time of that service at the pickup.
        QCOMPARE(rig.getServices->asks.size(), 1);
        // The pickup is the first stop of the list.
        QCOMPARE(rig.getServices->asks[0].lat, stops->at(0).lat);
        QCOMPARE(rig.estimate->asks.size(), 1);
        QCOMPARE(rig.estimate->asks[0].service->id, QStringLiteral("bike"));
        QCOMPARE(rig.estimate->asks[0].paymentMethod->getCreateOrderMethodCode(), QStringLiteral("CASH"));
        QCOMPARE(rig.estimate->asks[0].promoCode, std::optional<QString>(QStringLiteral("HELLO")));
        QCOMPARE(rig.getEta->asks.size(), 1);
        QCOMPARE(rig.getEta->asks[0].serviceId, QStringLiteral("bike"));

        // The priced order became the pending order, and the home screen is told.
        QTRY_COMPARE(rig.events, 1);
        // Safe to index after the wait above, because the event is sent only after the save has
        // been asked and has finished.
        QCOMPARE(rig.savePending->asks.size(), 1);
        const PendingOrder &saved = rig.savePending->asks[0];
        QCOMPARE(saved.serviceId, QStringLiteral("bike"));
        QCOMPARE(saved.paymentMethodCode, QStringLiteral("CASH"));
        QCOMPARE(saved.totalPrice, 25000.0);
        QCOMPARE(saved.promoCode, std::optional<QString>(QStringLiteral("HELLO")));

        // From here the log holds only what the booking itself emits.
        rig.log.clear();
        QCoro::waitFor(rig.cubit->onBookTap());
        QCOMPARE(rig.log,
                 (QStringList{QStringLiteral("booking service payment fee eta creating"), QStringLiteral("loading on"),
                              QStringLiteral("loading off"), QStringLiteral("created")}));
        const auto created = std::get<CreateOrderSuccess>(rig.cubit->state());
        QCOMPARE(created.orderId, QStringLiteral("order-1"));
        QCOMPARE(created.paymentMethod.code, QStringLiteral("CASH"));
        // Once the order exists, the stored pending copy has no use and is cleared once.
        QCOMPARE(rig.deletePending->asks, 1);
        QCOMPARE(trackedActions(host), (QStringList{kBookBtnCreated, kBookBtn}));
        // The created event is the first in the list and the one that carries the order id.
        QCOMPARE(QString::fromStdString(tracked(host)[0].at("data").at("order_id").get<std::string>()),
                 QStringLiteral("order-1"));
        QCOMPARE(QString::fromStdString(tracked(host)[0].at("screen").get<std::string>()),
                 QStringLiteral("Screen_Tindro_PlaceOrder"));
    }

    // Each row gives what the stored order remembers and what the booking should make of it when
    // the offer or the host's promo code differs.
    void startFromPendingOrder_data()
    {
        QTest::addColumn<QString>("pendingService");
        QTest::addColumn<QString>("pendingPromo"); // null: the pending order has none
        QTest::addColumn<QString>("pendingPayment");
        QTest::addColumn<QString>("expectedService");
        QTest::addColumn<QString>("expectedPromo");
        QTest::addColumn<QString>("expectedHostPromoLeft");
        QTest::addColumn<QString>("expectedMethodId");

        // Methods: WALLET (w1), Wallet (w2), CASH (c1, default).
        QTest::newRow("service still offered, case-insensitive code, last match wins") << "car"
                                                                                       << "SAVE10"
                                                                                       << "wallet"
                                                                                       << "car"
                                                                                       << "SAVE10"
                                                                                       << "HOST"
                                                                                       << "w2";
        // Only the service falls back, here to the first of bike and car. The promo code and the
        // payment method of the stored order are still used.
        QTest::newRow("service gone: first offered") << "truck"
                                                     << "SAVE10"
                                                     << "WALLET"
                                                     << "bike"
                                                     << "SAVE10"
                                                     << "HOST"
                                                     << "w2";
        // The host's code moves into the order and is cleared in the config, so the last but one
        // column is null. In the other rows the stored order has its own code and the host's stays
        // where it was.
        QTest::newRow("no promo in the pending order: the host's is taken") << "bike" << QString() << "CASH"
                                                                            << "bike"
                                                                            << "HOST" << QString() << "c1";
        // No method matches "BANK" in any case, so the one marked as default, c1, is chosen.
        QTest::newRow("unknown payment code: the default") << "bike"
                                                           << "SAVE10"
                                                           << "BANK"
                                                           << "bike"
                                                           << "SAVE10"
                                                           << "HOST"
                                                           << "c1";
    }

    // Starts a booking from a stored order and checks that service, promo code and payment method
    // are settled before the price is asked.
    void startFromPendingOrder()
    {
        QFETCH(QString, pendingService);
        QFETCH(QString, pendingPromo);
        QFETCH(QString, pendingPayment);
        QFETCH(QString, expectedService);
        QFETCH(QString, expectedPromo);
        QFETCH(QString, expectedHostPromoLeft);
        QFETCH(QString, expectedMethodId);

        BookingRig rig;
        rig.config->promoCode = QStringLiteral("HOST");
        // Scripted answers are used in the order they were added and the last one repeats. Without
        // clearing, the start would still get the rig's own methods.
        rig.getPayments->clearAnswers();
        rig.getPayments->succeed({method(QStringLiteral("WALLET"), QStringLiteral("w1")),
                                  method(QStringLiteral("Wallet"), QStringLiteral("w2")),
                                  method(QStringLiteral("CASH"), QStringLiteral("c1"), true)});
        const PendingOrder pending = pendingOrder(pendingService, optionalText(pendingPromo), pendingPayment);

        // The route is passed as a list of its own, apart from the stored order that comes along
        // as the second argument.
        QCoro::waitFor(rig.cubit->init(std::make_shared<QList<RouteStop>>(pending.routeStops), pending));

        QCOMPARE(rig.order().service->id, expectedService);
        QCOMPARE(rig.order().promoCode, optionalText(expectedPromo));
        QCOMPARE(rig.config->promoCode, optionalText(expectedHostPromoLeft));
        QCOMPARE(rig.order().paymentMethod->methodId, optionalText(expectedMethodId));
        // One estimate is enough because the remembered choices are restored first. A second ask
        // would mean that the order was priced before it was complete.
        QCOMPARE(rig.estimate->asks.size(), 1);
        QCOMPARE(rig.estimate->asks[0].service->id, expectedService);
    }

    // The limit lies between 10 and 11: a count of 10 still shows the tooltip and is raised once,
    // a count of 11 does neither. When the counter cannot be read the tooltip shows, but nothing
    // is written.
    void specialRequestTooltip_data()
    {
        QTest::addColumn<bool>("readFails");
        QTest::addColumn<qint64>("seen");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<int>("increments");

        QTest::newRow("nothing stored yet") << false << qint64(1) << true << 1;
        QTest::newRow("tenth booking") << false << qint64(10) << true << 1;
        QTest::newRow("eleventh booking") << false << qint64(11) << false << 0;
        QTest::newRow("counter unreadable") << true << qint64(0) << true << 0;
    }

    // Checks the tooltip both in the emitted state and through the cubit's getter, since the
    // getter is what changes when requests are chosen later.
    void specialRequestTooltip()
    {
        QFETCH(bool, readFails);
        QFETCH(qint64, seen);
        QFETCH(bool, shown);
        QFETCH(int, increments);

        BookingRig rig;
        // Removes the rig's count of 1, which would otherwise be read before the value of the row.
        rig.getSeen->clearAnswers();
        if (readFails)
            rig.getSeen->fail(std::make_shared<PlainError>(QStringLiteral("prefs")));
        else
            rig.getSeen->succeed(seen);

        QCoro::waitFor(rig.cubit->init(route()));

        // The start has to end in a booking state for this to work, as std::get throws for any
        // other alternative.
        QCOMPARE(std::get<BookingState>(rig.cubit->state()).showSpecialRequestTooltip, shown);
        QCOMPARE(rig.increaseSeen->asks, increments);
        QVERIFY(!rig.log.contains(QStringLiteral("error"))); // the counter fails silently

        // Choosing requests hides the tooltip for the rest of the screen; an empty choice does not.
        rig.cubit->applyRequest({});
        // An empty list of requests counts as no choice, so the tooltip stays as it was.
        QCOMPARE(rig.cubit->showSpecialRequestTooltip(), shown);
        SpecialRequest request;
        request.id = QStringLiteral("pet");
        request.serviceId = QStringLiteral("bike");
        rig.cubit->applyRequest({request});
        QVERIFY(!rig.cubit->showSpecialRequestTooltip());
    }

    // Covers the ways a start can end without a service. The column lists the states up to the
    // outcome, and the test adds the closing booking state that the rows have in common.
    void serviceListOutcomes_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QStringList>("expected");

        // The shared beginning when the services are asked: the booking appears with its price
        // coming, then the loading pair runs.
        const QStringList ok{QStringLiteral("initial"), QStringLiteral("booking coming"), QStringLiteral("loading on"),
                             QStringLiteral("loading off")};
        QTest::newRow("no service at the pickup") << "empty" << (ok + QStringList{QStringLiteral("not supported")});
        QTest::newRow("failure with error") << "error" << (ok + QStringList{QStringLiteral("error")});
        QTest::newRow("failure without error") << "silent" << ok;
        // Without a pickup there is no place to ask services for, so the error comes without a
        // loading pair before it.
        QTest::newRow("no stops") << "no stops"
                                  << QStringList{QStringLiteral("initial"), QStringLiteral("booking coming"),
                                                 QStringLiteral("error")};
    }

    // Checks that a missing service stops the start early, whether the list was empty, failed or
    // could not be asked for.
    void serviceListOutcomes()
    {
        QFETCH(QString, outcome);
        QFETCH(QStringList, expected);

        BookingRig rig;
        rig.getServices->clearAnswers();
        // The row without stops matches none of these branches and leaves the script empty, as its
        // expected sequence has no fetch of services in it.
        if (outcome == QLatin1String("empty"))
            rig.getServices->succeed({});
        else if (outcome == QLatin1String("error"))
            rig.getServices->fail(std::make_shared<PlainError>(QStringLiteral("down")));
        else if (outcome == QLatin1String("silent"))
            rig.getServices->fail();
        rig.getPayments->clearAnswers();
        rig.getPayments->fail(); // keeps the rest of the start silent

        QCoro::waitFor(
            rig.cubit->init(outcome == QLatin1String("no stops") ? std::make_shared<QList<RouteStop>>() : route()));

        // Without a service there is nothing to estimate or time: only the current state again, with
        // no price on its way any more.
        QCOMPARE(rig.log, expected + QStringList{QStringLiteral("booking")});
        // No estimate and no arrival time may be asked: both need a service, and the order has
        // none.
        QCOMPARE(rig.estimate->asks.size(), 0);
        QCOMPARE(rig.getEta->asks.size(), 0);
    }

    // Each row gives the wanted code and method id, the method that should end up in the order,
    // and how many fetches and estimates this costs beyond those of the start.
    void selectedPaymentMethod_data()
    {
        QTest::addColumn<bool>("methodsFailedAtStart");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("methodId");
        QTest::addColumn<QString>("expectedMethodId");
        QTest::addColumn<int>("refetches");
        QTest::addColumn<int>("estimates");

        // Methods: WALLET (w1), Wallet (w2), CASH (c1, default), CARD (k1), CARD (k2).
        QTest::newRow("exact code") << false << "WALLET"
                                    << ""
                                    << "w1" << 0 << 1;
        // Two methods share the code CARD, so the id decides and picks k2.
        QTest::newRow("exact code and method id") << false << "CARD"
                                                  << "k2"
                                                  << "k2" << 0 << 1;
        // With the code alone, the exact match takes the first CARD, k1. The looser match used
        // after a new fetch takes the last one instead, as the rows further down show.
        QTest::newRow("code only: first with the code") << false << "CARD"
                                                        << ""
                                                        << "k1" << 0 << 1;
        // A method that changed is priced: the price of the one before does not fit it.
        QTest::newRow("other case: fetched again, matched without case, last wins") << false << "wallet"
                                                                                    << ""
                                                                                    << "w2" << 1 << 1;
        // The id k9 is not in the list, so the methods are fetched once more. The second match
        // looks at the code only and takes the last CARD, k2.
        QTest::newRow("unknown method id: fetched again, matched by code") << false << "CARD"
                                                                           << "k9"
                                                                           << "k2" << 1 << 1;
        // Nothing changes in the order, so the price of c1 still fits and no estimate is asked.
        QTest::newRow("unknown code: fetched again, previous choice stays") << false << "BANK"
                                                                            << ""
                                                                            << "c1" << 1 << 0;
        // With no list at hand the choice goes straight to the fetch and the match without case.
        // WALLET therefore ends at w2 here, while the same code with a loaded list gives w1.
        QTest::newRow("no methods yet: fetched, then priced") << true << "WALLET"
                                                              << ""
                                                              << "w2" << 1 << 1;
    }

    // Chooses a payment method after the start and checks the match, its cost in calls and that
    // the price belongs to the method chosen.
    void selectedPaymentMethod()
    {
        QFETCH(bool, methodsFailedAtStart);
        QFETCH(QString, code);
        QFETCH(QString, methodId);
        QFETCH(QString, expectedMethodId);
        QFETCH(int, refetches);
        QFETCH(int, estimates);

        BookingRig rig;
        const QList<PaymentMethod> methods{method(QStringLiteral("WALLET"), QStringLiteral("w1")),
                                           method(QStringLiteral("Wallet"), QStringLiteral("w2")),
                                           method(QStringLiteral("CASH"), QStringLiteral("c1"), true),
                                           method(QStringLiteral("CARD"), QStringLiteral("k1")),
                                           method(QStringLiteral("CARD"), QStringLiteral("k2"))};
        rig.getPayments->clearAnswers();
        // The failure is used up by the start, so the fetch made by the choice gets the list that
        // follows it. In the other rows the same list answers both.
        if (methodsFailedAtStart)
            rig.getPayments->fail();
        rig.getPayments->succeed(methods);
        QCoro::waitFor(rig.cubit->init(route()));
        // A failed fetch leaves no list at all, which is how the cubit knows that it has to fetch
        // again.
        QCOMPARE(bool(rig.cubit->paymentMethods()), !methodsFailedAtStart);
        // The start has asked for methods and a price already, so both are counted as differences
        // from here.
        const int fetchedBefore = rig.getPayments->asks;
        const int estimatedBefore = rig.estimate->asks.size();

        rig.cubit->setSelectedMethod(code, methodId);

        // While no method is set, the default value keeps the repeated comparison from reading an
        // empty optional.
        QTRY_COMPARE(rig.order().paymentMethod.value_or(PaymentMethod{}).methodId, optionalText(expectedMethodId));
        QCOMPARE(rig.getPayments->asks - fetchedBefore, refetches);
        QCOMPARE(rig.estimate->asks.size() - estimatedBefore, estimates);
        // The wanted code is remembered as given, also when nothing matched: after "BANK" the
        // order still has c1 but this reads "BANK".
        QCOMPARE(rig.cubit->selectedPaymentCode(), std::optional<QString>(code));
        QCOMPARE(rig.saveLastPayment->asks, QList<QString>{code}); // stored whatever happened
        QCOMPARE(rig.log.last(), QStringLiteral("booking service payment fee eta"));
        // Bookable with the price of the method chosen.
        QVERIFY(rig.order().isValid());
        QCOMPARE(rig.estimate->asks.last().paymentMethod->methodId, optionalText(expectedMethodId));
    }

    // The number columns count only the calls made by the operation, on top of those of the start.
    // The offered services are what a new fetch would answer.
    void whatReestimates_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QStringList>("offeredAfter");
        QTest::addColumn<int>("serviceFetches");
        QTest::addColumn<int>("estimates");
        QTest::addColumn<int>("etas");
        QTest::addColumn<int>("saves");
        QTest::addColumn<QString>("expectedService");
        QTest::addColumn<QStringList>("expectedStops");

        // The car now comes first, so a bike that stays chosen was kept by its id and not because
        // it leads the list.
        const QStringList offered{QStringLiteral("car"), QStringLiteral("bike")};
        const QStringList abc{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
        // Each estimate that yields a fee also stores the pending order.
        QTest::newRow("drop-offs moved") << "drop-offs moved" << offered << 0 << 1 << 1 << 1 << "bike"
                                         << QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("B")};
        // A shift of 1e-9 degrees in latitude already counts as another pickup, so the services
        // are fetched again. The bike is still offered and stays chosen.
        QTest::newRow("pickup moved a hair, service kept")
            << "pickup moved" << offered << 1 << 1 << 1 << 1 << "bike" << abc;
        // Only the car is offered at the new pickup, so it replaces the bike, and both the price
        // and the arrival time are asked for it.
        QTest::newRow("pickup moved, service gone")
            << "pickup moved" << QStringList{QStringLiteral("car")} << 1 << 1 << 1 << 1 << "car" << abc;
        // A switch exchanges the two drop-offs and leaves the pickup alone, turning A, B, C into
        // A, C, B. The services are therefore not fetched again.
        QTest::newRow("switch") << "switch" << offered << 0 << 1 << 1 << 1 << "bike"
                                << QStringList{QStringLiteral("A"), QStringLiteral("C"), QStringLiteral("B")};
        // The second switch restores A, B, C, but each one is priced, timed and stored on its own.
        QTest::newRow("switch twice") << "switch twice" << offered << 0 << 2 << 2 << 2 << "bike" << abc;
        // Requests and promo codes change the price but not how soon a driver arrives, so no
        // arrival time is asked.
        QTest::newRow("special requests") << "requests" << offered << 0 << 1 << 0 << 1 << "bike" << abc;
        QTest::newRow("promo code removed") << "remove promo" << offered << 0 << 1 << 0 << 1 << "bike" << abc;
        // The order handed in already carries its price. It is stored as the pending order without
        // a new estimate.
        QTest::newRow("order info replaced") << "replace order" << offered << 0 << 0 << 0 << 1 << "bike" << abc;
        // Naming or removing a passenger affects neither the price nor the stored copy.
        QTest::newRow("passenger set") << "passenger" << offered << 0 << 0 << 0 << 0 << "bike" << abc;
        QTest::newRow("passenger removed") << "no passenger" << offered << 0 << 0 << 0 << 0 << "bike" << abc;
    }

    // Runs one operation on a fully priced booking and counts which questions it asks again.
    void whatReestimates()
    {
        QFETCH(QString, operation);
        QFETCH(QStringList, offeredAfter);
        QFETCH(int, serviceFetches);
        QFETCH(int, estimates);
        QFETCH(int, etas);
        QFETCH(int, saves);
        QFETCH(QString, expectedService);
        QFETCH(QStringList, expectedStops);

        BookingRig rig;
        // Three stops, because exchanging the drop-offs needs two of them.
        const SharedRouteStops stops = route(3);
        QCoro::waitFor(rig.cubit->init(stops));
        rig.getServices->clearAnswers();
        rig.getServices->succeed(services(offeredAfter));
        // These four counts are the baseline left by the start, which has asked each of them
        // already.
        const qsizetype fetched = rig.getServices->asks.size();
        const qsizetype estimated = rig.estimate->asks.size();
        const qsizetype timed = rig.getEta->asks.size();
        const qsizetype saved = rig.savePending->asks.size();
        rig.log.clear();

        if (operation == QLatin1String("drop-offs moved") || operation == QLatin1String("pickup moved")) {
            // The changed route is a new list because the cubit holds the old one itself. A change
            // made in place would alter both sides of its comparison and no move could be noticed.
            auto moved = std::make_shared<QList<RouteStop>>(*stops);
            if (operation == QLatin1String("drop-offs moved"))
                moved->swapItemsAt(1, 2);
            else
                (*moved)[0].lat += 1e-9;
            QCoro::waitFor(rig.cubit->updateRouteStops(moved));
            QCOMPARE(rig.order().path, moved);
        } else if (operation == QLatin1String("switch")) {
            QCoro::waitFor(rig.cubit->onSwitchTap());
        } else if (operation == QLatin1String("switch twice")) {
            QCoro::waitFor(rig.cubit->onSwitchTap());
            QCoro::waitFor(rig.cubit->onSwitchTap());
        } else if (operation == QLatin1String("requests")) {
            rig.cubit->applyRequest({});
        } else if (operation == QLatin1String("remove promo")) {
            // Written straight into the order so that there is a code to remove. This emits
            // nothing and asks for no price.
            rig.order().promoCode = QStringLiteral("SAVE10");
            rig.cubit->removePromoCode();
            QVERIFY(!rig.order().promoCode);
        } else if (operation == QLatin1String("replace order")) {
            // A separate object with the same contents, so the comparison below shows that the
            // cubit took over this one and did not copy from it.
            auto copy = std::make_shared<OrderInfo>(rig.order().clone());
            rig.cubit->updateOrderInfo(copy);
            QCOMPARE(rig.cubit->orderInfo(), copy);
        } else if (operation == QLatin1String("passenger")) {
            rig.cubit->updateForOtherBookingInfo(ForOtherBookingInfo(QStringLiteral("Lan"), QStringLiteral("0907")));
            QCOMPARE(rig.order().forOtherBooking->name, QStringLiteral("Lan"));
        } else if (operation == QLatin1String("no passenger")) {
            rig.cubit->updateForOtherBookingInfo(ForOtherBookingInfo(QStringLiteral("Lan"), QStringLiteral("0907")));
            rig.cubit->removeForOtherBookingInfo();
            QVERIFY(!rig.order().forOtherBooking);
        }

        // Storing is not awaited by the operation, so this polls until the expected number is
        // reached. A row with 0 passes at once.
        QTRY_COMPARE(rig.savePending->asks.size() - saved, qsizetype(saves));
        QCOMPARE(rig.getServices->asks.size() - fetched, qsizetype(serviceFetches));
        QCOMPARE(rig.estimate->asks.size() - estimated, qsizetype(estimates));
        QCOMPARE(rig.getEta->asks.size() - timed, qsizetype(etas));
        QCOMPARE(rig.order().service->id, expectedService);
        QCOMPARE(stopNames(rig.order().stops()), expectedStops);
        QVERIFY(rig.log.contains(QStringLiteral("booking service payment fee eta")));
        if (serviceFetches) // the service is chosen again before the estimate is asked
            QCOMPARE(rig.estimate->asks.last().service->id, expectedService);
    }

    // With A and B there is just one drop-off and nothing to exchange. The tap emits no state, and
    // the single estimate counted is the one from the start.
    void switchNeedsTwoDropOffs()
    {
        BookingRig rig;
        QCoro::waitFor(rig.cubit->init(route(2)));
        rig.log.clear();
        QCoro::waitFor(rig.cubit->onSwitchTap());
        QCOMPARE(rig.log, QStringList());
        QCOMPARE(rig.estimate->asks.size(), 1);
    }

    // Each row is an answer to a repeated estimate for an order that already has a fee of 25000. A
    // fee of 25000 afterwards means that the old one was kept.
    void estimateAnswers_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<double>("expectedFee"); // -1: no estimate
        QTest::addColumn<int>("saves");

        // The estimate starts by showing the price as coming (the fee asked for the same inputs stays).
        const QStringList cycle{QStringLiteral("booking service payment fee eta coming"), QStringLiteral("loading on"),
                                QStringLiteral("loading off")};
        const QString current = QStringLiteral("booking service payment fee eta");
        // The answer holds a car entry and two bike entries, 30000 and then 1. The expected 30000
        // shows that entries are matched by service and that the first match is used.
        QTest::newRow("entry of the service") << "fee" << (cycle + QStringList{current}) << 30000.0 << 1;
        // An answer that has nothing for the chosen service leaves the fee alone, reports no error
        // and stores nothing.
        QTest::newRow("no entry of the service") << "other service" << (cycle + QStringList{current}) << 25000.0 << 0;
        QTest::newRow("entry without fee or error") << "empty entry" << (cycle + QStringList{current}) << 25000.0 << 0;
        // This entry has a fee of 30000 next to its error. The error wins: it is reported with its
        // text, and the order is left without any fee, so it cannot be booked.
        QTest::newRow("entry with an error") << "entry error"
                                             << (cycle + QStringList{QStringLiteral("fee error: No bike nearby"),
                                                                     QStringLiteral("booking service payment eta")})
                                             << -1.0 << 0;
        // A failed call says nothing about the price, so after the error the booking comes back
        // with the fee it had.
        QTest::newRow("failure with error")
            << "failure" << (cycle + QStringList{QStringLiteral("error"), current}) << 25000.0 << 0;
        QTest::newRow("failure without error") << "silent failure" << (cycle + QStringList{current}) << 25000.0 << 0;
    }

    // Asks again for a priced order and checks what each kind of answer does to the states, the
    // fee and the stored copy.
    void estimateAnswers()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, expected);
        QFETCH(double, expectedFee);
        QFETCH(int, saves);

        BookingRig rig;
        QCoro::waitFor(rig.cubit->init(route()));
        // The start stores the order without being awaited. Waiting for that one save here lets
        // the check at the end subtract exactly 1.
        QTRY_COMPARE(rig.savePending->asks.size(), qsizetype(1));
        rig.estimate->clearAnswers();
        const HttpError refused{QStringLiteral("Unavailable"), QStringLiteral("No bike nearby")};
        if (answer == QLatin1String("fee"))
            rig.estimate->succeed({feeEntry(QStringLiteral("car"), 50000), feeEntry(QStringLiteral("bike"), 30000),
                                   feeEntry(QStringLiteral("bike"), 1)});
        else if (answer == QLatin1String("other service"))
            rig.estimate->succeed({feeEntry(QStringLiteral("car"), 50000)});
        else if (answer == QLatin1String("empty entry"))
            rig.estimate->succeed({EstimatedFeeData{QStringLiteral("bike"), std::nullopt, std::nullopt}});
        else if (answer == QLatin1String("entry error"))
            rig.estimate->succeed({EstimatedFeeData{QStringLiteral("bike"), fee(30000), refused}});
        else if (answer == QLatin1String("failure"))
            rig.estimate->fail(std::make_shared<PlainError>(QStringLiteral("down")));
        else
            rig.estimate->fail();
        rig.log.clear();

        // Used only to ask for a new estimate. The order has no promo code, so its inputs stay the
        // same and the old fee remains visible while the new one is coming.
        rig.cubit->removePromoCode();

        // No waiting is needed, since the scripted answer is given at once and the whole cycle has
        // run when the call returns.
        QCOMPARE(rig.log, expected);
        QCOMPARE(rig.order().estimatedFee ? rig.order().estimatedFee->totalPrice : -1.0, expectedFee);
        if (answer == QLatin1String("entry error"))
            QVERIFY(!rig.order().isValid());
        // Gives an unwanted save time to appear. Checked at once, the rows that expect none would
        // pass too early.
        QTest::qWait(10);
        QCOMPARE(rig.savePending->asks.size() - 1, qsizetype(saves));
    }

    // Two estimates for the same inputs overlap and the older one answers last. Neither call
    // changes what is priced, so both answers fit the order and the one that arrives last stays.
    void slowerOlderEstimateWins()
    {
        BookingRig rig;
        QCoro::waitFor(rig.cubit->init(route()));
        rig.estimate->clearAnswers();
        // The first ask takes this answer and gets it after 80 ms, while the second ask takes the
        // one scripted next and has it immediately.
        rig.estimate->answer(DataState<QList<EstimatedFeeData>>::success({feeEntry(QStringLiteral("bike"), 31000)}),
                             80ms);
        rig.estimate->succeed({feeEntry(QStringLiteral("bike"), 32000)});

        rig.cubit->removePromoCode(); // older, slower
        rig.cubit->applyRequest({});  // newer, answered at once
        QCOMPARE(rig.order().estimatedFee->totalPrice, 32000.0);

        QTRY_COMPARE(rig.order().estimatedFee->totalPrice, 31000.0);
        QTRY_COMPARE(rig.savePending->asks.size(), qsizetype(3));
        // The first save is the 25000 of the start. The other two follow the order in which the
        // answers arrived, 32000 and then 31000.
        QCOMPARE(rig.savePending->asks[1].totalPrice, 32000.0);
        QCOMPARE(rig.savePending->asks[2].totalPrice, 31000.0);
    }

    // The counterpart to the test above: here the order has changed by the time the older answer
    // arrives.
    void answersAskedForOtherInputsAreDropped_data()
    {
        QTest::addColumn<QString>("change"); // what changes while the first estimate runs
        QTest::newRow("requests") << "requests";
        QTest::newRow("service") << "service";
    }

    // Starts a slow estimate for a bike with one request and then changes either the requests or
    // the service before the answer is in.
    void answersAskedForOtherInputsAreDropped()
    {
        QFETCH(QString, change);
        BookingRig rig;
        QCoro::waitFor(rig.cubit->init(route()));
        QTRY_COMPARE(rig.savePending->asks.size(), qsizetype(1));
        rig.estimate->clearAnswers();
        // Both services have an entry here. When the car is chosen meanwhile, the answer does hold
        // a matching 45000, so it can only be dropped because it was asked for the bike.
        rig.estimate->answer(DataState<QList<EstimatedFeeData>>::success(
                                 {feeEntry(QStringLiteral("bike"), 31000), feeEntry(QStringLiteral("car"), 45000)}),
                             60ms);
        rig.estimate->succeed({feeEntry(QStringLiteral("bike"), 32000), feeEntry(QStringLiteral("car"), 46000)});
        SpecialRequest helmet;
        helmet.id = QStringLiteral("helmet");
        helmet.serviceId = QStringLiteral("bike");
        rig.cubit->applyRequest({helmet}); // asked with the helmet, answered late
        if (change == QLatin1String("requests")) {
            rig.cubit->applyRequest({}); // asked without it, answered at once
            QCOMPARE(rig.order().estimatedFee->totalPrice, 32000.0);
        } else {
            // Written directly into the order, so the cubit gets no call that tells it about the
            // change and has to notice it when the answer arrives.
            rig.order().service = service(QStringLiteral("car")); // changed under the running estimate
        }
        // Twice the 60 ms delay, so the late answer has surely been handled before the checks.
        QTest::qWait(120);
        // The late answer priced what the order no longer is: it neither shows nor is stored.
        if (change == QLatin1String("requests")) {
            // The 32000 asked without the helmet is still in place. The two saves are that of the
            // start and that of this price.
            QCOMPARE(rig.order().estimatedFee->totalPrice, 32000.0);
            QCOMPARE(rig.savePending->asks.size(), qsizetype(2));
        } else {
            rig.cubit->updateForOtherBookingInfo(std::nullopt); // any state drops the bike's price
            // The fee was asked for the bike and no longer fits the car. The only save so far is
            // that of the start.
            QVERIFY(!rig.order().estimatedFee);
            QCOMPARE(rig.savePending->asks.size(), qsizetype(1));
        }
        // A dropped answer still ends the waiting: the last state must not go on announcing a
        // price.
        QCOMPARE(rig.log.last().contains(QStringLiteral("coming")), false);
    }

    // A fee belongs to the promo code it was asked with. When the code goes and the new estimate
    // fails, the discounted price must not remain bookable.
    void promoRemovedWhileThePriceFailsBooksNothingUntilPricedAgain()
    {
        FakeHost host;
        host.answer(QStringLiteral("trackEvent"), QVariant());
        BookingRig rig;
        rig.config->promoCode = QStringLiteral("HALF");
        rig.estimate->clearAnswers();
        EstimatedFee discounted = fee(12500);
        // Set by hand because the helper leaves it out. The last check of this test compares the
        // amount to pay in the order that is sent.
        discounted.totalPay = 12500;
        rig.estimate->succeed({EstimatedFeeData{QStringLiteral("bike"), discounted, std::nullopt}});
        QCoro::waitFor(rig.cubit->init(route()));
        // From here the estimate fails, so the removal below cannot replace the discounted price
        // with a new one.
        rig.estimate->clearAnswers();
        rig.estimate->fail(std::make_shared<PlainError>(QStringLiteral("down")));
        rig.log.clear();

        rig.cubit->removePromoCode();

        // At once the state carries no code and no price asked with it; the failure says so.
        QCOMPARE(rig.log, (QStringList{QStringLiteral("booking service payment eta coming"),
                                       QStringLiteral("loading on"), QStringLiteral("loading off"),
                                       QStringLiteral("error"), QStringLiteral("booking service payment eta")}));
        const auto shown = std::get<BookingState>(rig.cubit->state());
        QVERIFY(!shown.orderInfo->promoCode);
        QVERIFY(!shown.orderInfo->estimatedFee);
        QCoro::waitFor(rig.cubit->onBookTap());
        // The tap was awaited to its end and still asked for no order, as a booking without a
        // price is not sent.
        QCOMPARE(rig.createOrder->asks.size(), 0);

        // Asked again, the price is the one without the code, and that is what is booked.
        rig.estimate->clearAnswers();
        EstimatedFee full = fee(25000);
        full.totalPay = 25000;
        rig.estimate->succeed({EstimatedFeeData{QStringLiteral("bike"), full, std::nullopt}});
        // Goes through the full estimate again with the order as it now stands, so the ask carries
        // no promo code.
        QCoro::waitFor(rig.cubit->retryPrice());
        QCOMPARE(rig.estimate->asks.last().promoCode, std::nullopt);
        QCoro::waitFor(rig.cubit->onBookTap());
        QCOMPARE(rig.createOrder->asks.size(), 1);
        QCOMPARE(rig.createOrder->asks[0].promoCode, std::nullopt);
        // The order sent has the full 25000 and not the 12500 of the removed code.
        QCOMPARE(rig.createOrder->asks[0].estimatedFee->totalPay, std::optional<double>(25000));
    }

    // The two numbers say what the retry has to fetch before it can ask for a price. Whatever the
    // start did obtain is not fetched twice.
    void retryFetchesWhatThePriceLacks_data()
    {
        QTest::addColumn<QString>("failedAtStart");
        QTest::addColumn<int>("serviceFetches"); // by the retry
        QTest::addColumn<int>("methodFetches");
        QTest::newRow("services (back end unreachable)") << "services" << 1 << 0;
        QTest::newRow("payment methods") << "methods" << 0 << 1;
        QTest::newRow("estimate") << "estimate" << 0 << 0;
    }

    // Lets one step of the start fail, then retries and expects a complete booking at the end.
    void retryFetchesWhatThePriceLacks()
    {
        QFETCH(QString, failedAtStart);
        QFETCH(int, serviceFetches);
        QFETCH(int, methodFetches);
        BookingRig rig;
        const auto unreachable = std::make_shared<PlainError>(QStringLiteral("unreachable"));
        if (failedAtStart == QLatin1String("services")) {
            rig.getServices->clearAnswers();
            rig.getServices->fail(unreachable);
            // The start consumes the failure above, and the retry gets this answer.
            rig.getServices->succeed(services({QStringLiteral("bike")}));
        } else if (failedAtStart == QLatin1String("methods")) {
            rig.getPayments->clearAnswers();
            rig.getPayments->fail(unreachable);
            rig.getPayments->succeed({method(QStringLiteral("CASH"), QStringLiteral("cash-1"), true)});
        } else {
            rig.estimate->clearAnswers();
            rig.estimate->fail(unreachable);
            rig.estimate->succeed({feeEntry(QStringLiteral("bike"), 25000)});
        }
        QCoro::waitFor(rig.cubit->init(route()));
        // Whichever step failed, the order must not be bookable yet.
        QVERIFY(!rig.order().isValid());
        // The start has given up on the price, so its last state no longer shows one as coming and
        // the retry has something to change.
        QVERIFY(!rig.log.last().contains(QStringLiteral("coming")));
        const qsizetype services = rig.getServices->asks.size();
        const int methods = rig.getPayments->asks;

        // Cleared so that the first booking state found below is the retry's own.
        rig.log.clear();
        QCoro::waitFor(rig.cubit->retryPrice());
        // Its first state shows the price as coming.
        QVERIFY(rig.log.filter(QStringLiteral("booking")).first().contains(QStringLiteral("coming")));

        QCOMPARE(rig.getServices->asks.size() - services, qsizetype(serviceFetches));
        QCOMPARE(rig.getPayments->asks - methods, methodFetches);
        // One retry is enough to make the order bookable, also when a missing service or payment
        // method had to be fetched on the way.
        QVERIFY(rig.order().isValid());
        QCOMPARE(rig.log.last(), QStringLiteral("booking service payment fee eta"));
    }

    // Follows the service chooser: pricing the offer, choices that change nothing, and a real
    // change from bike to car.
    void chooseService()
    {
        FakeHost host;
        host.answer(QStringLiteral("trackEvent"), QVariant());
        BookingRig rig;
        QCoro::waitFor(rig.cubit->init(route()));
        // Gives the order a request that belongs to the current service, so the change further
        // down has something to drop.
        rig.order().requests = QList<SpecialRequest>{SpecialRequest{}};
        QCOMPARE(rig.cubit->services().size(), 2);

        // The chooser prices the order as it stands for every offered service, in one request.
        const DataState<QList<EstimatedFeeData>> all = QCoro::waitFor(rig.cubit->estimateServices());
        QCOMPARE(all.data().size(), 2);
        QCOMPARE(rig.estimateServices->asks.size(), 1);
        QCOMPARE(rig.estimateServices->asks[0].serviceIds,
                 (QStringList{QStringLiteral("bike"), QStringLiteral("car")}));
        // The order goes along as it is, still with the bike. The services to be priced travel
        // separately as a list of ids.
        QCOMPARE(rig.estimateServices->asks[0].orderInfo.service->id, QStringLiteral("bike"));

        // The current service and one not offered change nothing.
        const qsizetype estimates = rig.estimate->asks.size();
        // The bike is chosen already and "truck" is not among the offered services, so both calls
        // have to end without an estimate and without a tracked event.
        QCoro::waitFor(rig.cubit->chooseService(QStringLiteral("bike")));
        QCoro::waitFor(rig.cubit->chooseService(QStringLiteral("truck")));
        QCOMPARE(rig.estimate->asks.size(), estimates);
        QVERIFY(!trackedActions(host).contains(QStringLiteral("Tindro_PlaceOrder_change_service")));

        // Another service: the bike's fee and arrival time go at once (Book cannot send them for
        // the car), the bike's requests are dropped, and the car is priced and timed.
        rig.estimate->clearAnswers();
        // The delay of 50 ms keeps the estimate open long enough to look at the order between the
        // choice and the new price.
        rig.estimate->answer(DataState<QList<EstimatedFeeData>>::success({feeEntry(QStringLiteral("car"), 40000)}),
                             50ms);
        rig.getEta->clearAnswers();
        // Differs from the 4.5 of the start, so the value read later must come from the new ask.
        rig.getEta->succeed(Eta{7});
        // Started without waiting: the coroutine runs up to its first suspension before control
        // returns here. The checks that follow see the order with the car set and its price still
        // missing.
        startDetached(rig.cubit->chooseService(QStringLiteral("car")));
        QCOMPARE(rig.order().service->id, QStringLiteral("car"));
        QVERIFY(!rig.order().estimatedFee);
        QVERIFY(!rig.order().eta);
        QVERIFY(!rig.order().isValid());
        // Either form of having no requests is accepted, an unset list or an empty one.
        QVERIFY(!rig.order().requests || rig.order().requests->isEmpty());
        QTRY_COMPARE(rig.order().estimatedFee->totalPrice, 40000.0);
        QCOMPARE(rig.estimate->asks.last().service->id, QStringLiteral("car"));
        QTRY_COMPARE(rig.order().eta, std::optional<double>(7));
        QCOMPARE(rig.getEta->asks.last().serviceId, QStringLiteral("car"));
        QTRY_COMPARE(rig.savePending->asks.last().serviceId, QStringLiteral("car"));
        const QList<Json> events = tracked(host);
        // Looked up by action because the place of this event among the others does not matter
        // here.
        const auto changed = std::find_if(events.cbegin(), events.cend(), [](const Json &event) {
            return event.at("action") == "Tindro_PlaceOrder_change_service";
        });
        QVERIFY(changed != events.cend());
        // The text form is compact and holds the whole object, so this also fails if another key
        // is added to the data.
        QCOMPARE(QString::fromStdString(changed->at("data").dump()), QStringLiteral("{\"service_id\":\"car\"}"));
        QCOMPARE(QString::fromStdString(changed->at("screen").get<std::string>()),
                 QStringLiteral("Screen_Tindro_PlaceOrder"));
    }

    // Checks when the pending order is written, when it is cleared instead, and when the event for
    // it goes out.
    void pendingOrderStorage()
    {
        // The event follows the finished save, also when the save failed.
        {
            BookingRig rig;
            rig.savePending->clearAnswers();
            // The save takes 40 ms, so an event sent without waiting for it would land in the
            // timeline ahead of "save done".
            rig.savePending->fail(std::make_shared<PlainError>(QStringLiteral("disk")), 40ms);
            QCoro::waitFor(rig.cubit->init(route()));
            QTRY_COMPARE(rig.events, 1);
            QCOMPARE(rig.timeline, (QStringList{QStringLiteral("save done"), QStringLiteral("event")}));
            // A failed save is not answered by clearing the store.
            QCOMPARE(rig.deletePending->asks, 0);
        }
        // An order that cannot be booked (no payment method) only clears the store.
        {
            BookingRig rig;
            rig.getPayments->clearAnswers();
            // The fetch succeeds with an empty list, so the order gets a price but no payment
            // method.
            rig.getPayments->succeed({});
            QCoro::waitFor(rig.cubit->init(route()));
            QVERIFY(rig.order().estimatedFee);
            QTRY_COMPARE(rig.deletePending->asks, 1);
            // Leaves time for a save or an event that should not come, since both checks below
            // expect zero.
            QTest::qWait(20);
            QCOMPARE(rig.savePending->asks.size(), 0);
            QCOMPARE(rig.events, 0);
        }
    }

    // Creations counts the orders asked for, deletions how often the tap clears the stored pending
    // order. Only a created order clears it.
    void book_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QStringList>("actions");
        QTest::addColumn<int>("creations");
        QTest::addColumn<int>("deletions");

        const QString current = QStringLiteral("booking service payment fee eta");
        // A tap that goes through first marks the booking as creating, then runs the loading pair
        // around the call.
        const QStringList cycle{current + QStringLiteral(" creating"), QStringLiteral("loading on"),
                                QStringLiteral("loading off")};
        QTest::newRow("created") << "ok" << (cycle + QStringList{QStringLiteral("created")})
                                 << QStringList{kBookBtnCreated, kBookBtn} << 1 << 1;
        // The order has a fee, but with a promo error on it. The tap emits nothing and creates
        // nothing, yet the press is still reported.
        QTest::newRow("rejected promo code") << "rejected promo" << QStringList() << QStringList{kBookBtn} << 0 << 0;
        // Tapped before init, when there is no order to book or to report.
        QTest::newRow("no order yet") << "no order" << QStringList() << QStringList() << 0 << 0;
        // After the error the booking state returns without "creating", so the user can tap again.
        // The pending order stays stored.
        QTest::newRow("failure with error")
            << "failure" << (cycle + QStringList{QStringLiteral("error"), current}) << QStringList{kBookBtn} << 1 << 0;
        QTest::newRow("failure without error")
            << "silent failure" << (cycle + QStringList{current}) << QStringList{kBookBtn} << 1 << 0;
    }

    // Taps Book once in each situation, with a passenger other than the user set, and looks at the
    // order that is sent.
    void book()
    {
        QFETCH(QString, situation);
        QFETCH(QStringList, expected);
        QFETCH(QStringList, actions);
        QFETCH(int, creations);
        QFETCH(int, deletions);

        FakeHost host;
        host.answer(QStringLiteral("trackEvent"), QVariant());
        // Collects logged errors, which is the only trace left by a tap without an order.
        LogCapture logs;
        BookingRig rig;
        if (situation == QLatin1String("rejected promo")) {
            // The code comes from the host and the estimate answers it with a message, which
            // together make an order whose code was refused.
            rig.config->promoCode = QStringLiteral("NOPE");
            rig.estimate->clearAnswers();
            rig.estimate->succeed(
                {EstimatedFeeData{QStringLiteral("bike"), fee(25000, QStringLiteral("Code expired")), std::nullopt}});
        }
        rig.createOrder->clearAnswers();
        if (situation == QLatin1String("failure"))
            rig.createOrder->fail(std::make_shared<PlainError>(QStringLiteral("rejected")));
        else if (situation == QLatin1String("silent failure"))
            rig.createOrder->fail();
        else
            rig.createOrder->succeed(Order{QStringLiteral("order-9"), std::nullopt});
        if (situation != QLatin1String("no order")) {
            QCoro::waitFor(rig.cubit->init(route()));
            // The spaces around the name and after the number are deliberate: the order sent is
            // expected to carry both trimmed.
            rig.cubit->updateForOtherBookingInfo(ForOtherBookingInfo(QStringLiteral(" Lan "), QStringLiteral("0907 ")));
        }
        rig.log.clear();
        // Taken after the start, so only a deletion caused by the tap is counted.
        const int deletedBefore = rig.deletePending->asks;

        QCoro::waitFor(rig.cubit->onBookTap());

        QCOMPARE(rig.log, expected);
        QCOMPARE(trackedActions(host), actions);
        QCOMPARE(rig.createOrder->asks.size(), qsizetype(creations));
        QCOMPARE(rig.deletePending->asks - deletedBefore, deletions);
        if (creations) {
            // The driver is given the passenger's contact instead of the user's.
            const RouteStop &pickup = rig.createOrder->asks[0].stops().at(0);
            // Set in a copy made for sending. Were it written into the booking's own pickup, the
            // contact would outlive the removal of the passenger, which the second tap below
            // checks.
            QCOMPARE(pickup.name, std::optional<QString>(QStringLiteral("Lan")));
            QCOMPARE(pickup.mobile, std::optional<QString>(QStringLiteral("0907")));
            // ... in the order sent only: the booking's own pickup still carries the user's.
            QCOMPARE(rig.order().stops().at(0).name, std::optional<QString>(QStringLiteral("Minh")));
        }
        // Matches both failing rows, "failure" and "silent failure".
        if (situation.contains(QLatin1String("failure"))) {
            // The passenger removed after the failure does not ride with the next order.
            rig.createOrder->clearAnswers();
            rig.createOrder->succeed(Order{QStringLiteral("order-10"), std::nullopt});
            rig.cubit->removeForOtherBookingInfo();
            QCoro::waitFor(rig.cubit->onBookTap());
            QCOMPARE(rig.createOrder->asks.size(), 2);
            // The second order is built anew from the booking, so with the passenger gone it
            // carries the user's own name and number.
            QCOMPARE(rig.createOrder->asks[1].stops().at(0).name, std::optional<QString>(QStringLiteral("Minh")));
            QCOMPARE(rig.createOrder->asks[1].stops().at(0).mobile,
                     std::optional<QString>(QStringLiteral("0901234567")));
        }
        if (situation == QLatin1String("no order")) // the event cannot be built without a route
            QCOMPARE(logs.errors.size(), 1);
    }

    // Follows the creating flag through a failure and a success, with extra taps placed while it
    // is set.
    void pressesWhileCreatingDoNothing()
    {
        FakeHost host;
        host.answer(QStringLiteral("trackEvent"), QVariant());
        BookingRig rig;
        rig.createOrder->clearAnswers();
        // Both creations take 50 ms. The first one fails and the second one succeeds, in the order
        // they are scripted.
        rig.createOrder->fail(std::make_shared<PlainError>(QStringLiteral("busy")), 50ms);
        rig.createOrder->answer(DataState<Order>::success(Order{QStringLiteral("order-2"), std::nullopt}), 50ms);
        QCoro::waitFor(rig.cubit->init(route()));

        // Pressed twice while the first creation runs: one creation, one report.
        startDetached(rig.cubit->onBookTap());
        // The flag is already set when the detached start returns, so a tap made right after it
        // finds the booking busy.
        QVERIFY(rig.cubit->creatingOrder());
        startDetached(rig.cubit->onBookTap());
        // Turns false again only because the creation failed.
        QTRY_VERIFY(!rig.cubit->creatingOrder());
        QCOMPARE(rig.createOrder->asks.size(), 1);
        QCOMPARE(trackedActions(host), QStringList{kBookBtn});

        // After the failure Book works again; once created, it never books again.
        startDetached(rig.cubit->onBookTap());
        startDetached(rig.cubit->onBookTap());
        QTRY_VERIFY(std::holds_alternative<CreateOrderSuccess>(rig.cubit->state()));
        QCoro::waitFor(rig.cubit->onBookTap());
        // Longer than the 50 ms a creation takes, so an order wrongly asked for by the last tap
        // would be finished and counted.
        QTest::qWait(70);
        // One failed and one successful creation, out of five taps in all.
        QCOMPARE(rig.createOrder->asks.size(), 2);
        QCOMPARE(rig.log.count(QStringLiteral("created")), 1);
        // The first event is the press that failed. The next two belong to the successful one,
        // with the created event ahead of its press. Ignored taps are not reported.
        QCOMPARE(trackedActions(host), (QStringList{kBookBtn, kBookBtnCreated, kBookBtn}));
        // Stays set after a success, and this is what keeps later taps from booking a second time.
        QVERIFY(rig.cubit->creatingOrder());
    }

    // Every outcome runs the same loading pair and then ends in either a driver or a driver error.
    // No row ends silently, not even a failure that carries no error.
    void driverLookup_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QStringList>("expected");

        const QStringList cycle{QStringLiteral("loading on"), QStringLiteral("loading off")};
        QTest::newRow("found") << "found" << (cycle + QStringList{QStringLiteral("driver")});
        QTest::newRow("refused code") << "refused" << (cycle + QStringList{QStringLiteral("driver error")});
        QTest::newRow("no network") << "offline" << (cycle + QStringList{QStringLiteral("driver error")});
        // Reported too: the screen shows its general text for them.
        QTest::newRow("unreadable answer") << "unreadable" << (cycle + QStringList{QStringLiteral("driver error")});
        QTest::newRow("failure without error") << "silent" << (cycle + QStringList{QStringLiteral("driver error")});
        // An empty answer names no driver: confirming it would book without one.
        QTest::newRow("answer without a driver") << "empty" << (cycle + QStringList{QStringLiteral("driver error")});
    }

    // Looks up a driver by code and checks the final state along with the error it carries.
    void driverLookup()
    {
        QFETCH(QString, outcome);
        QFETCH(QStringList, expected);

        BookingRig rig;
        DriverInfoBookNow driver;
        driver.id = QStringLiteral("drv-7");
        driver.driverName = QStringLiteral("Tuan");
        // A response with a status and a JSON body. The description in that body is the text the
        // user should get to see.
        const auto refused = std::make_shared<HttpClientError>(
            HttpClientError::Kind::BadResponse, QStringLiteral("400"),
            HttpResponse{400,
                         QStringLiteral("http://127.0.0.1/x"),
                         {},
                         QByteArray(R"({"description": "No driver has this code"})")});
        // A connection failure has no response behind it, and so no text to show.
        const auto offline =
            std::make_shared<HttpClientError>(HttpClientError::Kind::Connection, QStringLiteral("refused"));
        if (outcome == QLatin1String("found"))
            rig.getDriver->succeed(driver);
        else if (outcome == QLatin1String("refused"))
            rig.getDriver->fail(refused);
        else if (outcome == QLatin1String("offline"))
            rig.getDriver->fail(offline);
        else if (outcome == QLatin1String("empty"))
            rig.getDriver->succeed(DriverInfoBookNow{});
        else if (outcome == QLatin1String("unreadable"))
            rig.getDriver->fail(std::make_shared<PlainError>(QStringLiteral("missing key 'id'")));
        else
            rig.getDriver->fail();

        // Called without init, so the lookup depends only on the code and the service id passed
        // in, not on an order.
        QCoro::waitFor(rig.cubit->getDriverInfoBookNow(QStringLiteral("AB12"), QStringLiteral("bike")));

        // Skips the "initial" entry that the rig writes when it builds the cubit.
        QCOMPARE(rig.log.mid(1), expected);
        QCOMPARE(rig.getDriver->asks,
                 (QList<GetDriverInfoBookNowParams>{{QStringLiteral("AB12"), QStringLiteral("bike")}}));
        if (outcome == QLatin1String("found"))
            QCOMPARE(std::get<GetDriverInfoBookNowSuccess>(rig.cubit->state()).driverInfo, driver);
        // The text is taken out of the response body. The body names no code, so that field stays
        // empty.
        if (outcome == QLatin1String("refused"))
            QCOMPARE(std::get<GetDriverInfoBookNowError>(rig.cubit->state()).error,
                     (HttpError{std::nullopt, QStringLiteral("No driver has this code")}));
        // The remaining outcomes have no server text to pass on, and their error is left blank
        // instead of showing an internal message such as the one about the missing key.
        if (outcome != QLatin1String("found") && outcome != QLatin1String("refused"))
            QCOMPARE(std::get<GetDriverInfoBookNowError>(rig.cubit->state()).error, HttpError{});
    }

    // Covers lookups whose failure is not shown: ongoing orders, the detail of an existing order
    // and the arrival time.
    void silentLookups()
    {
        BookingRig rig;
        // Ongoing orders: only a non-empty list is reported.
        rig.getOnGoing->clearAnswers();
        // One answer for each of the three calls below: an empty list, a failure and a list with
        // one order.
        rig.getOnGoing->succeed({});
        rig.getOnGoing->fail(std::make_shared<PlainError>(QStringLiteral("down")));
        rig.getOnGoing->succeed({Order{QStringLiteral("o-1"), std::nullopt}});
        QCoro::waitFor(rig.cubit->getOnGoingOrders());
        QCoro::waitFor(rig.cubit->getOnGoingOrders());
        // After two calls the log still holds only the first entry, so these lookups do not show a
        // loading state either.
        QCOMPARE(rig.log, QStringList{QStringLiteral("initial")});
        QCoro::waitFor(rig.cubit->getOnGoingOrders());
        QCOMPARE(rig.log.last(), QStringLiteral("ongoing"));

        // An existing order: its detail is shown and its payment method preferred later.
        rig.getOrderDetail->fail(std::make_shared<PlainError>(QStringLiteral("down")));
        // The code is in lower case, while the rig offers WALLET. The match made by init further
        // down therefore has to ignore case.
        rig.getOrderDetail->succeed(OrderDetail{QStringLiteral("wallet"), *route()});
        QCoro::waitFor(rig.cubit->getOrderDetail(QStringLiteral("o-1")));
        // The failed lookup leaves the previous state as the last one.
        QCOMPARE(rig.log.last(), QStringLiteral("ongoing"));
        QCoro::waitFor(rig.cubit->getOrderDetail(QStringLiteral("o-1")));
        QCOMPARE(rig.log.last(), QStringLiteral("order detail"));
        QCOMPARE(rig.getOrderDetail->asks, (QList<QString>{QStringLiteral("o-1"), QStringLiteral("o-1")}));
        // Starts a booking on the route of the order just loaded. No stored order is passed, so
        // the payment method can only be remembered from the detail.
        QCoro::waitFor(rig.cubit->init(
            std::make_shared<QList<RouteStop>>(std::get<GetOrderDetailSuccess>(rig.cubit->state()).orderDetail.path)));
        // Without the remembered code the default, CASH, would have been chosen.
        QCOMPARE(rig.order().paymentMethod->code, QStringLiteral("WALLET"));

        // The arrival time fails silently and keeps the earlier value.
        rig.getEta->clearAnswers();
        rig.getEta->fail(std::make_shared<PlainError>(QStringLiteral("down")));
        rig.log.clear();
        QCoro::waitFor(rig.cubit->onSwitchTap()); // two stops: nothing
        // A new list with the same stops, which gives the cubit a route update to work on.
        auto moved = std::make_shared<QList<RouteStop>>(rig.order().stops());
        QCoro::waitFor(rig.cubit->updateRouteStops(moved));
        // 4.5 is the value from the start.
        QCOMPARE(rig.order().eta, std::optional<double>(4.5));
        QVERIFY(!rig.log.contains(QStringLiteral("error")));
    }

    // Covers the two ways a screen can go away with an answer outstanding: the cubit is closed but
    // still exists, or it is destroyed.
    void nothingAfterClose()
    {
        BookingRig rig;
        rig.getServices->clearAnswers();
        rig.getServices->succeed(services({QStringLiteral("bike")}), 40ms);
        // The start runs until it waits for the services, which take 40 ms. The copy of the log on
        // the next line therefore holds the states emitted up to that point.
        auto running = rig.cubit->init(route());
        const QStringList before = rig.log;
        rig.cubit->close();
        // The coroutine still runs to its end after the close, and its remaining steps must not
        // add a state. The task is moved because it cannot be copied.
        QCoro::waitFor(std::move(running));
        QCOMPARE(rig.log, before);

        // Released while an estimate is under way: the answer lands nowhere.
        BookingRig other;
        QCoro::waitFor(other.cubit->init(route()));
        other.estimate->clearAnswers();
        other.estimate->answer(DataState<QList<EstimatedFeeData>>::success({feeEntry(QStringLiteral("bike"), 1)}),
                               30ms);
        // Sends the ask that will be answered in 30 ms, when the cubit no longer exists.
        other.cubit->removePromoCode();
        other.cubit.reset();
        // Twice the delay of the answer, so its arrival falls within the wait.
        QTest::qWait(60);
        // The start and the removal asked for one estimate each, which shows that the second ask
        // did go out. The single save is that of the start, so the late answer stored nothing.
        QCOMPARE(other.estimate->asks.size(), qsizetype(2));
        QCOMPARE(other.savePending->asks.size(), qsizetype(1));
    }
};

// Runs the tests with an event loop but without a GUI, which is enough for the timers and
// coroutines. The moc output is included below because the class with Q_OBJECT is defined in a
// source file.
QTEST_GUILESS_MAIN(TestBookingCubit)
#include "test_booking_cubit.moc"
