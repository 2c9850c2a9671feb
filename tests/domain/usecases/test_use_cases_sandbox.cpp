// Every use case end to end through the registry as start-up fills it: real HTTP against the
// sandbox, the record store in a temporary directory, the preferences in a temporary location.

#include "data/datasources/local/app_database.h"
#include "data/datasources/remote/api_service.h"
#include "domain/usecases/add_save_place_use_case.h"
#include "domain/usecases/create_order_use_case.h"
#include "domain/usecases/delete_pending_orders_use_case.h"
#include "domain/usecases/estimate_fee_use_case.h"
#include "domain/usecases/get_current_location_user_case.h"
#include "domain/usecases/get_driver_info_book_now_use_case.h"
#include "domain/usecases/get_eta_use_case.h"
#include "domain/usecases/get_geo_location_use_case.h"
#include "domain/usecases/get_local_route_stops_use_case.h"
#include "domain/usecases/get_near_by_locations_use_case.h"
#include "domain/usecases/get_on_going_orders_use_case.h"
#include "domain/usecases/get_order_detail_use_case.h"
#include "domain/usecases/get_order_payment_method_use_case.h"
#include "domain/usecases/get_pending_order_use_case.h"
#include "domain/usecases/get_place_detail_use_case.h"
#include "domain/usecases/get_promo_code_list_use_case.h"
#include "domain/usecases/get_promo_code_use_case.h"
#include "domain/usecases/get_save_places_use_case.h"
#include "domain/usecases/get_service_list_use_case.h"
#include "domain/usecases/get_special_request_tooltip_seen_use_case.h"
#include "domain/usecases/increase_special_request_tooltip_seen_use_case.h"
#include "domain/usecases/query_auto_complete_usecase.h"
#include "domain/usecases/save_last_use_payment_use_case.h"
#include "domain/usecases/save_pending_order_use_case.h"
#include "domain/usecases/save_route_stop_use_case.h"
#include "injector/injector.h"
#include "support/log_capture.h"
#include "support/sandbox_app.h"

#include <QCoroTask>
#include <QDateTime>
#include <QTest>
#include <QUrlQuery>

#include <cmath>

using namespace corvela;
using namespace corvela::test;

namespace {

// Ben Thanh Market and the Saigon Central Post Office in the sandbox's gazetteer.
const RouteStop kPickup(QStringLiteral("Ben Thanh Market, 247 Le Loi"), 10.7725, 106.698,
                        QStringLiteral("Ben Thanh Market"));
// Pickup and first drop-off make up the short bookings below; the third stop serves where a route
// needs more than one drop-off.
const RouteStop kDropOff(QStringLiteral("Saigon Central Post Office, 200 Cong Xa Paris"), 10.7799, 106.6999,
                         QStringLiteral("Saigon Central Post Office"));
const RouteStop kSecondDropOff(QStringLiteral("Saigon Railway Station, 121 Nguyen Thong"), 10.7824, 106.6771,
                               QStringLiteral("Saigon Railway Station"));

// Each call resolves the type again, so the tests hold no use case between steps. What one step
// leaves for the next has to pass through the stores, the preferences or the back end.
template<typename T> std::shared_ptr<T> get()
{
    return injector().get<T>();
}

// Gives the first value under the key. The marker for a missing key keeps a parameter that was
// left out apart from one sent with an empty value, which a plain empty string could not do.
QString queryValue(const sandbox::RecordedRequest &request, const QString &key)
{
    for (const auto &[k, v] : request.query())
        if (k == key)
            return v;
    return QStringLiteral("<absent>");
}

} // namespace

