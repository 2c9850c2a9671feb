// The typed clients against the sandbox: every endpoint's request as the sandbox received it,
// the base address each one uses, path parameters that cannot change the path, and answers of
// the wrong shape failing as values.

#include "data/datasources/remote/api_service.h"
#include "data/datasources/remote/geo_api_service.h"
#include "data/repositories/repository_mixin.h"
#include "support/json_text.h"
#include "support/log_capture.h"
#include "support/sandbox_fixture.h"

#include <QCoroTask>
#include <QTest>

#include <functional>

using namespace corvela;
using corvela::sandbox::InjectRule;
using corvela::test::j;
using Query = QList<std::pair<QString, QString>>;

namespace {

// The nearby-driver row passes this as an argument and expects the same text in the query, so it
// need not match the session token held in `config`.
const QString token = QStringLiteral("sbx-access-0001");

// The first argument of the stop becomes a full address and the last stays the bare name: "Ben
// Thanh Market" gives "Ben Thanh Market, District 1, Ho Chi Minh City" plus "Ben Thanh Market".
RouteStop stop(const QString &name, double lat, double lng)
{
    return RouteStop(name + QStringLiteral(", District 1, Ho Chi Minh City"), lat, lng, name);
}

// Builds an estimate request for a single service, paid with CASH and without a promo code unless
// the caller says otherwise. The optionals are taken by value, so they can be moved into the body.
EstimateFeeRequestParams estimateBody(const QString &serviceId, QList<RouteStop> path,
                                      std::optional<QString> promo = {},
                                      std::optional<QString> payment = QStringLiteral("CASH"))
{
    EstimateFeeRequestParams body;
    body.paymentMethod = std::move(payment);
    for (const RouteStop &s : path)
        body.path.append(RouteStopModel::fromEntity(s));
    // Exactly one service is asked for, which is why the estimate row below expects exactly one
    // fee back.
    body.services = {ServiceRequestParams{serviceId, std::nullopt}};
    body.promoCode = std::move(promo);
    return body;
}

} // namespace

// Each test talks through real clients to a local sandbox server, then inspects either the
// returned value or the requests the server recorded. `init` builds the whole chain again for
// every test and every data row, so requests, injected answers and orders do not carry over.
class ApiServicesTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::SandboxFixture> sandbox;
    // Shared with the client and the services. The secrets test reads its tokens both before and
    // after a refresh, so both generations are searched for.
    std::shared_ptr<AppConfig> config;
    // One client serves `api`, `geo` and the keyless service of the last test, so a traffic sink
    // set on it sees the calls of all of them.
    std::shared_ptr<HttpClient> client;
    std::unique_ptr<ApiServices> api;
    // Kept apart from `api` because it is built from a base address and a key directly, not from
    // the whole configuration.
    std::unique_ptr<GeoApiService> geo;

    // Dereferences the fixture, so it may be used only between `init` and `cleanup`.
    sandbox::SandboxServer &server() { return sandbox->server(); }

    // Builds the chain in dependency order: configuration, client, then the services that hold
    // both. It may be called again within a test to change environment; the sandbox and its
    // recorded requests stay the same. Within this class the name hides `QObject::connect`.
    void connect(const QString &env)
    {
        config = sandbox->appConfig(env);
        client = std::make_shared<HttpClient>(config);
        // Starts with an empty sink; the secrets test installs its own to collect the traffic
        // text.
        client->setTrafficSink({});
        api = std::make_unique<ApiServices>(client, config);
        geo = std::make_unique<GeoApiService>(client, config->envConfig->gatewayBaseUrl,
                                              sandbox->settings().geocodingKey);
    }

    // Blocks until the task is done while events keep running, so the server's answer can arrive.
    // Use it only for calls expected to succeed; expected failures go through `handleException`.
    template<typename T> T await(QCoro::Task<T> task) { return QCoro::waitFor(std::move(task)); }

    // The transport failure of a call expected to fail; waiting on a task that throws would never
    // return, so the call runs inside the catching wrapper.
    template<typename Call> std::shared_ptr<const HttpClientError> httpFailure(Call call)
    {
        // `discardValue` drops the result's type, so calls returning lists, orders or places all
        // fit one `DataState<Unit>`.
        const DataState<Unit> result = QCoro::waitFor(handleException([&] { return discardValue(call()); }));
        // The cast gives null for an error of another kind as well as for no error at all, so
        // callers check the pointer before they read the status.
        return std::dynamic_pointer_cast<const HttpClientError>(result.error());
    }

