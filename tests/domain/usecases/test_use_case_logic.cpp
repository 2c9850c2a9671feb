// The use cases that decide something, driven through hand-written repositories where the order
// and timing of calls must be exact, and an in-process host app for the host's answers.

#include "core/geometry/geo_math.h"
#include "core/platform/fixed_location_service.h"
#include "domain/usecases/create_order_use_case.h"
#include "domain/usecases/get_current_location_user_case.h"
#include "domain/usecases/get_eta_use_case.h"
#include "domain/usecases/get_geo_location_use_case.h"
#include "domain/usecases/get_on_going_orders_use_case.h"
#include "domain/usecases/get_order_payment_method_use_case.h"
#include "domain/usecases/get_pending_order_use_case.h"
#include "domain/usecases/repository_fakes.h"
#include "domain/usecases/save_pending_order_use_case.h"
#include "platform_channel/platform_channel_host_location.h"
#include "support/fake_host.h"
#include "support/fake_use_case.h"
#include "support/log_capture.h"

#include <QCoroTask>
#include <QDateTime>
#include <QTest>

#include <cmath>
#include <limits>

using namespace corvela;
using namespace corvela::test;
using namespace std::chrono_literals;

namespace {

// The host's answers about the user's position, through the method channel to the fake host.
std::shared_ptr<HostLocation> hostLocation()
{
    return std::make_shared<PlatformChannelHostLocation>();
}

// Stored orders start here by default, and the distance rows place the user due north of this
// point, so only the latitude has to vary.
constexpr double kPickupLat = 10.769556570699754;
constexpr double kPickupLng = 106.66369722678648;

RouteStop stopAt(double lat, double lng, const QString &name = QStringLiteral("Stop"))
{
    return RouteStop(name + QStringLiteral(", Quan 1"), lat, lng, name);
}

// createdAt is in milliseconds since the epoch, and 0 stands for an order stored without a
// creation time. The default single stop at the pickup gives the distance check a known point to
// measure from.
PendingOrder pendingOrder(qint64 createdAt, QList<RouteStop> stops = {stopAt(kPickupLat, kPickupLng)})
{
    PendingOrder order;
    order.serviceId = QStringLiteral("svc-bike");
    order.serviceName = QStringLiteral("Bike");
    order.paymentMethodCode = QStringLiteral("CASH");
    order.totalPrice = 32000;
    order.currency = QStringLiteral("VND");
    order.routeStops = std::move(stops);
    order.createdAt = createdAt;
    return order;
}

// The JSON text in which the host hands over a location.
QString hostLocation(double lat, double lng, const QString &name = QStringLiteral("Host place"))
{
    // Seventeen significant digits let a double survive the trip through text unchanged. With
    // fewer, a latitude found by latitudeAtMost could come back slightly larger and land on the
    // wrong side of the distance limit.
    return QStringLiteral("{\"address\":\"%1, Quan 3\",\"short_address\":\"%1\",\"lat\":%2,\"lng\":%3}")
        .arg(name)
        .arg(lat, 0, 'g', 17)
        .arg(lng, 0, 'g', 17);
}

// The latitude north of the pickup at which the distance is as close to `meters` as doubles
// allow without exceeding it.
double latitudeAtMost(double meters)
{
    // Bisection keeps the distance at lo within `meters` and the distance at hi beyond it. The
    // upper start is 0.01 degrees north, roughly 1.1 km, so `meters` has to stay below that. After
    // some 45 halvings lo and hi are neighbouring doubles, and the remaining rounds change
    // nothing. Returning lo is what guarantees that the limit is not exceeded.
    double lo = kPickupLat, hi = kPickupLat + 0.01;
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2;
        (GeoMath::distance(mid, kPickupLng, kPickupLat, kPickupLng) <= meters ? lo : hi) = mid;
    }
    return lo;
}

PaymentMethod method(const QString &code, bool isDefault)
{
    PaymentMethod m;
    m.code = code;
    m.isDefault = isDefault;
    m.enable = true;
    return m;
}