// One sandbox serves all the tests, which Qt Test runs in the order of declaration. Only the
// recorded requests are cleared in between; saved preferences, stored records and calls noted by
// the host stay unless a test removes them. A new test should therefore compare with a value it
// read first, or clean up behind itself.
class TestUseCasesSandbox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void registryMakesFreshUseCasesOverSharedServices();
    void bookingRoadFromServicesToOngoingOrder();
    void arrivalTimeOfTheNearestDriver();
    void lastUsedPaymentMethodIsTheDefault();
    void orderSentWithoutAnswerHoldsThePendingOrderBack();
    void pendingOrderIsKeptAloneAndCleared();
    void placesSearchDetailAndAddress();
    void savedPlacesAndRecentStops();
    void promoCodePagesAndSingleCodes();
    void driverByBookNowCodeAndTooltipCounter();
    void currentLocationFromTheDevice();
    void backEndFailuresBecomeFailures();

private:
    std::unique_ptr<SandboxApp> m_app;
};

void TestUseCasesSandbox::initTestCase()
{
    // The device stands about twenty metres from kPickup, so looking up its position should lead
    // to the market. The address and current location tests rely on these coordinates.
    m_app = std::make_unique<SandboxApp>(QStringLiteral("usecases"), DevicePosition{10.77261, 106.69812, 8});
}

void TestUseCasesSandbox::init()
{
    // The tests count requests by path, often expecting exactly one. Without this step they would
    // also count those of the tests before them.
    m_app->server().clearRequests();
}

void TestUseCasesSandbox::cleanupTestCase()
{
    m_app.reset();
}

void TestUseCasesSandbox::registryMakesFreshUseCasesOverSharedServices()
{
    // Both pointers stay alive until the comparison is done, so the second object cannot happen to
    // reuse the address of the first.
    QVERIFY(get<GetEtaUseCase>() != get<GetEtaUseCase>());
    QVERIFY(get<OrderRepository>() != get<OrderRepository>());
    QCOMPARE(get<AppConfig>(), m_app->config());
    // A second instance of the API services or the database would give use cases separate state,
    // so the registry must hand out the same object each time. The configuration and the location
    // service must be the very ones the sandbox holds.
    QCOMPARE(get<ApiServices>(), get<ApiServices>());
    QCOMPARE(get<AppDatabase>(), get<AppDatabase>());
    // The cast brings both sides to the same pointer type, which QCOMPARE requires.
    QCOMPARE(get<LocationService>(), std::static_pointer_cast<LocationService>(m_app->location()));
}