private Q_SLOTS:
    // Qt Test runs this before each test function, and once per row for the data-driven ones.
    void init()
    {
        sandbox = std::make_unique<test::SandboxFixture>();
        // The paths expected in the endpoint table are those of this environment; only the
        // estimator address test switches to another.
        connect(QStringLiteral("prod"));
    }
    // Runs after every test, also after a failed one.
    void cleanup()
    {
        // Users go before what they use: the services before the client, and the client before the
        // sandbox whose server it talks to. `config` is simply replaced by the next `connect`.
        geo.reset();
        api.reset();
        client.reset();
        sandbox.reset();
    }

    // Walks a table of calls in order and compares the last request the server received with the
    // row's expectation. This is one test and not a data-driven one because some rows build on
    // earlier ones, which a fresh sandbox per row would break.
    void everyEndpointOnTheWire()
    {
        // Passed to the place calls as an argument and expected again as `api_key` in their
        // queries.
        const QString key = sandbox->settings().placesKey;
        // Two stops, used for both the estimate and the created order; the order detail row
        // expects a path of the same length.
        const QList<RouteStop> route = {stop(QStringLiteral("Ben Thanh Market"), 10.7725, 106.698),
                                        stop(QStringLiteral("Saigon Central Post Office"), 10.7799, 106.6999)};
        // The same object is sent and serialised for the expected body, so that row fails if the
        // client adds, drops or reorders anything relative to `toJson`.
        const EstimateFeeRequestParams estimate = estimateBody(QStringLiteral("svc_car4"), route);
        // The coordinates are longitude first, {106.70, 10.77}, while the service calls below take
        // latitude first.
        AddSavePlaceParams place{QStringLiteral("Gym"),
                                 QStringLiteral("Hoa Sen Gym, 3 Le Loi"),
                                 QStringLiteral("favorite_location"),
                                 {106.70, 10.77},
                                 std::nullopt,
                                 std::nullopt,
                                 std::nullopt};

        // `call` performs the request and checks the decoded answer; the other fields describe the
        // request as the server must have seen it.
        struct Case
        {
            const char *name;
            std::function<void()> call;
            QByteArray method;
            QString path;
            Query query;
            QByteArray body; // empty = none
            // Compared in every row, including those that leave it empty. Only the reverse
            // geocoding row sets it, so all the others, the nearby places call included, require
            // that no key is sent in this header.
            QByteArray apiKey = {};
        };
        // Carried across rows: the estimate creates it, the payment methods row adds the card, and
        // the create row adds service and path before sending. Moving one of these rows would
        // dereference an empty optional.
        std::optional<CreateOrderRequestParams> order;
        const QList<Case> cases = {
            {"getServiceList",
             [&] { QVERIFY(!await(api->getServiceList(10.7725, 106.698, QStringLiteral("RIDE"))).isEmpty()); },
             "GET",
             "/ride/v1/order/service_types",
             {{"lat", "10.7725"}, {"lng", "106.698"}, {"delivery_type", "RIDE"}},
             {}},
            {"estimateFee",
             [&] {
                 const auto fees = await(api->estimateFee(estimate));
                 QCOMPARE(fees.size(), 1);
                 QVERIFY(fees[0].data);
                 // Starts a new order from the fee just quoted, so the create call later sends
                 // back an estimate that this server issued.
                 order = CreateOrderRequestParams{};
                 order->estimatedFee = fees[0].data;
             },
             "POST",
             "/ride/api/v3/private/order/estimate",
             {},
             QByteArray::fromStdString(estimate.toJson().dump())},
            {"getOrderPaymentMethods",
             [&] {
                 const auto methods = await(api->getOrderPaymentMethods());
                 QCOMPARE(methods.size(), 4);
                 order->paymentMethod = methods[2]; // the card
                 QVERIFY(order->paymentMethod->isCardType());
             },
             "GET",
             "/ride/api/v3/private/payment/customers/methods/ride",
             {},
             {}},
            {"createOrder",
             [&] {
                 // Takes the second service; `value(1)` yields a default-constructed one instead
                 // of asserting if the list is shorter.
                 order->service = await(api->getServiceList(10.7725, 106.698, QStringLiteral("RIDE"))).value(1);
                 order->path = route;
                 // The service lookup above sent a request of its own, so it is cleared to leave
                 // only the create call on record.
                 server().clearRequests();
                 QCOMPARE(await(api->createOrder(*order)).order.id.left(4), QStringLiteral("ord_"));
             },
             "POST",
             "/ride/api/v3/private/order/create",
             {},
             {}},
            {"getOrders",
             [&] {
                 // Runs after the create row and expects exactly one order in the four listed
                 // statuses. The commas and the space in "IN PROCESS" must survive encoding and
                 // decoding as one value.
                 QCOMPARE(await(api->getOrders(QStringLiteral("_id,status,service_id,service"),
                                               QStringLiteral("PAYING,ASSIGNING,ACCEPTED,IN PROCESS")))
                              .size(),
                          1);
             },
             "GET",
             "/ride/api/v3/public/order/list",
             {{"fields", "_id,status,service_id,service"}, {"status", "PAYING,ASSIGNING,ACCEPTED,IN PROCESS"}},
             {}},
            {"getOrderDetail",
             [&] { QCOMPARE(await(api->getOrderDetail(QStringLiteral("ord_000001"))).path.size(), 2); },
             "GET",
             "/ride/api/v3/private/order/detail/ord_000001",
             {},
             {}},
            {"getNearByDriver",
             [&] {
                 // The token travels as a query parameter here, which is why the secrets test also
                 // covers this call.
                 QVERIFY(!await(api->getNearByDriver(10.7725, 106.698, QStringLiteral("svc_bike"), token)).isEmpty());
             },
             "GET",
             "/ride/v1/order/nearby_suppliers",
             {{"lat", "10.7725"}, {"lng", "106.698"}, {"service_id", "svc_bike"}, {"token", token}},
             {}},
            {"eta",
             [&] { QVERIFY(await(api->eta(10.7725, 106.698, 10.78, 106.7)).eta >= 1); },
             "GET",
             "/gw/ml/ride_hailing_eta",
             {{"lat_a", "10.7725"}, {"lng_a", "106.698"}, {"lat_b", "10.78"}, {"lng_b", "106.7"}},
             {}},
            {"getPromoCodePage",
             [&] {
                 PromoCodePageQuery q;
                 q.serviceId = QStringLiteral("svc_car4");
                 q.paymentMethod = QStringLiteral("CASH");
                 // Expected in the query as "120000", without decimals, separators or an exponent.
                 q.orderFee = 120000;
                 q.lat = 10.7725;
                 q.lng = 106.698;
                 // The drop-offs are already JSON text and must arrive as one parameter, quotes
                 // and brackets intact after decoding.
                 q.dropOffs = QStringLiteral("[{\"lat\":10.7799,\"lng\":106.6999}]");
                 q.count = 20;
                 q.offset = 0;
                 QVERIFY(!await(api->getPromoCodePage(q)).isEmpty());
             },
             "GET",
             "/ride/api/v3/private/promotion/list",
             {{"service_id", "svc_car4"},
              {"payment_method", "CASH"},
              {"order_fee", "120000"},
              {"lat", "10.7725"},
              {"lng", "106.698"},
              {"drop_offs", "[{\"lat\":10.7799,\"lng\":106.6999}]"},
              {"count", "20"},
              {"offset", "0"}},
             {}},
            {"getPromoCode",
             [&] { QCOMPARE(await(api->getPromoCode(QStringLiteral("WELCOME50"))).id, QStringLiteral("WELCOME50")); },
             "GET",
             "/ride/api/v3/private/promotion/WELCOME50",
             {},
             {}},
            {"getSavePlaces",
             [&] { QCOMPARE(await(api->getSavePlaces()).size(), 3); },
             "GET",
             "/ride/api/v3/private/user-place",
             {},
             {}},
            {"addSavePlace",
             [&] {
                 QCOMPARE(await(api->addSavePlace(place)).location.coordinates, (QList<double>{106.70, 10.77}));
             },
             "POST",
             "/ride/api/v3/private/user-place",
             {},
             QByteArray::fromStdString(place.toJson().dump())},
            {"getDriverInfoBookNow",
             [&] {
                 // The code becomes the last path segment while the service id goes into the
                 // query.
                 QCOMPARE(await(api->getDriverInfoBookNow(QStringLiteral("7142"), QStringLiteral("svc_bike"))).id,
                          std::optional(QStringLiteral("drv_1001")));
             },
             "GET",
             "/ride/api/v3/private/supplier/booknow-code/7142",
             {{"service_id", "svc_bike"}},
             {}},
            {"queryAutoComplete without source",
             [&] {
                 // Without a source the request goes to the `dplaces` address, and the query has
                 // no `source` parameter at all, not an empty one.
                 QVERIFY(!await(api->queryAutoComplete(QStringLiteral("market"), key, std::nullopt, 106.7, 10.77))
                              .features.isEmpty());
             },
             "GET",
             "/gw/dplaces/ios/v2/autocomplete",
             {{"text", "market"}, {"api_key", key}, {"focus.point.lon", "106.7"}, {"focus.point.lat", "10.77"}},
             {}},
            {"queryAutoComplete google",
             [&] {
                 // Naming google switches the path to `gplaces` and adds `source`. The missing
                 // focus point leaves both focus parameters out, so three parameters remain.
                 QCOMPARE(await(api->queryAutoComplete(QStringLiteral("Market"), key, QStringLiteral("google"),
                                                       std::nullopt, std::nullopt))
                              .sourceList,
                          QStringList{QStringLiteral("google")});
             },
             "GET",
             "/gw/gplaces/ios/v2/autocomplete",
             {{"text", "Market"}, {"api_key", key}, {"source", "google"}},
             {}},
            {"getPlaceDetail without session token",
             [&] {
                 // With neither session token nor source, both parameters are omitted and the
                 // `dplaces` address is used. The latitude returned is that of the first stop of
                 // `route`.
                 QCOMPARE(await(api->getPlaceDetail(QStringLiteral("plc_00002"), key, std::nullopt,
                                                    ApiServices::placeDetailFields, std::nullopt,
                                                    QStringLiteral("Ben Thanh Market")))
                              .lat,
                          std::optional(10.7725));
             },
             "GET",
             "/gw/dplaces/ios/v2/detail",
             {{"place_id", "plc_00002"},
              {"api_key", key},
              {"fields", "name,formatted_address,types,geometry"},
              {"address", "Ben Thanh Market"}},
             {}},
            {"getPlaceDetail google",
             [&] {
                 // The counterpart with both optionals set: `sessiontoken` comes before `fields`
                 // and `source` before `address`. The answer is ignored, as only the request
                 // matters here.
                 await(api->getPlaceDetail(QStringLiteral("plc_00002"), key, QStringLiteral("sess_1"),
                                           ApiServices::placeDetailFields, QStringLiteral("google"),
                                           QStringLiteral("Ben Thanh Market")));
             },
             "GET",
             "/gw/gplaces/ios/v2/detail",
             {{"place_id", "plc_00002"},
              {"api_key", key},
              {"sessiontoken", "sess_1"},
              {"fields", "name,formatted_address,types,geometry"},
              {"source", "google"},
              {"address", "Ben Thanh Market"}},
             {}},
            {"getGeoLocation",
             [&] {
                 // The radius must be written as "10.0", keeping its decimal. This row also
                 // expects the key in the `Api-Key` header, behind the prefix "mobile_ " with its
                 // trailing space, and not in the query.
                 QCOMPARE(
                     await(geo->getGeoLocation(10.7725, 106.698, QStringLiteral("corvela"), QStringLiteral("VN"), 10.0))
                         .properties.placeId,
                     std::optional(QStringLiteral("plc_00002")));
             },
             "GET",
             "/gw/geo/v2/reverse",
             {{"lat", "10.7725"},
              {"lng", "106.698"},
              {"profile", "corvela"},
              {"boundary.country", "VN"},
              {"boundary.circle.radius", "10.0"}},
             {},
             "mobile_ " + sandbox->settings().geocodingKey.toUtf8()},
            {"getNearByLocation",
             [&] { QVERIFY(!await(geo->getNearByLocation(10.7725, 106.698)).isEmpty()); },
             "GET",
             "/gw/geo/nearby",
             {{"point.lat", "10.7725"}, {"point.lon", "106.698"}},
             {}},
        };

        for (const Case &c : cases) {
            // Each row starts with an empty record, so a call that sends nothing cannot pass on
            // the previous row's request.
            server().clearRequests();
            c.call();
            // A failed check inside the lambda returns only from the lambda. Without this test the
            // loop would go on, and later rows would use an order that was never filled in.
            if (QTest::currentTestFailed())
                QFAIL(c.name);
            const auto received = server().requests();
            QVERIFY2(!received.isEmpty(), c.name);
            // The last request is the one under test, whatever else the call had to send before
            // it.
            const auto &last = received.last();
            QVERIFY2(last.method == c.method, c.name);
            // The path may match as received or after percent-decoding; the exact encoding is
            // pinned by the path parameter test.
            QVERIFY2(last.path() == c.path || QUrl::fromPercentEncoding(last.path().toUtf8()) == c.path,
                     qPrintable(QString::fromLatin1(c.name) + QStringLiteral(": ") + last.path()));
            // Both sides are ordered lists of pairs, so the order of the parameters counts as well
            // as their values.
            QVERIFY2(last.query() == c.query,
                     qPrintable(QString::fromLatin1(c.name) + QStringLiteral(": ") + last.url));
            // Rows without an expected body skip this comparison; the create row is one of them
            // although it is a POST.
            if (!c.body.isEmpty())
                QVERIFY2(last.body == c.body,
                         qPrintable(QString::fromLatin1(c.name) + QStringLiteral(": ") + QString::fromUtf8(last.body)));
            QVERIFY2(last.header("Api-Key") == c.apiKey, c.name);
            QVERIFY2(last.header("Accepts-Version") == "2", c.name);
        }
    }

    // The estimator endpoint keeps its last segment in every environment and only what stands
    // before it changes: the gateway for prod, a separate staging prefix for uat and stg.
    void etaUsesTheEnvironmentsEstimatorAddress_data()
    {
        QTest::addColumn<QString>("env");
        QTest::addColumn<QString>("path");
        QTest::newRow("prod") << "prod"
                              << "/gw/ml/ride_hailing_eta";
        QTest::newRow("uat") << "uat"
                             << "/eta-uat/staging/api/v1/ride_hailing_eta";
        QTest::newRow("stg") << "stg"
                             << "/eta-stg/staging/api/v1/ride_hailing_eta";
    }
    void etaUsesTheEnvironmentsEstimatorAddress()
    {
        QFETCH(QString, env);
        QFETCH(QString, path);
        // Replaces the prod clients made by `init`. Nothing has been sent yet, so the first
        // recorded request below is the first estimate of this environment.
        connect(env);
        const Eta near = await(api->eta(10.7725, 106.698, 10.7735, 106.699));
        // The near point is about 0.001 degrees away on each axis, the far one about 0.08 in
        // latitude and 0.05 in longitude, so the answer must grow with the distance.
        const Eta far = await(api->eta(10.7725, 106.698, 10.85, 106.75));
        QVERIFY(far.eta > near.eta);
        QCOMPARE(server().requests().value(0).path(), path);
    }

    // Expected paths are in their encoded form, as they appear on the wire.
    void pathParametersStayOneSegment_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("path");
        // With its slashes left bare, this code would resolve to `/ride/api/v3/private/x`, a
        // different endpoint. Encoded as %2F they are plain characters, and the dots between them
        // no longer form segments.
        QTest::newRow("climbing") << "A/../../x"
                                  << "/ride/api/v3/private/promotion/A%2F..%2F..%2Fx";
        // Left bare, `?` would start a query and `#` a fragment, so the server would look up just
        // "X".
        QTest::newRow("query") << "X?a=1#f"
                               << "/ride/api/v3/private/promotion/X%3Fa%3D1%23f";
        // A space in a path is %20; a plus sign would be read as a literal plus there.
        QTest::newRow("space") << "WELCOME 50"
                               << "/ride/api/v3/private/promotion/WELCOME%2050";
    }
    void pathParametersStayOneSegment()
    {
        QFETCH(QString, code);
        QFETCH(QString, path);
        // None of the codes exists, so the server's own "not found" answer shows that the request
        // reached the promo code endpoint and was not routed elsewhere.
        const auto failure = httpFailure([&] { return api->getPromoCode(code); });
        QVERIFY2(failure, "an unknown code was found");
        QCOMPARE(failure->status(), 404);
        QCOMPARE(failure->serverMessage(), std::optional(QStringLiteral("Promo code not found")));
        QCOMPARE(server().requests().value(0).path(), path);
    }

    // Encoding cannot help with these values: dots are not escaped, so "." and ".." would still be
    // resolved as path segments, and an empty value would leave no segment at all. All three calls
    // that put a parameter into the path are tried with each of them.
    void dotSegmentsAreRefusedBeforeSending()
    {
        for (const QString &code : {QString(), QStringLiteral("."), QStringLiteral("..")}) {
            const auto result = QCoro::waitFor(handleException([&] { return api->getPromoCode(code); }));
            QVERIFY(result.isFailed());
            const auto driver = QCoro::waitFor(
                handleException([&] { return api->getDriverInfoBookNow(code, QStringLiteral("svc_bike")); }));
            QVERIFY(driver.isFailed());
            const auto detail = QCoro::waitFor(handleException([&] { return api->getOrderDetail(code); }));
            QVERIFY(detail.isFailed());
        }
        // A failed result alone could also come from a server error; the empty record shows that
        // the calls stopped before the network.
        QCOMPARE(server().requests().size(), 0);
    }

    // Each row names a call and a body that the server will return with status 200.
    void answersOfTheWrongShapeFailAsValues_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("orders: object, not list") << "orders" << j("{'_id':'o1','status':'PAYING','service_id':'s'}");
        // The first element is valid, so this row requires one bad element to fail the whole list
        // instead of being skipped.
        QTest::newRow("orders: element without id")
            << "orders" << j("[{'_id':'o1','status':'PAYING','service_id':'s'},{'status':'PAYING','service_id':'s'}]");
        QTest::newRow("detail: empty body") << "detail" << QByteArray();
        // Valid JSON, but not an object, unlike the cut-off and HTML rows, which do not parse.
        QTest::newRow("detail: null") << "detail" << QByteArray("null");
        QTest::newRow("detail: html page")
            << "detail" << QByteArray("<!DOCTYPE html><html><body>Maintenance</body></html>");
        QTest::newRow("detail: cut off") << "detail" << QByteArray("{\"path\": [");
        QTest::newRow("services: missing name") << "services" << j("[{'_id':'s','icon_url':'i'}]");
        QTest::newRow("reverse: no data") << "reverse" << j("{'features':[]}");
        QTest::newRow("nearby: no source") << "nearby" << j("{'items':[]}");
        QTest::newRow("detail place: no location")
            << "place" << j("{'name':'x','formatted_address':'x','geometry':{}}");
        // A number sent as text must be rejected, not converted to 5.
        QTest::newRow("eta: text") << "eta" << j("{'eta':'5'}");
    }
    void answersOfTheWrongShapeFailAsValues()
    {
        QFETCH(QString, call);
        QFETCH(QByteArray, body);
        // Only part of each endpoint's path, which is enough for the rule to match; a new call
        // name in the rows needs an entry here and a branch below.
        const QHash<QString, QString> paths = {{"orders", "/order/list"},      {"detail", "/order/detail/ord_000001"},
                                               {"services", "/service_types"}, {"reverse", "/geo/v2/reverse"},
                                               {"nearby", "/geo/nearby"},      {"place", "/v2/detail"},
                                               {"eta", "/ride_hailing_eta"}};
        InjectRule rule;
        rule.path = paths.value(call);
        // A success status leaves the body as the only possible cause of the failure.
        rule.status = 200;
        rule.body = body;
        server().inject(rule);

        // Must exist before the call, so that the error logged while handling it is captured.
        test::LogCapture log;
        const QString key = sandbox->settings().placesKey;
        const DataState<Unit> result = QCoro::waitFor(handleException([&]() -> QCoro::Task<> {
            if (call == QLatin1String("orders"))
                return discardValue(api->getOrders(QStringLiteral("_id"), QStringLiteral("PAYING")));
            if (call == QLatin1String("detail"))
                return discardValue(api->getOrderDetail(QStringLiteral("ord_000001")));
            if (call == QLatin1String("services"))
                return discardValue(api->getServiceList(10.77, 106.7, QStringLiteral("RIDE")));
            if (call == QLatin1String("reverse"))
                return discardValue(
                    geo->getGeoLocation(10.77, 106.7, QStringLiteral("corvela"), QStringLiteral("VN"), 10.0));
            if (call == QLatin1String("nearby"))
                return discardValue(geo->getNearByLocation(10.77, 106.7));
            if (call == QLatin1String("place"))
                return discardValue(api->getPlaceDetail(QStringLiteral("plc_00002"), key, {}, {}, {}, {}));
            // The fallback branch, reached by the "eta" row; an unknown call name would end up
            // here too.
            return discardValue(api->eta(10.77, 106.7, 10.78, 106.71));
        }));
        QVERIFY(result.isFailed());
        QVERIFY(result.error());
        QVERIFY(
            !dynamic_cast<const HttpClientError *>(result.error().get())); // a decoding failure, not a transport one
        // A server message belongs to an answer the server marked as failed, which this is not.
        QCOMPARE(result.error()->serverMessage(), std::nullopt);
        QCOMPARE(log.errors.size(), 1);
    }

    // No results is a success with an empty list, in contrast to the nearby row above, where a
    // malformed answer must fail.
    void nearbyWithNoPlacesIsAnEmptyList()
    {
        QCOMPARE(await(geo->getNearByLocation(21.0285, 105.8542)).size(), 0); // far from every fixture place
    }

    // JSON is read whatever the answer's content type says; a body that is not JSON fails, and
    // names the type when the answer declared one that is not JSON.
    void contentTypeOnlyExplainsFailures_data()
    {
        QTest::addColumn<QByteArray>("contentType"); // empty: none sent
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("named"); // in the error; empty: the call succeeds
        const QByteArray json = j("[{'_id':'o1','status':'PAYING','service_id':'s'}]");
        const QByteArray html = "<!DOCTYPE html><html><body>Service unavailable</body></html>";
        QTest::newRow("JSON, no type") << QByteArray() << json << QString();
        QTest::newRow("JSON, JSON with charset") << QByteArray("application/json; charset=utf-8") << json << QString();
        QTest::newRow("JSON, plain text type") << QByteArray("text/plain") << json << QString();
        QTest::newRow("HTML page") << QByteArray("text/html; charset=UTF-8") << html << "the answer is text/html";
        QTest::newRow("HTML page, no type") << QByteArray() << html << "";
        // The declared type is JSON although the body is not, so the error has no telling type to
        // name and must not mention text/html.
        QTest::newRow("HTML page, JSON type") << QByteArray("application/json") << html << "";
    }
    void contentTypeOnlyExplainsFailures()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, named);
        InjectRule rule;
        rule.path = QStringLiteral("/order/list");
        rule.status = 200;
        rule.body = body;
        rule.contentType = contentType;
        server().inject(rule);
        test::LogCapture log;
        const DataState<Unit> result = QCoro::waitFor(handleException(
            [&] { return discardValue(api->getOrders(QStringLiteral("_id"), QStringLiteral("PAYING"))); }));
        // Success is decided by the body, since the JSON rows start with a bracket. `named` cannot
        // decide it, because it is also empty for two HTML rows that must fail.
        if (body.startsWith('[')) {
            QVERIFY2(!result.isFailed(), result.error() ? qPrintable(result.error()->message()) : "");
            return;
        }
        QVERIFY(result.isFailed());
        const QString message = result.error()->message();
        // Checks both directions: the type is named when the answer declared it, and is not
        // guessed from the HTML body when it was absent or wrong.
        QCOMPARE(message.contains(QLatin1String("text/html")), !named.isEmpty());
        if (!named.isEmpty())
            QVERIFY2(message.contains(named), qPrintable(message));
        // The logged text must contain the same message that the caller receives.
        QVERIFY2(log.errors.join(QLatin1Char('\n')).contains(message), qPrintable(log.errors.join(QLatin1Char('\n'))));
    }

    // The calls that carry credentials, service keys or card numbers, answered, refreshed and
    // failed: none of those values reaches the traffic log, the log or an error's text.
    void secretsStayOutOfLogsAndErrors()
    {
        QStringList traffic;
        // The sink refers to a local list, so this client must send nothing more once the method
        // has returned; `cleanup` then releases it.
        client->setTrafficSink([&](const QString &text) { traffic.append(text); });
        test::LogCapture log;
        QStringList failures;
        // Runs any call, reports whether it succeeded and keeps the message of a failure, so the
        // error texts can be searched together with the logs.
        const auto outcome = [&](auto call) {
            const DataState<Unit> result = QCoro::waitFor(handleException([&] { return discardValue(call()); }));
            if (result.isFailed())
                failures.append(result.error()->message());
            return !result.isFailed();
        };
        const QString placesKey = sandbox->settings().placesKey;
        const QString geocodingKey = sandbox->settings().geocodingKey;
        // Must equal the number in the injected JSON below, and its last four digits are the ones
        // expected in the masked form.
        const QString card = QStringLiteral("4111110987654242");
        // Taken before the tokens expire, because the refresh replaces them.
        QStringList secrets = {config->token, config->refreshToken.value_or(QString()), placesKey, geocodingKey, card};

        server().expireTokens();
        QVERIFY(outcome([&] { return api->getSavePlaces(); })); // 401, refresh, retry
        // Adds the tokens in use after the refresh, so both the old and the new pair are searched
        // for.
        secrets << config->token << config->refreshToken.value_or(QString());

        const QByteArray methods =
            j("{'data':[{'name_vi_vn':'The Visa','name_en_us':'Visa card','code':'VISA','is_default':false,"
              "'description_vi_vn':null,'description_en_us':null,'icon_url':'i','enable':true,"
              "'short_name_vi_vn':null,'short_name_en_us':null,'method_id':'card_4f2a91','method_type':'card',"
              "'extra_data':{'card_type':'VISA','card_number':'4111110987654242','is_linked':true,'ref_id':'r'},"
              "'status':'active'}]}");
        InjectRule paymentMethods;
        paymentMethods.path = QStringLiteral("/payment/customers/methods/ride");
        paymentMethods.status = 200;
        paymentMethods.body = methods;
        server().inject(paymentMethods);
        QVERIFY2(outcome([&] { return api->getOrderPaymentMethods(); }), qPrintable(failures.join(QLatin1Char('\n'))));
        // Removes the final quote and the three closing brackets. The body no longer parses but
        // still holds the full card number, so the failure path has to mask it in text it cannot
        // decode.
        paymentMethods.body = methods.chopped(4); // cut short
        server().inject(paymentMethods);
        QVERIFY(!outcome([&] { return api->getOrderPaymentMethods(); }));

        QVERIFY(outcome(
            [&] { return api->queryAutoComplete(QStringLiteral("market"), placesKey, std::nullopt, 106.7, 10.77); }));
        QVERIFY(outcome([&] {
            return api->getPlaceDetail(QStringLiteral("plc_00002"), placesKey, QStringLiteral("sess_1"), {}, {}, {});
        }));
        QVERIFY(outcome([&] {
            return geo->getGeoLocation(10.7725, 106.698, QStringLiteral("corvela"), QStringLiteral("VN"), 10.0);
        }));
        QVERIFY(
            outcome([&] { return api->getNearByDriver(10.7725, 106.698, QStringLiteral("svc_bike"), config->token); }));

        // Failures name the address they were sent to.
        for (const QString &path : {QStringLiteral("/v2/autocomplete"), QStringLiteral("/geo/v2/reverse"),
                                    QStringLiteral("/order/nearby_suppliers")}) {
            // The autocomplete address carries the places key and the driver address the token, so
            // an error that quotes its address must mask them. The reverse call has its key in a
            // header instead.
            InjectRule html;
            html.path = path;
            html.status = 500;
            html.body = "<html><body>Internal error</body></html>";
            html.contentType = "text/html";
            server().inject(html);
        }
        QVERIFY(!outcome(
            [&] { return api->queryAutoComplete(QStringLiteral("market"), placesKey, std::nullopt, 106.7, 10.77); }));
        QVERIFY(!outcome([&] {
            return geo->getGeoLocation(10.7725, 106.698, QStringLiteral("corvela"), QStringLiteral("VN"), 10.0);
        }));
        QVERIFY(!outcome(
            [&] { return api->getNearByDriver(10.7725, 106.698, QStringLiteral("svc_bike"), config->token); }));
        // A refused refresh.
        server().expireTokens();
        // Makes the refresh itself fail, so the next call can neither use its expired token nor
        // get a new one.
        InjectRule refused;
        refused.path = QStringLiteral("/user/token/refresh");
        refused.status = 401;
        refused.body = j("{'message':'refresh token expired'}");
        server().inject(refused);
        QVERIFY(!outcome([&] { return api->getSavePlaces(); }));

        // The truncated payment methods, the three HTML errors and the refused refresh. A
        // different count would mean that some failure path was not searched.
        QCOMPARE(failures.size(), 5);
        const QString everything = (traffic + log.errors + log.debugs + failures).join(QLatin1Char('\n'));
        // These three checks come first because an empty capture would pass the search below. They
        // show that a card number, a query key and a header key were really recorded, in masked
        // form: 4111110987654242 appears as ***4242.
        QVERIFY(everything.contains(QLatin1String("\"card_number\":\"***4242\"")));
        QVERIFY(everything.contains(QLatin1String("api_key=***")));
        QVERIFY(everything.contains(QLatin1String("Api-Key: ***")));
        // `std::as_const` keeps the loop from detaching the shared list.
        for (const QString &secret : std::as_const(secrets)) {
            // A token missing from the configuration was stored as an empty string, which would
            // make the search meaningless, so it fails here.
            QVERIFY(!secret.isEmpty());
            QVERIFY2(!everything.contains(secret), qPrintable(secret + QStringLiteral(" leaked")));
        }
    }

    void geocodingHeaderIsDroppedWithoutKey()
    {
        // Uses the same client and address as `geo`, so the missing key is the only difference.
        GeoApiService keyless(client, config->envConfig->gatewayBaseUrl, std::nullopt);
        const auto failure = httpFailure([&] {
            return keyless.getGeoLocation(10.7725, 106.698, QStringLiteral("corvela"), QStringLiteral("VN"), 10.0);
        });
        QVERIFY2(failure, "the gateway accepted a request without key");
        QCOMPARE(failure->status(), 403);
        // Without a key the whole header must go, not just the key: a bare "mobile_ " prefix would
        // have a size above zero.
        QVERIFY(!server().requests().value(0).header("Api-Key").size());
    }
};

// The tests need an event loop for the network and the coroutines, but no GUI, so this main
// creates only a core application.
QTEST_GUILESS_MAIN(ApiServicesTest)
#include "test_api_services.moc"