// Two kinds of incomplete order can be made: withService = false leaves out the service
// altogether, while a null deliveryType gives a service that does not say what it delivers. A
// filter has to cope with both.
Order order(const QString &id, std::optional<QString> deliveryType, bool withService = true)
{
    Order o;
    o.id = id;
    if (withService) {
        ServiceProvider service;
        service.id = QStringLiteral("svc-") + id;
        service.deliveryType = std::move(deliveryType);
        o.service = service;
    }
    return o;
}

Feature placeAt(double lat, double lng, const QString &name)
{
    Feature feature;
    // GeoJSON puts the longitude first, the reverse of this function's parameters. Swapping them
    // would make the latitude checks on the resulting stop fail.
    feature.geometry = Geometry{QStringLiteral("Point"), {lng, lat}};
    feature.properties.name = name;
    return feature;
}

} // namespace

// Qt Test runs a slot once for each row that its _data partner adds. Each run builds its own
// fakes, so rows and tests share no state and may be reordered or run alone. Use cases return
// coroutines, which QCoro::waitFor drives to their end by spinning an event loop; work that a use
// case leaves running behind its answer needs a QTRY macro to be seen.
class TestUseCaseLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void etaAsksForTheNearestDriver_data();
    void etaAsksForTheNearestDriver();
    void etaWithoutDriversFailsWithoutErrorOrEstimate();
    void etaPassesTheNearbyFailureOn();

    void pendingOrderIsOfferedOnlyWhileFreshAndNear_data();
    void pendingOrderIsOfferedOnlyWhileFreshAndNear();
    void pendingOrderHostFailureLetsTheDistanceCheckPass();
    void pendingOrderSentWithoutAnswerWaitsForTheBackEnd_data();
    void pendingOrderSentWithoutAnswerWaitsForTheBackEnd();
    void orderSentWithoutAnswerIsCreatedAgainOnlyWhenNoneIsUnderWay_data();
    void orderSentWithoutAnswerIsCreatedAgainOnlyWhenNoneIsUnderWay();
    void pendingOrderReadFailuresAreSilent();
    void stalePendingOrderAnswersBeforeTheStoreIsCleared();
    void savePendingOrderDeletesFirstAndWaits();

    void lastUsedPaymentMethodDecidesTheDefault_data();
    void lastUsedPaymentMethodDecidesTheDefault();

    void onGoingOrdersKeepOnlyRideServices();

    void currentLocationFallsBackAsTheDeviceAllows_data();
    void currentLocationFallsBackAsTheDeviceAllows();
};

void TestUseCaseLogic::etaAsksForTheNearestDriver_data()
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::addColumn<QList<NearByDriver>>("drivers");
    QTest::addColumn<int>("chosen");
    // Both are at a plane distance of sqrt(0.5) from (10.5, 106.5): the first one wins.
    QTest::newRow("equidistant: first wins") << QList<NearByDriver>{{10.0, 106.0}, {11.0, 107.0}} << 0;
    // From (10.5, 106.5) the plane distances are about 16.5, 2.12 and 0.14 degrees, so index 2
    // wins. A search that stopped at the first improvement would settle on index 1.
    QTest::newRow("nearest is last") << QList<NearByDriver>{{20.0, 120.0}, {12.0, 108.0}, {10.6, 106.4}} << 2;
    // Comparisons with not-a-number are false. Placed first, such a driver would stay the best for
    // a search that simply starts from the first entry, since nothing compares as closer. The
    // other driver must win although it is dozens of degrees away.
    QTest::newRow("not-a-number is never chosen") << QList<NearByDriver>{{nan, 106.5}, {40.0, 40.0}} << 1;
    // The first driver differs by 0.9 degrees of longitude and the second by 0.8 degrees of
    // latitude, so index 1 is the closer one.
    QTest::newRow("raw degrees, not metres") << QList<NearByDriver>{{10.5, 107.4}, {11.3, 106.5}} << 1;
}

