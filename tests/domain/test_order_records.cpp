// Orders and the order being booked: id fallback, order details, pending orders, and the
// rules of OrderInfo and BookingParams.

#include "data/models/create_order_response_model.h"
#include "data/models/driver_info_book_now_model.h"
#include "data/models/model_list.h"
#include "data/models/order_detail_model.h"
#include "domain/entities/booking_params.h"
#include "domain/entities/order_info.h"

#include "support/json_text.h"

#include <QTest>
#include <QThread>

#include <functional>

using namespace corvela;
using corvela::test::j;

namespace {

// Checks reading orders, order details and driver records from JSON, and the booking rules that
// decide what may be priced, stored and sent. Small builders produce a stop, service, payment
// method, fee and special request, and bookable() joins four of them into an order that passes
// isValid(), so a test can remove or change one thing and see its effect alone. Reading tests pass
// JSON text through readJson() with a lambda naming the model, and compare either the values or
// the exact failure text. Slots with a _data partner run once per row. The test class has no
// fields, so no slot depends on another having run.
RouteStop stop(const QString &name)
{
    return RouteStop(name + QStringLiteral(", District 1"), 10.7, 106.6, name);
}

ServiceProvider service(const QString &id)
{
    ServiceProvider s;
    s.id = id;
    s.name = id.toUpper();
    return s;
}

PaymentMethod cash()
{
    PaymentMethod m;
    m.code = QStringLiteral("CASH");
    m.enable = true;
    return m;
}

// A non-empty promoError stands for an estimate that came back with the promo code refused;
// without it the fee is plain 45000 VND.
EstimatedFee fee(std::optional<QString> promoError = std::nullopt)
{
    EstimatedFee f;
    f.currency = QStringLiteral("VND");
    f.totalPrice = 45000;
    f.promoErrorMessage = std::move(promoError);
    return f;
}

SpecialRequest request(const QString &id, const QString &serviceId)
{
    SpecialRequest r;
    r.id = id;
    r.serviceId = serviceId;
    return r;
}

// With no arguments this is the smallest order the tests treat as valid: two stops, a service, a
// payment method and an estimate. Tests that drop a part rely on nothing here being spare, so
// adding or removing a default changes what they prove.
OrderInfo bookable(std::optional<QString> promo = std::nullopt, std::optional<QString> promoError = std::nullopt)
{
    // Designated initializers must follow the declaration order of the members, so a new one has
    // to be inserted in its place rather than appended.
    return OrderInfo(std::move(promo), QList{stop("A"), stop("B")},
                     {.service = service("car"), .paymentMethod = cash(), .estimatedFee = fee(std::move(promoError))});
}

// Reads the text as a list of orders and turns a JsonReadError into its message. A read that
// succeeds gives an empty string, which matches no expected message, so a missing failure makes
// the row fail.
QString failureOfOrders(const QByteArray &text)
{
    try {
        readJson(text, [](const JsonReader &r) { return entityList<OrderModel>(r); });
    } catch (const JsonReadError &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace

// Qt Test finds the tests as private slots and calls a slot named like the test plus _data first
// to fill its rows. Renaming a test therefore means renaming its _data slot too, or QFETCH finds
// no data.
class OrderRecordsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void orderIds_data()
    {
        QTest::addColumn<QByteArray>("order");
        QTest::addColumn<QString>("id");
        QTest::newRow("_id") << j("{'_id':'o1','service_id':'s','status':'PAYING'}") << "o1";
        QTest::newRow("order_id only") << j("{'order_id':'o2','service_id':'s','status':'PAYING'}") << "o2";
        QTest::newRow("both: _id wins") << j("{'order_id':'o2','_id':'o1','service_id':'s','status':'PAYING'}") << "o1";
        // A null _id counts as absent, so the reader moves on to order_id instead of failing on
        // the type.
        QTest::newRow("_id null") << j("{'_id':null,'order_id':'o2','service_id':'s','status':'PAYING'}") << "o2";
    }
    void orderIds()
    {
        QFETCH(QByteArray, order);
        // Each row holds a single object, so it is wrapped in brackets to form the list that
        // entityList reads.
        const auto orders = readJson("[" + order + "]", [](const JsonReader &r) { return entityList<OrderModel>(r); });
        QTEST(orders[0].id, "id");
        // No row carries a service object, and its absence must give an empty optional rather than
        // a failure.
        QCOMPARE(orders[0].service, std::nullopt);
    }

    void orderListFailures_data()
    {
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<QString>("failure");
        // The path stops at the element, [1], because either of two keys could have supplied the
        // id; the rows below, where one key is at fault, name that key as well.
        QTest::newRow("no id at all") << j("{'service_id':'s','status':'PAYING'}")
                                      << "[1]: expected an order id under \"_id\" or \"order_id\", got none";
        QTest::newRow("numeric _id") << j("{'_id':7,'service_id':'s','status':'PAYING'}")
                                     << "[1]._id: expected text, got integer";
        QTest::newRow("no status") << j("{'_id':'o','service_id':'s'}") << "[1].status: required key is absent";
        QTest::newRow("broken service") << j("{'_id':'o','service_id':'s','status':'PAYING','service':{'_id':'s'}}")
                                        << "[1].service.name: required key is absent";
    }
    void orderListFailures()
    {
        QFETCH(QByteArray, second);
        // A good order goes first so that the failing one has index 1. This shows that the message
        // points at the broken element and that one bad order fails the whole list.
        QTEST(failureOfOrders("[" + j("{'_id':'o1','service_id':'s','status':'PAYING'}") + "," + second + "]"),
              "failure");
    }

    void orderStatusWireValues()
    {
        QStringList values;
        for (const auto status : kAllOrderStatuses)
            values.append(wireValue(status));
        // The comparison fixes both the texts and their order in kAllOrderStatuses. "IN PROCESS"
        // has a space, not an underscore, and must match exactly.
        QCOMPARE(values, (QStringList{"PAYING", "ASSIGNING", "ACCEPTED", "IN PROCESS"}));
    }

    void createOrderResponseAndDetail()
    {
        const auto created = readJson(j("{'order':{'order_id':'n1','service_id':'s','status':'ASSIGNING'}}"),
                                      [](const JsonReader &r) { return CreateOrderResponseModel::fromJson(r); });
        // The order sits under an "order" key here, and its id again comes through the order_id
        // fallback.
        QCOMPARE(created.order.id, QStringLiteral("n1"));

        const auto detail = readJson(j("{'payment_method':'CASH','path':[{'address':'a','short_address':'a','lat':1.5,"
                                       "'lng':2.5,'mobile':'0901'}]}"),
                                     [](const JsonReader &r) { return OrderDetailModel::fromJson(r); });
        QCOMPARE(detail.paymentMethod, QStringLiteral("CASH"));
        QCOMPARE(detail.path.size(), 1);
        // The stop in the text does have a mobile, "0901", yet reading an order detail leaves the
        // field empty.
        QCOMPARE(detail.path[0].mobile, std::nullopt);
    }

    void driverInfo()
    {
        const auto empty =
            readJson(QByteArray("{}"), [](const JsonReader &r) { return DriverInfoBookNowModel::fromJson(r); });
        // An object without keys is accepted and equals a default record, so no driver field is
        // required. Converting first gives both sides the same type, which QCOMPARE needs.
        QCOMPARE(DriverInfoBookNow(empty), DriverInfoBookNow{});
        // The spelling of the driver_namne key is part of what is tested, since driverName is
        // filled from it. The whole number 5 is accepted for a rating compared as 5.0, and a null
        // vehicle model does not fail.
        const auto driver =
            readJson(j("{'driver_namne':'Binh','driver_rating':5,'id':'d1','driver_vehicle_model':null}"),
                     [](const JsonReader &r) { return DriverInfoBookNowModel::fromJson(r); });
        QCOMPARE(driver.driverName, QStringLiteral("Binh"));
        QCOMPARE(driver.driverRating, 5.0);
        // Optional does not mean unchecked: null passes above, but a number where text belongs
        // throws.
        QVERIFY_THROWS_EXCEPTION(JsonReadError, readJson(j("{'driver_vehicle_model':3}"), [](const JsonReader &r) {
                                     return DriverInfoBookNowModel::fromJson(r);
                                 }));
    }

    void isValid_data()
    {
        QTest::addColumn<int>("drop");
        QTest::addColumn<bool>("valid");
        // 0: nothing dropped; 1: service; 2: payment; 3: estimate; 4: second stop
        QTest::newRow("complete") << 0 << true;
        QTest::newRow("no service") << 1 << false;
        QTest::newRow("no payment method") << 2 << false;
        QTest::newRow("no estimate") << 3 << false;
        QTest::newRow("single stop") << 4 << false;
    }
    void isValid()
    {
        QFETCH(int, drop);
        OrderInfo info = bookable();
        if (drop == 1)
            info.service.reset();
        if (drop == 2)
            info.paymentMethod.reset();
        if (drop == 3)
            info.estimatedFee.reset();
        // Two stops become one, which is too few for a valid order.
        if (drop == 4)
            info.path->removeLast();
        QTEST(info.isValid(), "valid");
        // toPendingOrder() must give a value exactly when the order is valid, so callers can test
        // its result instead of calling isValid() beforehand.
        QCOMPARE(info.toPendingOrder().has_value(), info.isValid());
    }

    // A promo code is invalid when both the code and the error message are present and not empty.
    // "SALE" with "expired" is refused, while "SALE" with an empty message passes, and an error
    // without a code is ignored.
    void promoCodeValidity_data()
    {
        QTest::addColumn<std::optional<QString>>("promo");
        QTest::addColumn<std::optional<QString>>("promoError");
        QTest::addColumn<bool>("invalidPromo");
        QTest::newRow("no promo, error") << std::optional<QString>{} << std::optional<QString>("bad") << false;
        QTest::newRow("empty promo, error") << std::optional<QString>("") << std::optional<QString>("bad") << false;
        QTest::newRow("promo, empty error") << std::optional<QString>("SALE") << std::optional<QString>("") << false;
        QTest::newRow("promo, no error") << std::optional<QString>("SALE") << std::optional<QString>{} << false;
        QTest::newRow("promo, error") << std::optional<QString>("SALE") << std::optional<QString>("expired") << true;
    }
    void promoCodeValidity()
    {
        QFETCH(std::optional<QString>, promo);
        QFETCH(std::optional<QString>, promoError);
        QFETCH(bool, invalidPromo);
        const OrderInfo info = bookable(promo, promoError);
        QCOMPARE(info.hasInvalidPromoCode(), invalidPromo);
        // Everything else in the order is complete, so the promo code alone decides the result.
        QCOMPARE(info.isValid(), !invalidPromo);
    }

    void validateRequests()
    {
        OrderInfo info = bookable();
        info.requests = QList{request("a", "car"), request("b", "bike"), request("c", "car")};
        // Requests are kept when their serviceId equals the id of the chosen service. With "car"
        // chosen, a and c stay in their order and b goes.
        info.validateRequests();
        QCOMPARE(info.requests->size(), 2);
        QCOMPARE(info.requests->at(0).id, QStringLiteral("a"));
        QCOMPARE(info.requests->at(1).id, QStringLiteral("c"));

        info.service = service("bike");
        info.validateRequests();
        // Request b belonged to "bike" but was already removed in the first pass. Filtering
        // discards for good, so switching service does not bring earlier requests back.
        QCOMPARE(info.requests, std::optional(QList<SpecialRequest>{}));

        info.service.reset();
        info.requests = QList{request("b", "bike")};
        info.validateRequests();
        // With no service chosen nothing can match, so the list is emptied but stays present.
        QCOMPARE(info.requests, std::optional(QList<SpecialRequest>{}));

        info.requests.reset();
        info.validateRequests();
        // An absent list stays absent and is not turned into an empty one; the two compare as
        // different.
        QCOMPARE(info.requests, std::nullopt);
    }

    // A clone shares the stop list object and nothing else.
    void cloneSharesOnlyTheStops()
    {
        OrderInfo info = bookable(QStringLiteral("SALE"));
        OrderInfo copy = info.clone();
        copy.promoCode = QStringLiteral("OTHER");
        copy.estimatedFee.reset();
        QCOMPARE(info.promoCode, QStringLiteral("SALE"));
        QVERIFY(info.estimatedFee.has_value());
        // Appending through the copy makes the original count three stops, A, B and C. Code that
        // must not affect the source order has to replace the list, not edit it.
        copy.path->append(stop("C"));
        QCOMPARE(info.stops().size(), 3);
        QCOMPARE(info.path.get(), copy.path.get());
        // bookable() never sets the order type, so this is the default value.
        QCOMPARE(info.orderType, QStringLiteral("ride-hailing"));
    }

    void toPendingOrder()
    {
        const OrderInfo info = bookable(QStringLiteral("SALE"));
        const auto pending = info.toPendingOrder();
        QVERIFY(pending);
        QCOMPARE(pending->serviceId, QStringLiteral("car"));
        QCOMPARE(pending->serviceName, QStringLiteral("CAR"));
        QCOMPARE(pending->paymentMethodCode, QStringLiteral("CASH"));
        QCOMPARE(pending->totalPrice, 45000.0);
        QCOMPARE(pending->currency, QStringLiteral("VND"));
        QCOMPARE(pending->promoCode, QStringLiteral("SALE"));
        QCOMPARE(pending->routeStops, info.stops());
        // The creation time is taken from the clock in milliseconds, so the test allows five
        // seconds of drift instead of an exact value.
        QVERIFY(qAbs(pending->createdAt - QDateTime::currentMSecsSinceEpoch()) < 5000);

        // Equality covers every field but the store key; a millisecond apart is another order.
        PendingOrder stored = *pending;
        stored.storeKey = 4;
        QCOMPARE(stored, *pending);
        // Each toPendingOrder() call stamps its own time. The pause moves the clock on, since two
        // calls within the same millisecond would compare equal.
        QThread::msleep(2);
        QVERIFY(!(*info.toPendingOrder() == *pending));
    }

    void otherPassengerGoesIntoThePickupOfTheSentOrderOnly()
    {
        OrderInfo info = bookable();
        QCOMPARE(info.forCreation().stops()[0].name, std::nullopt);

        // The surrounding spaces are deliberate: forCreation() must trim both values, so "  Lan "
        // arrives as "Lan" and " 0909 " as "0909".
        info.forOtherBooking = ForOtherBookingInfo(QStringLiteral("  Lan "), QStringLiteral(" 0909 "));
        const OrderInfo sent = info.forCreation();
        QCOMPARE(sent.stops()[0].name, QStringLiteral("Lan"));
        QCOMPARE(sent.stops()[0].mobile, QStringLiteral("0909"));
        QCOMPARE(sent.stops()[1].name, std::nullopt);
        // The order being booked keeps its own pickup: a passenger removed later is gone.
        QVERIFY(sent.path != info.path);
        QCOMPARE(info.stops()[0].name, std::nullopt);

        OrderInfo empty(std::nullopt, QList<RouteStop>{}, {.forOtherBooking = ForOtherBookingInfo("Lan", "0909")});
        // With a passenger but no stops there is no pickup to write to, and the call must cope
        // with the empty list.
        QVERIFY(empty.forCreation().stops().isEmpty());
    }

    void estimateInputsChangeWithWhatIsPriced()
    {
        const OrderInfo base = bookable(QStringLiteral("SALE"));
        const EstimateInputs before = base.estimateInputs();
        const auto changed = [&](const std::function<void(OrderInfo &)> &change) {
            OrderInfo info = base;
            // Stops are held through a shared pointer, so every copy gets its own list before the
            // change runs. Otherwise swapping the stops would also reorder those of base and spoil
            // the checks that follow.
            info.path = std::make_shared<QList<RouteStop>>(base.stops());
            change(info);
            return !(info.estimateInputs() == before);
        };
        QVERIFY(changed([](OrderInfo &o) { o.promoCode.reset(); }));
        QVERIFY(changed([](OrderInfo &o) { o.paymentMethod->methodId = QStringLiteral("other"); }));
        QVERIFY(changed([](OrderInfo &o) { o.path->swapItemsAt(0, 1); }));
        QVERIFY(changed([](OrderInfo &o) { o.requests = QList<SpecialRequest>{SpecialRequest{}}; }));
        QVERIFY(changed([](OrderInfo &o) { o.service->id = QStringLiteral("bike"); }));
        // Neither the passenger, the driver nor the arrival time is priced.
        QVERIFY(!changed([](OrderInfo &o) { o.forOtherBooking = ForOtherBookingInfo("Lan", "0909"); }));
        QVERIFY(!changed([](OrderInfo &o) { o.booknowSupplierId = QStringLiteral("drv-1"); }));
        QVERIFY(!changed([](OrderInfo &o) { o.eta = 3; }));
        // No code and an empty code ask the same.
        OrderInfo noCode = base;
        noCode.promoCode.reset();
        OrderInfo emptyCode = base;
        emptyCode.promoCode = QString();
        // An absent code and a null string must give equal inputs, so clearing the promo field
        // does not look like a reason for a new estimate.
        QCOMPARE(noCode.estimateInputs(), emptyCode.estimateInputs());
    }

    void bookingParams_data()
    {
        QTest::addColumn<BookingParams>("params");
        QTest::addColumn<bool>("valid");
        PendingOrder onePickup;
        onePickup.routeStops = {stop("A")};
        PendingOrder twoStops;
        twoStops.routeStops = {stop("A"), stop("B")};
        // Each row sets one member of the parameters.
        const auto with = [](auto set) {
            BookingParams params;
            set(params);
            return params;
        };
        QTest::newRow("nothing") << BookingParams{} << false;
        QTest::newRow("one stop") << with([](BookingParams &p) { p.routeStops = QList{stop("A")}; }) << false;
        QTest::newRow("two stops") << with([](BookingParams &p) {
            p.routeStops = QList{stop("A"), stop("B")};
        }) << true;
        // An order id is enough without any stops, whereas a route, given directly or inside a
        // pending order, needs two.
        QTest::newRow("order id only") << with([](BookingParams &p) { p.orderId = QStringLiteral("o1"); }) << true;
        QTest::newRow("pending order of one stop")
            << with([&](BookingParams &p) { p.pendingOrder = onePickup; }) << false;
        QTest::newRow("pending order of two stops")
            << with([&](BookingParams &p) { p.pendingOrder = twoStops; }) << true;
    }
    void bookingParams()
    {
        QFETCH(BookingParams, params);
        QTEST(params.isValid(), "valid");
    }
};

// Supplies main() with a core application and no GUI, so the tests run without a display. The moc
// include after it is needed because a Q_OBJECT class is defined in a source file rather than a
// header.
QTEST_GUILESS_MAIN(OrderRecordsTest)
#include "test_order_records.moc"