void TestUseCasesSandbox::bookingRoadFromServicesToOngoingOrder()
{
    const auto services = QCoro::waitFor(get<GetServiceListUseCase>()->call({kPickup.lat, kPickup.lng}));
    QVERIFY(services.isSuccess());
    QVERIFY(!services.data().isEmpty());
    const auto serviceAsk = m_app->server().requestsTo(QStringLiteral("/v1/order/service_types"));
    QCOMPARE(serviceAsk.size(), 1);
    // The caller passes only coordinates; the restriction to rides is added below it and has to
    // show up in the request.
    QCOMPARE(queryValue(serviceAsk.first(), QStringLiteral("delivery_type")), QStringLiteral("RIDE"));

    const auto methods = QCoro::waitFor(get<GetOrderPaymentMethodUseCase>()->call());
    QVERIFY(methods.isSuccess());
    const auto cash = std::find_if(methods.data().cbegin(), methods.data().cend(),
                                   [](const PaymentMethod &m) { return m.code == QLatin1String("CASH"); });
    // The iterator is dereferenced when the order is put together, so a list without CASH has to
    // stop the test here.
    QVERIFY(cash != methods.data().cend());

    OrderInfo info(std::nullopt, QList<RouteStop>{kPickup, kDropOff},
                   OrderInfoExtras{.service = services.data().first(), .paymentMethod = *cash});
    const auto estimate = QCoro::waitFor(get<EstimateFeeUseCase>()->call(info));
    QVERIFY(estimate.isSuccess());
    // The estimate is a list of entries that each name a service. Only the entry for the chosen
    // service supplies the fee; taking the first one could price the ride as another service.
    for (const EstimatedFeeData &entry : estimate.data())
        if (entry.serviceId == info.service->id)
            info.estimatedFee = entry.data;
    // Checked before booking, so that an incomplete order is reported here and not as a puzzling
    // refusal by the back end.
    QVERIFY(info.isValid());

    const auto created = QCoro::waitFor(get<CreateOrderUseCase>()->call(info));
    QVERIFY(created.isSuccess());
    QVERIFY(!created.data().id.isEmpty());
    const auto createAsk = m_app->server().requestsTo(QStringLiteral("/api/v3/private/order/create"));
    QCOMPARE(createAsk.size(), 1);
    // The match is on raw bytes, so the nesting, the order of the keys and the lack of spaces all
    // count. On failure the whole body is printed, which shows what was sent instead.
    QVERIFY2(
        createAsk.first().body.contains("\"conversion_data\":{\"media_source\":\"test\"},\"appsflyer_id\":\"af-1\""),
        createAsk.first().body.constData());

    const auto ongoing = QCoro::waitFor(get<GetOnGoingOrdersUseCase>()->call());
    QVERIFY(ongoing.isSuccess());
    // The test looks for the created id among the orders and does not expect it to be alone, so
    // other ongoing orders do no harm.
    QVERIFY(std::any_of(ongoing.data().cbegin(), ongoing.data().cend(),
                        [&](const Order &o) { return o.id == created.data().id; }));
    const auto listAsk = m_app->server().requestsTo(QStringLiteral("/api/v3/public/order/list"));
    // One list request in the whole test means that creating the order caused none: with no
    // earlier creation left unanswered, there was nothing to look up.
    QCOMPARE(listAsk.size(), 1);
    QCOMPARE(queryValue(listAsk.first(), QStringLiteral("fields")), QStringLiteral("_id,status,service_id,service"));
    // The statuses travel as one comma-separated value, and the last of them is written with a
    // space, unlike the name of its enumerator. Changing the spelling would alter what the back
    // end is asked to filter by.
    QCOMPARE(queryValue(listAsk.first(), QStringLiteral("status")),
             QStringLiteral("PAYING,ASSIGNING,ACCEPTED,IN PROCESS"));

    const auto detail = QCoro::waitFor(get<GetOrderDetailUseCase>()->call(created.data().id));
    QVERIFY(detail.isSuccess());
}

void TestUseCasesSandbox::arrivalTimeOfTheNearestDriver()
{
    const QString service = QStringLiteral("svc_bike");
    const auto eta = QCoro::waitFor(get<GetEtaUseCase>()->call({kPickup, service}));
    QVERIFY(eta.isSuccess());
    QVERIFY(eta.data().eta > 0);

    const auto nearbyAsk = m_app->server().requestsTo(QStringLiteral("/v1/order/nearby_suppliers"));
    // This count is taken before the test itself asks for the drivers below; that later request
    // goes to the API directly and would otherwise be included.
    QCOMPARE(nearbyAsk.size(), 1);
    QCOMPARE(queryValue(nearbyAsk.first(), QStringLiteral("token")), m_app->config()->token);
    QCOMPARE(queryValue(nearbyAsk.first(), QStringLiteral("service_id")), service);

    // The estimator was asked for the driver the nearby answer puts closest in plain degrees.
    const auto drivers =
        QCoro::waitFor(get<ApiServices>()->getNearByDriver(kPickup.lat, kPickup.lng, service, m_app->config()->token));
    // The same selection that the use case offers is applied to a second answer. The comparison
    // holds as long as the sandbox reports the same drivers for the same question, so its drivers
    // must not move between the two calls.
    const auto nearest = GetEtaUseCase::nearestDriver(drivers, kPickup.lat, kPickup.lng);
    QVERIFY(nearest);
    const auto etaAsk = m_app->server().requestsTo(QStringLiteral("/ride_hailing_eta"));
    QVERIFY(!etaAsk.isEmpty());
    // The query carries text, so it is turned back into a number before it is compared; the way
    // the coordinate was written does not matter.
    QCOMPARE(queryValue(etaAsk.first(), QStringLiteral("lat_b")).toDouble(), nearest->lat);
    QCOMPARE(queryValue(etaAsk.first(), QStringLiteral("lng_b")).toDouble(), nearest->lng);
}