void TestUseCaseLogic::etaAsksForTheNearestDriver()
{
    QFETCH(QList<NearByDriver>, drivers);
    QFETCH(int, chosen);
    auto repository = std::make_shared<FakeOrderRepository>();
    repository->nearby = DataState<QList<NearByDriver>>::success(drivers);
    GetEtaUseCase useCase(repository);

    const auto result = QCoro::waitFor(useCase.call({stopAt(10.5, 106.5), QStringLiteral("svc-car")}));
    QVERIFY(result.isSuccess());
    QCOMPARE(result.data(), repository->eta.data());
    QCOMPARE(repository->etaAsks.size(), 1);
    const auto &ask = repository->etaAsks.first();
    // The fake copies this id from the nearby request, so the check proves that the drivers were
    // looked up for the service the caller named.
    QCOMPARE(ask.serviceId, QStringLiteral("svc-car"));
    QCOMPARE(ask.pickupLat, 10.5);
    QCOMPARE(ask.pickupLng, 106.5);
    QCOMPARE(ask.driverLat, drivers[chosen].lat);
    QCOMPARE(ask.driverLng, drivers[chosen].lng);
}

void TestUseCaseLogic::etaWithoutDriversFailsWithoutErrorOrEstimate()
{
    auto repository = std::make_shared<FakeOrderRepository>();
    GetEtaUseCase useCase(repository);
    const auto result = QCoro::waitFor(useCase.call({stopAt(10.5, 106.5), QStringLiteral("svc-car")}));
    QVERIFY(result.isFailed());
    QVERIFY(!result.error());
    // The log holds the nearby request and no "eta" entry, so an empty driver list ends the call
    // before the estimator is asked. The missing error object sets this outcome apart from a
    // repository failure, which the next test covers.
    QCOMPARE(repository->log, QStringList{QStringLiteral("nearby svc-car 10.5,106.5")});
}

void TestUseCaseLogic::etaPassesTheNearbyFailureOn()
{
    auto repository = std::make_shared<FakeOrderRepository>();
    const ErrorPtr error = std::make_shared<PlainError>(QStringLiteral("no drivers service"));
    repository->nearby = DataState<QList<NearByDriver>>::failed(error);
    GetEtaUseCase useCase(repository);
    const auto result = QCoro::waitFor(useCase.call({stopAt(10.5, 106.5), QStringLiteral("svc-car")}));
    QVERIFY(result.isFailed());
    // The very error object of the repository has to come back, not a new one with the same text,
    // so its type and details remain available to the caller.
    QCOMPARE(result.error(), error);
    QVERIFY(repository->etaAsks.isEmpty());
}

void TestUseCaseLogic::pendingOrderIsOfferedOnlyWhileFreshAndNear_data()
{
    // The time is read once, when the rows are built, and the orders grow older until their row
    // runs. The first row has one second to spare before it reaches 16 minutes, which is why it
    // should stay near the front.
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 minute = 60000;
    QTest::addColumn<qint64>("createdAt");
    QTest::addColumn<QVariant>("userLocation"); // the host's answer; null: no position
    QTest::addColumn<bool>("offered");

    const QVariant nowhere;
    // With no position from the host the distance cannot rule the order out, so in the rows that
    // use `nowhere` the age alone decides.
    QTest::newRow("15 min 59 s old") << now - 15 * minute - 59000 << nowhere << true;
    QTest::newRow("16 min old") << now - 16 * minute << nowhere << false;
    QTest::newRow("stored without creation time") << qint64(0) << nowhere << false;
    // Priced while the clock was ahead, read after it was put right: its age is unknown.
    QTest::newRow("made 2 h in the future") << now + 120 * minute << nowhere << false;
    // Even a small lead over the clock is refused, so there is no tolerance for skew. The row must
    // run within 30 seconds of `now` being read, or the order would no longer lie in the future.
    QTest::newRow("made 30 s in the future") << now + 30000 << nowhere << false;
    QTest::newRow("just made, user at the pickup") << now << QVariant(hostLocation(kPickupLat, kPickupLng)) << true;
    // This row and the next close in on the limit from both sides: a distance just within 300 m is
    // accepted, one just within 301 m is not.
    QTest::newRow("user 300 m away") << now << QVariant(hostLocation(latitudeAtMost(300), kPickupLng)) << true;
    QTest::newRow("user 301 m away") << now << QVariant(hostLocation(latitudeAtMost(301), kPickupLng)) << false;
    QTest::newRow("stale and far") << now - 20 * minute << QVariant(hostLocation(11.0, 107.0)) << false;
}

