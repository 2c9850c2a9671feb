// The three request bodies: keys, their order, nulls and the stated substitutes.

#include "data/datasources/remote/params/create_order_request_params.h"
#include "data/datasources/remote/params/estimate_fee_request_params.h"
#include "domain/usecases/params/add_save_place_params.h"

#include "support/json_text.h"

#include <QTest>

using namespace corvela;
using corvela::test::j;

namespace {

// Compared as text, so a failure shows both values.
QString dumped(const Json &json)
{
    // dump() writes members in the order the object holds them, so comparing these texts also
    // compares the order of the keys.
    return QString::fromStdString(json.dump());
}

QStringList keysOf(const Json &object)
{
    // Kept in the order of the object and not sorted, because the tests check the sequence in
    // which keys are sent.
    QStringList keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.append(QString::fromStdString(it.key()));
    return keys;
}

RouteStop pickupAtGate()
{
    // The second entrance carries the true flag and is the chosen one. The stop and both entrances
    // have different coordinates (10.0, 10.5 and 10.25 for latitude), so the body shows which of
    // them was used.
    return RouteStop(QStringLiteral("Market, Street"), 10.0, 106.0, QStringLiteral("Market"),
                     {.entrances = QList{Entrance{"North gate", "Gate 1", {10.5, 106.5}, false},
                                         Entrance{"South gate", "Gate 2", {10.25, 106.25}, true}},
                      .mobile = QStringLiteral("0901"),
                      .name = QStringLiteral("An")});
}

// Builds an order with every optional part that the bodies read filled in. Each call returns a new
// one, so no test can disturb another.
OrderInfo fullOrder()
{
    ServiceProvider car;
    car.id = QStringLiteral("car");
    car.defaultVehicles = {QStringLiteral("sedan"), QStringLiteral("suv")};
    PaymentMethod card;
    // The code and the type differ on purpose of comparison: both bodies must send "CARD", the
    // type in upper case, and not this code.
    card.code = QStringLiteral("VISA_DIRECT");
    card.methodType = QStringLiteral("card");
    card.methodId = QStringLiteral("card-7");
    EstimatedFee fee;
    fee.totalPay = 45000.5;
    SpecialRequest helmet;
    helmet.id = QStringLiteral("helmet");
    return OrderInfo(QStringLiteral("SALE"),
                     QList{pickupAtGate(), RouteStop("Airport, Tan Binh", 10.8, 106.65, "Airport")},
                     {.service = car,
                      .paymentMethod = card,
                      .estimatedFee = fee,
                      .eta = 3.0,
                      .forOtherBooking = ForOtherBookingInfo("Lan", "0909"),
                      .booknowSupplierId = QStringLiteral("d1"),
                      .requests = QList{helmet}});
}

} // namespace