void TestUseCasesSandbox::lastUsedPaymentMethodIsTheDefault()
{
    // The code is saved by one use case and read by another, with only the preferences between
    // them. It remains stored after this test, so later tests find WALLET as the default.
    QVERIFY(QCoro::waitFor(get<SaveLastUsePaymentUseCase>()->call(QStringLiteral("WALLET"))).isSuccess());
    const auto methods = QCoro::waitFor(get<GetOrderPaymentMethodUseCase>()->call());
    QVERIFY(methods.isSuccess());
    // The comparison covers both directions: WALLET must be marked, and any other method must have
    // lost a mark the back end gave it.
    for (const PaymentMethod &m : methods.data())
        QCOMPARE(m.isDefault, m.code == QLatin1String("WALLET"));
}

// The creation of an order is on its way (the back end holds its answer) when the module is
// opened again: the pending order is not offered while the back end cannot say whether the order
// exists, nor once it lists the order as under way. A refusal by the back end lets it be offered.
void TestUseCasesSandbox::orderSentWithoutAnswerHoldsThePendingOrderBack()
{
    // With no position the distance check lets the order pass, so that only the unanswered
    // creation can hold it back in the steps below.
    m_app->host().answer(QStringLiteral("getCurrentLocation"), QVariant());
    const auto services = QCoro::waitFor(get<GetServiceListUseCase>()->call({kPickup.lat, kPickup.lng}));
    const auto methods = QCoro::waitFor(get<GetOrderPaymentMethodUseCase>()->call());
    QVERIFY(services.isSuccess() && methods.isSuccess());
    OrderInfo info(std::nullopt, QList<RouteStop>{kPickup, kDropOff},
                   OrderInfoExtras{.service = services.data().first(), .paymentMethod = methods.data().first()});
    const auto estimate = QCoro::waitFor(get<EstimateFeeUseCase>()->call(info));
    for (const EstimatedFeeData &entry : estimate.data())
        if (entry.serviceId == info.service->id)
            info.estimatedFee = entry.data;
    QVERIFY(info.isValid());
    // The pending copy is saved before the creation is sent, as both have to exist for the
    // question this test asks: may the stored order be offered again?
    QVERIFY(QCoro::waitFor(get<SavePendingOrderUseCase>()->call(*info.toPendingOrder())).isSuccess());
    // Each question goes through a newly made use case, as it would after the module is opened
    // again. What it knows about the creation can only come from what was stored.
    const auto offered = [] { return QCoro::waitFor(get<GetPendingOrderUseCase>()->call()).isSuccess(); };
    const auto failOrderList = [this] {
        sandbox::InjectRule rule;
        rule.path = QStringLiteral("/api/v3/public/order/list");
        rule.status = 503;
        m_app->server().inject(rule);
    };

    sandbox::InjectRule held;
    held.path = QStringLiteral("/api/v3/private/order/create");
    // The answer is held back for 1.5 seconds. That leaves time to see the request arrive and to
    // ask for the pending order while the outcome is still open.
    held.delayMs = 1500;
    m_app->server().inject(held);
    // A QCoro task starts running as soon as it is called, so the creation proceeds without being
    // awaited. The task is kept in order to collect its result later.
    QCoro::Task<DataState<Order>> creating = get<CreateOrderUseCase>()->call(info);
    // Waiting until the server has the request makes sure that the creation really is on its way;
    // asking earlier could find nothing sent yet.
    QTRY_COMPARE(m_app->server().requestsTo(QStringLiteral("/api/v3/private/order/create")).size(), 1);
    failOrderList();
    QVERIFY(!offered()); // the order may exist and the back end cannot tell
    const DataState<Order> created = QCoro::waitFor(std::move(creating));
    // The answer has now arrived, yet the pending order is still stored. The next check shows that
    // success alone does not make it available again, which would invite a second booking.
    QVERIFY(created.isSuccess());
    QVERIFY(!offered()); // killed before the pending copy went: the order is listed as under way

    // The booking clears its pending order once created; a new one is priced, and the back end
    // refuses to create it: no such order, so the pending one may be booked.
    QVERIFY(QCoro::waitFor(get<DeletePendingOrdersUseCase>()->call()).isSuccess());
    QVERIFY(QCoro::waitFor(get<SavePendingOrderUseCase>()->call(*info.toPendingOrder())).isSuccess());
    sandbox::InjectRule refused;
    refused.path = QStringLiteral("/api/v3/private/order/create");
    // Unlike a missing answer, a refusal settles the matter: the back end has said that no order
    // was made.
    refused.status = 400;
    refused.body = QByteArray("{\"title\":\"Lỗi\",\"description\":\"Dịch vụ tạm ngưng\"}");
    m_app->server().inject(refused);
    QVERIFY(QCoro::waitFor(get<CreateOrderUseCase>()->call(info)).isFailed());
    // The list is made to fail once more so that it cannot help. If the mark of an unanswered
    // creation were still set, the lookup would fail and nothing would be offered; success proves
    // that the refusal has cleared it.
    failOrderList();
    QVERIFY(offered());
    // Leaves no pending order behind for the tests that follow.
    QVERIFY(QCoro::waitFor(get<DeletePendingOrdersUseCase>()->call()).isSuccess());
}