void TestUseCaseLogic::pendingOrderIsOfferedOnlyWhileFreshAndNear()
{
    QFETCH(qint64, createdAt);
    QFETCH(QVariant, userLocation);
    QFETCH(bool, offered);
    FakeHost host;
    host.answer(QStringLiteral("getCurrentLocation"), userLocation);
    auto repository = std::make_shared<FakeOrderRepository>();
    const PendingOrder stored = pendingOrder(createdAt);
    // A second order, 1 ms older, stands behind the first. The result must equal the first one, so
    // picking the last entry would be noticed.
    repository->pending = DataState<QList<PendingOrder>>::success({stored, pendingOrder(createdAt - 1)});
    GetPendingOrderUseCase useCase(repository, hostLocation());

    const auto result = QCoro::waitFor(useCase.call());
    QCOMPARE(result.isSuccess(), offered);
    if (offered) {
        QCOMPARE(result.data(), stored);
        QVERIFY(!repository->log.contains(QStringLiteral("delete")));
    } else {
        QVERIFY(!result.error());
        // The deletion may end after the answer has been given, so the check polls while events
        // are processed instead of looking once.
        QTRY_VERIFY(repository->log.contains(QStringLiteral("deleted")));
    }
}

void TestUseCaseLogic::pendingOrderHostFailureLetsTheDistanceCheckPass()
{
    LogCapture log;
    FakeHost host;
    host.fail(QStringLiteral("getCurrentLocation"), QStringLiteral("location unavailable"));
    auto repository = std::make_shared<FakeOrderRepository>();
    repository->pending = DataState<QList<PendingOrder>>::success({pendingOrder(QDateTime::currentMSecsSinceEpoch())});
    // The use case is a temporary, which lasts until the end of this statement and therefore until
    // waitFor has the answer.
    const auto result = QCoro::waitFor(GetPendingOrderUseCase(repository, hostLocation()).call());
    // An unknown position must not cost the user the stored order: the host's failure is logged
    // and the order is offered on its age alone.
    QVERIFY(result.isSuccess());
    QVERIFY(!log.errors.isEmpty());
    QVERIFY(log.errors.first().contains(QStringLiteral("location unavailable")));
}

// The creation of an order was sent and never answered (the app was killed meanwhile): the order
// may exist, so the pending copy waits for the back end's list of ongoing orders.
void TestUseCaseLogic::pendingOrderSentWithoutAnswerWaitsForTheBackEnd_data()
{
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QString>("ongoing"); // "none", "one", "fails"
    QTest::addColumn<bool>("offered");
    QTest::addColumn<int>("orderLookups");
    // The order list is set to fail here on purpose. The order is still offered and no lookup is
    // counted, so without the mark the back end is not consulted at all.
    QTest::newRow("nothing sent: no lookup") << false << "fails" << true << 0;
    // A failed lookup leaves open whether the order exists, and holding the pending copy back is
    // what prevents a second booking of the same ride.
    QTest::newRow("sent, the lookup fails") << true << "fails" << false << 1;
    QTest::newRow("sent, the order is under way") << true << "one" << false << 1;
    QTest::newRow("sent, no ongoing order") << true << "none" << true << 1;
}