// Turns orders into the estimate, create-order and saved-place bodies and compares the JSON as
// text, including key order. Each order body is tested with a full order and a bare one, since
// they replace missing values differently. The helpers above supply the full order, and the bare
// ones are built inside the tests.
class RequestBodiesTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void estimateOfFullOrder()
    {
        const Json body = EstimateFeeRequestParams::fromOrderInfo(fullOrder()).toJson();
        // Both sides are ordered lists, so a key that moves fails just like one that is missing.
        QCOMPARE(keysOf(body), (QStringList{"order_time", "payment_method", "path", "services", "promo_code"}));
        QCOMPARE(dumped(body["order_time"]), dumped(Json(0)));
        QCOMPARE(dumped(body["payment_method"]), dumped(Json("CARD")));
        // An estimate always takes a list of services; for a single order it holds the order's own
        // service with the ids of its requests.
        QCOMPARE(dumped(body["services"]),
                 dumped(Json::parse(j("[{'_id':'car','requests':[{'_id':'helmet'}]}]").toStdString())));
        QCOMPARE(dumped(body["promo_code"]), dumped(Json("SALE")));
        // The pickup is sent at its chosen entrance and under its label.
        QCOMPARE(dumped(body["path"][0]),
                 QString::fromUtf8(j("{'address':'Gate 2 - Market, Street','short_address':'Gate 2 - Market',"
                                     "'lat':10.25,'lng':106.25,'remarks':null,'name':'An','mobile':'0901'}")));
        // The second stop must be there too; only the first is compared in detail.
        QCOMPARE(body["path"].size(), size_t(2));
    }

    void estimateOfBareOrder()
    {
        // No promo code, service or payment method, and one stop without an entrance or contact.
        const OrderInfo bare(std::nullopt, QList{RouteStop("A", 1.5, 2.5, "A")});
        const Json body = EstimateFeeRequestParams::fromOrderInfo(bare).toJson();
        // The substitutes differ by key. A missing payment method or contact is null, a missing
        // promo code is an empty text, and a missing service still gives one entry with an empty
        // id and no requests.
        QCOMPARE(QString::fromStdString(body.dump()),
                 QStringLiteral(
                     "{\"order_time\":0,\"payment_method\":null,\"path\":[{\"address\":\"A\",\"short_address\":\"A\","
                     "\"lat\":1.5,\"lng\":2.5,\"remarks\":null,\"name\":null,\"mobile\":null}],"
                     "\"services\":[{\"_id\":\"\",\"requests\":[]}],\"promo_code\":\"\"}"));
    }

    void estimateOfEveryService()
    {
        // The ride chooser's one request: the same route, payment and code for each service in
        // the order given; the selected requests go with the order's own service only.
        const Json body =
            EstimateFeeRequestParams::forServices(fullOrder(), {QStringLiteral("bike"), QStringLiteral("car")})
                .toJson();
        // The estimate for the order alone serves as the reference, so only the list of services
        // may differ between the two.
        const Json one = EstimateFeeRequestParams::fromOrderInfo(fullOrder()).toJson();
        QCOMPARE(dumped(body["services"]),
                 dumped(Json::parse(
                     j("[{'_id':'bike','requests':[]},{'_id':'car','requests':[{'_id':'helmet'}]}]").toStdString())));
        // Compares every key except services, which was checked just above.
        for (const char *key : {"order_time", "payment_method", "path", "promo_code"})
            QCOMPARE(dumped(body[key]), dumped(one[key]));
    }

    void createOrderOfFullOrder()
    {
        const Json body = CreateOrderRequestParams::fromEntity(fullOrder()).toJson();
        // Ten keys, the count that the attribution test below builds on.
        QCOMPARE(keysOf(body),
                 (QStringList{"service_id", "path", "payment_method", "method_id", "total_pay", "order_type",
                              "requests", "promo_code", "booknow_supplier_id", "allowed_vehicles"}));
        QCOMPARE(dumped(body["service_id"]), dumped(Json("car")));
        QCOMPARE(dumped(body["payment_method"]), dumped(Json("CARD")));
        // The method id is the card's own, sent beside the type, so the two fields come from
        // different members of the payment method.
        QCOMPARE(dumped(body["method_id"]), dumped(Json("card-7")));
        QCOMPARE(dumped(body["total_pay"]), dumped(Json(45000.5)));
        // The order sets no such value, and the bare order below gets the same text.
        QCOMPARE(dumped(body["order_type"]), dumped(Json("ride-hailing")));
        QCOMPARE(dumped(body["requests"]), dumped(Json::parse(j("[{'_id':'helmet'}]").toStdString())));
        QCOMPARE(dumped(body["booknow_supplier_id"]), dumped(Json("d1")));
        // The list comes from the default vehicles of the service, in their order.
        QCOMPARE(dumped(body["allowed_vehicles"]), dumped(Json::parse(j("['sedan','suv']").toStdString())));
        // The position of the chosen entrance goes out here as well, as in the estimate, and not
        // the 10.0 of the stop.
        QCOMPARE(dumped(body["path"][0]["lat"]), dumped(Json(10.25)));
        QCOMPARE(dumped(body["path"][0]["short_address"]), dumped(Json("Gate 2 - Market")));
        // The other passenger travels only in the pickup stop, once the booking puts it there.
        QCOMPARE(dumped(body["path"][0]["name"]), dumped(Json("An")));
    }

    void createOrderOfBareOrder()
    {
        // A service with an id but no vehicles, to be told apart from an order that has no service
        // at all.
        ServiceProvider noVehicles;
        noVehicles.id = QStringLiteral("bike");
        const OrderInfo bare(std::nullopt, QList<RouteStop>{}, {.service = noVehicles});
        const Json body = CreateOrderRequestParams::fromEntity(bare).toJson();
        // Here a missing promo code is null, where the estimate sends an empty text. An empty path
        // stays an empty list.
        QCOMPARE(
            QString::fromStdString(body.dump()),
            QStringLiteral("{\"service_id\":\"bike\",\"path\":[],\"payment_method\":null,\"method_id\":null,"
                           "\"total_pay\":null,\"order_type\":\"ride-hailing\",\"requests\":[],\"promo_code\":null,"
                           "\"booknow_supplier_id\":null,\"allowed_vehicles\":[]}"));
        const Json noService = CreateOrderRequestParams::fromEntity(OrderInfo()).toJson();
        QCOMPARE(dumped(noService["service_id"]), QStringLiteral("null"));
        // Without a service the list is null, while a service that has no vehicles gives [] above.
        QCOMPARE(dumped(noService["allowed_vehicles"]), QStringLiteral("null"));
    }

    // Ten keys without attribution data, twelve with; a missing entry is sent as null.
    void attributionData_data()
    {
        // An empty conversion means that the field is left unset, which differs from the JSON
        // object {} in the last row. The expected values are JSON texts as well.
        QTest::addColumn<QByteArray>("conversion");
        QTest::addColumn<int>("keys");
        QTest::addColumn<QByteArray>("conversionData");
        QTest::addColumn<QByteArray>("appsflyerId");
        QTest::newRow("none") << QByteArray() << 10 << QByteArray() << QByteArray();
        // The extra key x must not reach the body: only the two known entries are picked out.
        QTest::newRow("both entries")
            << j("{'conversion_data':{'media_source':'fb','af_status':'Non-organic'},'appsflyer_id':'af-1','x':1}")
            << 12 << j("{'media_source':'fb','af_status':'Non-organic'}") << j("'af-1'");
        // The presence of the object decides, not its content, so {} still adds both keys and
        // brings the count to twelve.
        QTest::newRow("empty object") << QByteArray("{}") << 12 << QByteArray("null") << QByteArray("null");
    }
    void attributionData()
    {
        QFETCH(QByteArray, conversion);
        QFETCH(QByteArray, conversionData);
        QFETCH(QByteArray, appsflyerId);
        // fromEntity fills in what the order knows; the attribution data is set on the params
        // afterwards.
        CreateOrderRequestParams params = CreateOrderRequestParams::fromEntity(fullOrder());
        if (!conversion.isEmpty())
            params.conversionData = parseJson(conversion);
        const Json body = params.toJson();
        // QTEST compares with the column named keys, which holds an int, so the size is converted
        // to the same type.
        QTEST(int(body.size()), "keys");
        // The row without data has empty expected texts, which parseJson would refuse.
        if (!conversion.isEmpty()) {
            // mid(10) skips the ten regular keys, so this also proves that the two extra ones come
            // last, in this order.
            QCOMPARE(keysOf(body).mid(10), (QStringList{"conversion_data", "appsflyer_id"}));
            QCOMPARE(dumped(body["conversion_data"]), dumped(parseJson(conversionData)));
            QCOMPARE(dumped(body["appsflyer_id"]), dumped(parseJson(appsflyerId)));
        }
    }

    void savedPlace()
    {
        // The values are matched to the members by position. The two nullopt entries are the
        // address detail and the contact number, and their keys are still sent, as null.
        const AddSavePlaceParams params{QStringLiteral("Gym"),
                                        QStringLiteral("1 Nguyen Hue"),
                                        QStringLiteral("favorite_location"),
                                        {106.70, 10.77},
                                        std::nullopt,
                                        QStringLiteral("Mai"),
                                        std::nullopt};
        // The location is an array with the longitude first, 106.7 and then 10.77, unlike the lat
        // and lng keys of a route stop.
        QCOMPARE(QString::fromStdString(params.toJson().dump()),
                 QStringLiteral("{\"name\":\"Gym\",\"address\":\"1 Nguyen Hue\",\"type\":\"favorite_location\","
                                "\"location\":[106.7,10.77],\"address_detail\":null,\"contact_name\":\"Mai\","
                                "\"contact_number\":null}"));
    }
};

QTEST_GUILESS_MAIN(RequestBodiesTest)
#include "test_request_bodies.moc"