void TestUseCasesSandbox::pendingOrderIsKeptAloneAndCleared()
{
    m_app->host().answer(QStringLiteral("getCurrentLocation"), QVariant()); // the host knows no position
    PendingOrder order;
    order.serviceId = QStringLiteral("svc_bike");
    order.serviceName = QStringLiteral("Corvela Bike");
    order.paymentMethodCode = QStringLiteral("CASH");
    order.totalPrice = 25000;
    order.currency = QStringLiteral("VND");
    order.routeStops = {kPickup, kDropOff};
    order.createdAt = QDateTime::currentMSecsSinceEpoch();

    // The two orders differ only in their service, which is enough to tell in the end which of
    // them was kept.
    PendingOrder older = order;
    older.serviceId = QStringLiteral("svc_car4");
    QVERIFY(QCoro::waitFor(get<SavePendingOrderUseCase>()->call(older)).isSuccess());
    QVERIFY(QCoro::waitFor(get<SavePendingOrderUseCase>()->call(order)).isSuccess());
    const auto stored = QCoro::waitFor(get<OrderRepository>()->getPendingOrders());
    QVERIFY(stored.isSuccess());
    // The second save has replaced the first order. The store is read through the repository
    // because the use case would return a single order even if two were stored.
    QCOMPARE(stored.data().size(), 1);

    const auto offered = QCoro::waitFor(get<GetPendingOrderUseCase>()->call());
    QVERIFY(offered.isSuccess());
    // The whole order is compared after its way through the record store, so a field lost or
    // changed in writing or reading, the stops included, shows up here.
    QCOMPARE(offered.data(), order);

    QVERIFY(QCoro::waitFor(get<DeletePendingOrdersUseCase>()->call()).isSuccess());
    const auto none = QCoro::waitFor(get<GetPendingOrderUseCase>()->call());
    QVERIFY(none.isFailed());
    // An empty store is an ordinary state and not a fault: the result is failed but brings no
    // error to display.
    QVERIFY(!none.error());

    // A stale order is dropped and the store cleared behind the answer.
    order.createdAt = 0;
    QVERIFY(QCoro::waitFor(get<SavePendingOrderUseCase>()->call(order)).isSuccess());
    QVERIFY(QCoro::waitFor(get<GetPendingOrderUseCase>()->call()).isFailed());
    // The answer does not wait for the deletion, so the store is polled until it is empty. Reading
    // it just once could still find the stale order.
    QTRY_VERIFY(QCoro::waitFor(get<OrderRepository>()->getPendingOrders()).data().isEmpty());
}