void TestUseCaseLogic::pendingOrderSentWithoutAnswerWaitsForTheBackEnd()
{
    QFETCH(bool, sent);
    QFETCH(QString, ongoing);
    QFETCH(bool, offered);
    QFETCH(int, orderLookups);
    FakeHost host;
    auto repository = std::make_shared<FakeOrderRepository>();
    repository->creationSent = sent;
    repository->pending = DataState<QList<PendingOrder>>::success({pendingOrder(QDateTime::currentMSecsSinceEpoch())});
    if (ongoing == QLatin1String("fails"))
        repository->orders = DataState<QList<Order>>::failed(std::make_shared<PlainError>(QStringLiteral("503")));
    else if (ongoing == QLatin1String("one"))
        repository->orders = DataState<QList<Order>>::success({order(QStringLiteral("o1"), QStringLiteral("RIDE"))});
    const auto result = QCoro::waitFor(GetPendingOrderUseCase(repository, hostLocation()).call());
    QCOMPARE(result.isSuccess(), offered);
    QVERIFY(!result.error());
    // The number of lookups is checked apart from the outcome, because a needless request would
    // otherwise pass unnoticed whenever its answer did not matter.
    QCOMPARE(repository->statusAsks.size(), orderLookups);
    QVERIFY(!repository->log.contains(QStringLiteral("delete"))); // kept stored either way
    // Once the back end has said there is no such order, the mark goes.
    QCOMPARE(repository->creationSent, sent && !offered);
}

// Book again after a creation that timed out: the first order may exist, so the back end's list
// of ongoing orders decides before anything is sent.
void TestUseCaseLogic::orderSentWithoutAnswerIsCreatedAgainOnlyWhenNoneIsUnderWay_data()
{
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QString>("ongoing"); // "none", "one", "fails"
    QTest::addColumn<bool>("created");
    // An order is under way in this row, yet the new one is created. Only the mark of an
    // unanswered creation triggers the lookup; a running order by itself does not block another
    // booking.
    QTest::newRow("nothing sent before") << false << "one" << true;
    QTest::newRow("sent, the list fails") << true << "fails" << false;
    QTest::newRow("sent, the order is under way") << true << "one" << false;
    QTest::newRow("sent, no ongoing order") << true << "none" << true;
}

void TestUseCaseLogic::orderSentWithoutAnswerIsCreatedAgainOnlyWhenNoneIsUnderWay()
{
    QFETCH(bool, sent);
    QFETCH(QString, ongoing);
    QFETCH(bool, created);
    auto repository = std::make_shared<FakeOrderRepository>();
    repository->creationSent = sent;
    if (ongoing == QLatin1String("fails"))
        repository->orders = DataState<QList<Order>>::failed(std::make_shared<PlainError>(QStringLiteral("503")));
    else if (ongoing == QLatin1String("one"))
        repository->orders = DataState<QList<Order>>::success({order(QStringLiteral("o1"), QStringLiteral("RIDE"))});
    const auto result = QCoro::waitFor(CreateOrderUseCase(repository).call(OrderInfo()));
    QCOMPARE(result.isSuccess(), created);
    // The result alone could not show whether a request went out before the failure, so the log is
    // checked too: in the refused rows nothing may reach createOrder.
    QCOMPARE(repository->log.contains(QStringLiteral("create")), created);
    QCOMPARE(repository->statusAsks.size(), sent ? 1 : 0);
    if (!created)
        QVERIFY(result.error()); // shown to the rider: nothing was booked
    // When the list cannot be read, its own error is passed on, so the message is the "503" set
    // above and not one about a running order.
    if (ongoing == QLatin1String("fails") && !created)
        QCOMPARE(result.error()->message(), QStringLiteral("503"));
}

void TestUseCaseLogic::pendingOrderReadFailuresAreSilent()
{
    FakeHost host;
    auto repository = std::make_shared<FakeOrderRepository>();
    // A damaged store and an empty one must look the same to the caller: failed, with no error to
    // show.
    for (const auto &stored :
         {DataState<QList<PendingOrder>>::failed(std::make_shared<PlainError>(QStringLiteral("damaged"))),
          DataState<QList<PendingOrder>>::success({})}) {
        repository->pending = stored;
        const auto result = QCoro::waitFor(GetPendingOrderUseCase(repository, hostLocation()).call());
        QVERIFY(result.isFailed());
        QVERIFY(!result.error());
    }
    // The repository is shared by both rounds, so the log holds one "read" for each. No "delete"
    // follows, which means that a store that could not be read is left as it is.
    QCOMPARE(repository->log, QStringList({QStringLiteral("read"), QStringLiteral("read")}));
    // With no order to judge, the user's position is not needed, and the host must not be asked
    // for it.
    QVERIFY(host.calls.isEmpty());
}