void TestUseCasesSandbox::placesSearchDetailAndAddress()
{
    // The key passed in is deliberately a wrong one. The request below must carry the configured
    // key instead, so callers cannot influence it.
    const auto suggestions = QCoro::waitFor(get<QueryAutoCompleteUsecase>()->call(
        {QStringLiteral("ben thanh"), std::nullopt, QStringLiteral("caller key"), kPickup.lat, kPickup.lng}));
    QVERIFY(suggestions.isSuccess());
    QVERIFY(!suggestions.data().features.isEmpty());
    const auto searchAsk = m_app->server().requestsTo(QStringLiteral("/v2/autocomplete"));
    QCOMPARE(searchAsk.size(), 1);
    QCOMPARE(queryValue(searchAsk.first(), QStringLiteral("api_key")), m_app->sandbox().settings().placesKey);
    // The parameter has to be missing altogether; an empty one would give a different text here.
    QCOMPARE(queryValue(searchAsk.first(), QStringLiteral("source")), QStringLiteral("<absent>"));

    const AutoCompleteProperties &chosen = suggestions.data().features.first().properties;
    // The suggestion's id, session token and source are passed along unchanged, which ties the
    // detail request to the search it came from. The key and the field list are again dummies that
    // must not reach the server.
    const auto detail = QCoro::waitFor(get<GetPlaceDetailUseCase>()->call(
        {chosen.placeId.value_or(QString()), QStringLiteral("caller key"), chosen.sessiontoken,
         QStringLiteral("caller fields"), chosen.source, chosen.name}));
    QVERIFY(detail.isSuccess());
    const auto detailAsk = m_app->server().requestsTo(QStringLiteral("/v2/detail"));
    QCOMPARE(detailAsk.size(), 1);
    QCOMPARE(queryValue(detailAsk.first(), QStringLiteral("api_key")), m_app->sandbox().settings().placesKey);
    // The fixed list replaces "caller fields", so the detail answer contains the same parts
    // whoever asks.
    QCOMPARE(queryValue(detailAsk.first(), QStringLiteral("fields")),
             QStringLiteral("name,formatted_address,types,geometry"));

    const auto address = QCoro::waitFor(get<GetGeoLocationUseCase>()->call({10.77261, 106.69812}));
    QVERIFY(address.isSuccess());
    QVERIFY2(address.data().properties.name.contains(QStringLiteral("Ben Thanh")),
             qPrintable(address.data().properties.name));
    const auto reverseAsk = m_app->server().requestsTo(QStringLiteral("/geo/v2/reverse"));
    QCOMPARE(reverseAsk.size(), 1);
    QCOMPARE(queryValue(reverseAsk.first(), QStringLiteral("profile")), QStringLiteral("corvela"));
    QCOMPARE(queryValue(reverseAsk.first(), QStringLiteral("boundary.country")), QStringLiteral("VN"));
    // The values are compared as text, so the radius has to be written with its decimal; "10"
    // would not match.
    QCOMPARE(queryValue(reverseAsk.first(), QStringLiteral("boundary.circle.radius")), QStringLiteral("10.0"));

    const auto around = QCoro::waitFor(get<GetNearByLocationsUseCase>()->call({kPickup.lat, kPickup.lng}));
    QVERIFY(around.isSuccess());
    QVERIFY(!around.data().isEmpty());
}

void TestUseCasesSandbox::savedPlacesAndRecentStops()
{
    // The sandbox may already hold saved places, so the test compares with the number found first
    // and does not assume an empty list.
    const auto before = QCoro::waitFor(get<GetSavePlacesUseCase>()->call());
    QVERIFY(before.isSuccess());
    AddSavePlaceParams params;
    params.name = QStringLiteral("Gym");
    params.address = kDropOff.address;
    params.type = QStringLiteral("favorite_location");
    // The longitude comes first in this pair, the reverse of the order used by RouteStop.
    params.location = {kDropOff.lng, kDropOff.lat};
    const auto added = QCoro::waitFor(get<AddSavePlaceUseCase>()->call(params));
    QVERIFY(added.isSuccess());
    const auto after = QCoro::waitFor(get<GetSavePlacesUseCase>()->call());
    QVERIFY(after.isSuccess());
    QCOMPARE(after.data().size(), before.data().size() + 1);

    QVERIFY(QCoro::waitFor(get<SaveRouteStopUseCase>()->call(kPickup)).isSuccess());
    QVERIFY(QCoro::waitFor(get<SaveRouteStopUseCase>()->call(kDropOff)).isSuccess());
    QVERIFY(QCoro::waitFor(get<SaveRouteStopUseCase>()->call(kPickup)).isSuccess()); // same place: replaced
    const auto recent = QCoro::waitFor(get<GetLocalRouteStopsUseCase>()->call());
    QVERIFY(recent.isSuccess());
    QStringList names;
    for (const RouteStop &s : recent.data())
        names.append(s.shortAddress);
    // Three saves leave two names, because saving the market again replaces its earlier entry. The
    // exact comparison also requires that no earlier test has stored a stop.
    QCOMPARE(names, QStringList({kPickup.shortAddress, kDropOff.shortAddress}));
}

void TestUseCasesSandbox::promoCodePagesAndSingleCodes()
{
    GetPromoCodeListParams params;
    params.serviceId = QStringLiteral("svc_car4");
    params.paymentMethod = QStringLiteral("CASH");
    // Three stops make the split visible: the first is the pickup, and only the two after it may
    // appear among the drop-offs checked below.
    params.path = {kPickup, kDropOff, kSecondDropOff};
    params.orderFee = 85000;
    params.limit = 5; // the page size sent is always 20
    params.offset = 0;
    const auto page = QCoro::waitFor(get<GetPromoCodeListUseCase>()->call(params));
    QVERIFY(page.isSuccess());
    QVERIFY(!page.data().isEmpty());
    const auto listAsk = m_app->server().requestsTo(QStringLiteral("/api/v3/private/promotion/list"));
    QCOMPARE(listAsk.size(), 1);
    QStringList keys;
    for (const auto &[k, v] : listAsk.first().query())
        keys.append(k);
    // The list is compared in full, so an extra or missing parameter fails as well as a changed
    // order.
    QCOMPARE(keys, QStringList({QStringLiteral("service_id"), QStringLiteral("payment_method"),
                                QStringLiteral("order_fee"), QStringLiteral("lat"), QStringLiteral("lng"),
                                QStringLiteral("drop_offs"), QStringLiteral("count"), QStringLiteral("offset")}));
    QCOMPARE(queryValue(listAsk.first(), QStringLiteral("count")), QStringLiteral("20"));
    // The drop-offs are sent as compact JSON with nothing but their coordinates; names and
    // addresses stay out of the request.
    QCOMPARE(queryValue(listAsk.first(), QStringLiteral("drop_offs")),
             QStringLiteral("[{\"lat\":10.7799,\"lng\":106.6999},{\"lat\":10.7824,\"lng\":106.6771}]"));

    // A route without a destination must leave the parameter out. An empty JSON list would be a
    // value of its own and would not match the marker.
    params.path = {kPickup};
    QVERIFY(QCoro::waitFor(get<GetPromoCodeListUseCase>()->call(params)).isSuccess());
    // Two requests have gone to this path by now, and the last one belongs to the shortened route.
    QCOMPARE(queryValue(m_app->server().requestsTo(QStringLiteral("/api/v3/private/promotion/list")).last(),
                        QStringLiteral("drop_offs")),
             QStringLiteral("<absent>"));

    const auto code = QCoro::waitFor(get<GetPromoCodeUseCase>()->call(QStringLiteral("WELCOME50")));
    QVERIFY(code.isSuccess());
    QCOMPARE(code.data().id, QStringLiteral("WELCOME50"));
}