void TestUseCaseLogic::stalePendingOrderAnswersBeforeTheStoreIsCleared()
{
    FakeHost host;
    auto repository = std::make_shared<FakeOrderRepository>();
    // The delay keeps the deletion unfinished when the answer arrives. Without it "deleted" could
    // already be in the log, and the test could not tell whether the use case had waited.
    repository->deleteDelay = 100ms;
    repository->pending = DataState<QList<PendingOrder>>::success({pendingOrder(0)});
    auto useCase = std::make_unique<GetPendingOrderUseCase>(repository, hostLocation());
    const auto result = QCoro::waitFor(useCase->call());
    useCase.reset(); // the deletion runs on without its use case
    QVERIFY(result.isFailed());
    // "delete" is there and "deleted" is not: the deletion has begun, but the answer did not wait
    // for it.
    QCOMPARE(repository->log, QStringList({QStringLiteral("read"), QStringLiteral("delete")}));
    // Only the repository, still held by this test, is left for the running deletion to work on.
    // The third entry shows that destroying the use case does not cancel it.
    QTRY_COMPARE(repository->log.size(), 3);
    QCOMPARE(repository->log.last(), QStringLiteral("deleted"));
}

void TestUseCaseLogic::savePendingOrderDeletesFirstAndWaits()
{
    auto repository = std::make_shared<FakeOrderRepository>();
    // The wait makes the order of steps visible. A save started without awaiting the deletion
    // would log "save" before "deleted", and in a real store the late deletion could take the new
    // order with it.
    repository->deleteDelay = 50ms;
    repository->deleteResult = DataState<Unit>::failed(std::make_shared<PlainError>(QStringLiteral("busy")));
    const PendingOrder order = pendingOrder(QDateTime::currentMSecsSinceEpoch());
    const auto result = QCoro::waitFor(SavePendingOrderUseCase(repository).call(order));
    QVERIFY(result.isSuccess()); // the save's result; the failed delete is ignored
    QCOMPARE(repository->log,
             QStringList({QStringLiteral("delete"), QStringLiteral("deleted"), QStringLiteral("save")}));
    QCOMPARE(repository->saved, QList<PendingOrder>{order});
}

void TestUseCaseLogic::lastUsedPaymentMethodDecidesTheDefault_data()
{
    using LastUsed = DataState<std::optional<QString>>;
    QTest::addColumn<LastUsed>("lastUsed");
    // The three expected flags follow the order of the methods list in the test below, where CASH
    // appears twice so that marking only the first match would fail.
    QTest::addColumn<QList<bool>>("defaults"); // of CASH, WALLET (back end's default), CASH
    QTest::newRow("stored code marks every method with it")
        << LastUsed::success(QStringLiteral("CASH")) << QList<bool>{true, false, true};
    // An unknown stored code still overrides the back end: WALLET loses its mark and no method is
    // the default.
    QTest::newRow("stored code that no method has")
        << LastUsed::success(QStringLiteral("MOMO")) << QList<bool>{false, false, false};
    QTest::newRow("codes compare exactly")
        << LastUsed::success(QStringLiteral("cash")) << QList<bool>{false, false, false};
    // Only here and in the next row does the back end's own choice survive. An unreadable
    // preference counts as none, so it does not make the whole call fail.
    QTest::newRow("nothing stored") << LastUsed::success(std::nullopt) << QList<bool>{false, true, false};
    QTest::newRow("preferences unreadable")
        << LastUsed::failed(std::make_shared<PlainError>(QStringLiteral("bad type")))
        << QList<bool>{false, true, false};
}

void TestUseCaseLogic::lastUsedPaymentMethodDecidesTheDefault()
{
    using LastUsed = DataState<std::optional<QString>>;
    QFETCH(LastUsed, lastUsed);
    QFETCH(QList<bool>, defaults);
    auto repository = std::make_shared<FakePaymentRepository>();
    repository->lastUsed = lastUsed;
    repository->methods = DataState<QList<PaymentMethod>>::success({method(QStringLiteral("CASH"), false),
                                                                    method(QStringLiteral("WALLET"), true),
                                                                    method(QStringLiteral("CASH"), false)});

    const auto result = QCoro::waitFor(GetOrderPaymentMethodUseCase(repository).call());
    QVERIFY(result.isSuccess());
    QList<bool> actual;
    for (const PaymentMethod &m : result.data())
        actual.append(m.isDefault);
    QCOMPARE(actual, defaults);

    const ErrorPtr error = std::make_shared<PlainError>(QStringLiteral("offline"));
    repository->methods = DataState<QList<PaymentMethod>>::failed(error);
    // The methods are the part that cannot be replaced, so their failure becomes the result, with
    // the same error object, even when a last used code is known.
    QCOMPARE(QCoro::waitFor(GetOrderPaymentMethodUseCase(repository).call()).error(), error);
}

void TestUseCaseLogic::onGoingOrdersKeepOnlyRideServices()
{
    auto repository = std::make_shared<FakeOrderRepository>();
    // Only "a" and "f" may remain, in this order. "b" has no service, "c" delivers something else,
    // "d" has a service without a type, and "e" differs from RIDE only in case, so the comparison
    // is exact.
    repository->orders = DataState<QList<Order>>::success(
        {order(QStringLiteral("a"), QStringLiteral("RIDE")), order(QStringLiteral("b"), std::nullopt, false),
         order(QStringLiteral("c"), QStringLiteral("FOOD")), order(QStringLiteral("d"), std::nullopt),
         order(QStringLiteral("e"), QStringLiteral("ride")), order(QStringLiteral("f"), QStringLiteral("RIDE"))});
    GetOnGoingOrdersUseCase useCase(repository);
    const auto result = QCoro::waitFor(useCase.call());
    QVERIFY(result.isSuccess());
    QStringList ids;
    for (const Order &o : result.data())
        ids.append(o.id);
    QCOMPARE(ids, QStringList({QStringLiteral("a"), QStringLiteral("f")}));
    const QList<OrderStatus> ongoing{OrderStatus::paying, OrderStatus::assigning, OrderStatus::accepted,
                                     OrderStatus::inProcess};
    // The statuses are compared as a list, so their order counts too. The check has to stand
    // before the second call below, which adds another entry.
    QCOMPARE(repository->statusAsks, QList<QList<OrderStatus>>{ongoing});

    const ErrorPtr error = std::make_shared<PlainError>(QStringLiteral("offline"));
    repository->orders = DataState<QList<Order>>::failed(error);
    QCOMPARE(QCoro::waitFor(useCase.call()).error(), error);
}