void TestUseCasesSandbox::driverByBookNowCodeAndTooltipCounter()
{
    const auto driver =
        QCoro::waitFor(get<GetDriverInfoBookNowUseCase>()->call({QStringLiteral("7142"), QStringLiteral("svc_bike")}));
    QVERIFY(driver.isSuccess());
    const auto unknown =
        QCoro::waitFor(get<GetDriverInfoBookNowUseCase>()->call({QStringLiteral("ZZZZ"), QStringLiteral("svc_bike")}));
    QVERIFY(unknown.isFailed());
    // An unknown code is something the user can correct, so it has to arrive with an error, unlike
    // the silent failures of the pending order.
    QVERIFY(unknown.error());

    const auto first = QCoro::waitFor(get<GetSpecialRequestTooltipSeenUseCase>()->call());
    QVERIFY(first.isSuccess());
    QVERIFY(QCoro::waitFor(get<IncreaseSpecialRequestTooltipSeenUseCase>()->call()).isSuccess());
    // The counter is kept between calls, so the test relies on the difference and not on a fixed
    // number: whatever was read first must have grown by exactly one.
    QCOMPARE(QCoro::waitFor(get<GetSpecialRequestTooltipSeenUseCase>()->call()).data(), first.data() + 1);
}

void TestUseCasesSandbox::currentLocationFromTheDevice()
{
    const std::optional<RouteStop> here = QCoro::waitFor(get<GetCurrentLocationUserCase>()->getCurrentLocationSDK());
    QVERIFY(here);
    QVERIFY2(here->address.contains(QStringLiteral("Ben Thanh")), qPrintable(here->address));
    // The host is the fallback and must not be asked when the device answers. Its calls are not
    // cleared between tests, so an earlier test that made it supply a pickup would also fail this
    // check.
    QVERIFY(m_app->host().callsOf(QStringLiteral("getPickup")).isEmpty());
}

void TestUseCasesSandbox::backEndFailuresBecomeFailures()
{
    // Has to exist before the first failing call, since the errors are counted at the end.
    LogCapture log;
    sandbox::InjectRule rule;
    rule.path = QStringLiteral("/v1/order/service_types");
    rule.status = 500;
    rule.body = QByteArray("{\"title\":\"Oops\",\"description\":\"Service list unavailable\"}");
    m_app->server().inject(rule);
    const auto failed = QCoro::waitFor(get<GetServiceListUseCase>()->call({kPickup.lat, kPickup.lng}));
    QVERIFY(failed.isFailed());
    // The status alone makes the call fail, although the body is well-formed JSON; the error must
    // be there for the caller to show.
    QVERIFY(failed.error());

    sandbox::InjectRule malformed;
    malformed.path = QStringLiteral("/api/v3/private/payment/customers/methods/ride");
    // Here the answer itself cannot be read. That must end in an ordinary failed result with an
    // error, just as a refusal does, so callers need only one way of handling both.
    malformed.malformed = true;
    m_app->server().inject(malformed);
    const auto unreadable = QCoro::waitFor(get<GetOrderPaymentMethodUseCase>()->call());
    QVERIFY(unreadable.isFailed());
    QVERIFY(unreadable.error());
    QVERIFY(log.errors.size() >= 2); // each failure logged as "Error"
    QVERIFY(log.errors.first().startsWith(QStringLiteral("Error")));
}

QTEST_GUILESS_MAIN(TestUseCasesSandbox)
#include "test_use_cases_sandbox.moc"