void TestUseCaseLogic::currentLocationFallsBackAsTheDeviceAllows_data()
{
    using P = LocationPermission;
    // The device stands at latitude 10.7769 while the place found has 10.7771. The small gap lets
    // the test tell whether the stop takes its coordinates from the geocoder or from the device.
    const DevicePosition here{10.7769, 106.7009, 5};
    const auto found =
        DataState<Feature>::success(placeAt(10.7771, 106.7011, QStringLiteral("Nha hat Thanh pho, Quan 1")));
    const auto notFound = DataState<Feature>::failed(std::make_shared<PlainError>(QStringLiteral("geocoder down")));
    Feature noCoordinates = placeAt(0, 0, QStringLiteral("Nowhere"));
    // The geometry stays present and only its coordinates are emptied, so testing for a geometry
    // alone would not be enough before reading them.
    noCoordinates.geometry->coordinates.clear();

    QTest::addColumn<FixedLocationService::Device>("device");
    QTest::addColumn<DataState<Feature>>("geocoded");
    QTest::addColumn<QString>("outcome"); // "place", "host pickup" or "nothing"
    QTest::addColumn<int>("permissionRequests");

    QTest::newRow("granted while in use")
        << FixedLocationService::Device{P::whileInUse, P::whileInUse, here} << found << QStringLiteral("place") << 0;
    QTest::newRow("granted always") << FixedLocationService::Device{P::always, P::always, here} << found
                                    << QStringLiteral("place") << 0;
    QTest::newRow("undecided, user grants")
        << FixedLocationService::Device{P::denied, P::whileInUse, here} << found << QStringLiteral("place") << 1;
    QTest::newRow("undecided, user refuses")
        << FixedLocationService::Device{P::denied, P::denied, here} << found << QStringLiteral("host pickup") << 1;
    // The second permission is what a request would yield. Here it would grant access, so a use
    // case that asked anyway would return the place and show one request.
    QTest::newRow("denied for ever is not asked") << FixedLocationService::Device{P::deniedForever, P::whileInUse, here}
                                                  << found << QStringLiteral("host pickup") << 0;
    // A failing geocoder ends with nothing, whereas the last row, where it answers with a place
    // that has no coordinates, falls back to the host's pickup. The two cases are easily merged by
    // mistake.
    QTest::newRow("granted, reverse geocoding fails")
        << FixedLocationService::Device{P::whileInUse, P::whileInUse, here} << notFound << QStringLiteral("nothing")
        << 0;
    QTest::newRow("granted, no position in time")
        << FixedLocationService::Device{P::whileInUse, P::whileInUse, std::nullopt, 20ms} << found
        << QStringLiteral("host pickup") << 0;
    QTest::newRow("granted, place without coordinates")
        << FixedLocationService::Device{P::whileInUse, P::whileInUse, here}
        << DataState<Feature>::success(noCoordinates) << QStringLiteral("host pickup") << 0;
}

void TestUseCaseLogic::currentLocationFallsBackAsTheDeviceAllows()
{
    QFETCH(FixedLocationService::Device, device);
    QFETCH(DataState<Feature>, geocoded);
    QFETCH(QString, outcome);
    QFETCH(int, permissionRequests);
    LogCapture log;
    FakeHost host;
    // Name and coordinates differ from those of the geocoded place, so the stop itself shows which
    // source it came from.
    host.answer(QStringLiteral("getPickup"), hostLocation(10.8, 106.65, QStringLiteral("Host pickup")));
    auto location = std::make_shared<FixedLocationService>(device);
    auto geocoder = std::make_shared<FakeUseCase<GetGeoLocationUseCase, Feature, GetGeoLocationParams>>();
    geocoder->answer(geocoded);
    GetCurrentLocationUserCase useCase(geocoder, location, hostLocation());

    const std::optional<RouteStop> stop = QCoro::waitFor(useCase.getCurrentLocationSDK());
    QCOMPARE(location->permissionRequests(), permissionRequests);
    const int pickupCalls = int(host.callsOf(QStringLiteral("getPickup")).size());
    if (outcome == QLatin1String("place")) {
        QVERIFY(stop);
        // The short address is the part of the place's name before the comma: "Nha hat Thanh pho,
        // Quan 1" becomes "Nha hat Thanh pho".
        QCOMPARE(stop->shortAddress, QStringLiteral("Nha hat Thanh pho"));
        QCOMPARE(stop->lat, 10.7771);
        QCOMPARE(geocoder->asks.size(), 1);
        // Reading the device's position is allowed in this branch because each row that expects
        // "place" supplies one; the row without a position ends in the host's pickup.
        QCOMPARE(geocoder->asks.first().lat, device.position->latitude);
        QCOMPARE(geocoder->asks.first().lng, device.position->longitude);
        QCOMPARE(pickupCalls, 0);
    } else if (outcome == QLatin1String("host pickup")) {
        QVERIFY(stop);
        QCOMPARE(stop->shortAddress, QStringLiteral("Host pickup"));
        QCOMPARE(stop->lat, 10.8);
        QCOMPARE(pickupCalls, 1);
    } else {
        // No stop and no host call: the fallback must not be tried and then dropped, it must not
        // be tried at all.
        QVERIFY(!stop);
        QCOMPARE(pickupCalls, 0);
    }
}

// A core application without a GUI is enough, but it is needed: waitFor, the timers and the QTRY
// macros depend on its event loop.
QTEST_GUILESS_MAIN(TestUseCaseLogic)
#include "test_use_case_logic.moc"
