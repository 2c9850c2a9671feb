// The booking and promo code state holders as the registry builds them, over real use cases,
// repositories and HTTP against the sandbox: the whole road from the start of a booking to a
// created order, the driver lookups, and promo codes tried against real estimates.

#include "injector/injector.h"
#include "presentation/blocs/booking/booking_rig.h"
#include "presentation/blocs/promo_code/promo_code_cubit.h"
#include "support/sandbox_app.h"

#include <QCoroTask>
#include <QTest>

using namespace corvela;
using namespace corvela::test;

namespace {

// Ben Thanh Market to the Saigon Railway Station, in the sandbox's gazetteer.
SharedRouteStops benThanhToRailwayStation()
{
    // The first stop has the same coordinates as the device position that initTestCase gives the
    // sandbox app.
    auto stops = std::make_shared<QList<RouteStop>>();
    stops->append(RouteStop(QStringLiteral("Ben Thanh Market, 247 Le Loi"), 10.7725, 106.698,
                            QStringLiteral("Ben Thanh Market")));
    stops->append(RouteStop(QStringLiteral("Saigon Railway Station, 121 Nguyen Thong"), 10.7824, 106.6771,
                            QStringLiteral("Saigon Railway Station")));
    return stops;
}

// Writes down every state `cubit` emits from now on into `log`, which starts with the current one.
void recordStates(BookingCubit &cubit, QStringList &log)
{
    // Assigning drops whatever the log held before, so entry 0 is the state the cubit was in
    // before any signal, "initial" for a fresh one.
    log = QStringList{BookingRig::describe(cubit.state())};
    // The signal serves only as a notice: the slot reads the state back from the cubit. The lambda
    // holds `log` by reference and the connection lasts as long as the cubit, so the log must
    // still exist at every emission.
    QObject::connect(&cubit, &CubitBase::stateChanged, &cubit,
                     [&cubit, &log] { log.append(BookingRig::describe(cubit.state())); });
}

} // namespace

// One sandbox app serves all the test functions, so the host calls and server requests it has
// recorded carry over from one to the next. A test that counts them clears them first.
class TestBookingSandbox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // The host gets its answer for trackEvent before any booking starts; startToCreatedOrder
        // later reads those recorded calls back.
        m_app = std::make_unique<SandboxApp>(QStringLiteral("booking"), DevicePosition{10.7725, 106.698, 8});
        m_app->host().answer(QStringLiteral("trackEvent"), QVariant());
    }

    void cleanupTestCase() { m_app.reset(); }

    void registryMakesOneStateHolderPerScreen()
    {
        // Both holders are kept alive while their addresses are compared. If the first were
        // released early, the second could reuse its address and the check would mean nothing.
        const auto first = injector().get<BookingCubit>();
        const auto second = injector().get<BookingCubit>();
        QVERIFY(first && second && first != second);
        QVERIFY(std::holds_alternative<UIInitialState>(first->state()));
        const auto promo = injector().get<PromoCodeCubit>();
        QVERIFY(promo && promo != injector().get<PromoCodeCubit>());
        QVERIFY(std::holds_alternative<UIInitialState>(promo->state()));
    }

    void startToCreatedOrder()
    {
        const auto cubit = injector().get<BookingCubit>();
        QStringList log;
        recordStates(*cubit, log);
        // The counter is declared before the subscription whose lambda refers to it, so it is
        // destroyed after it.
        int events = 0;
        EventSubscription subscription = injector().get<EventBus>()->listen<PendingOrderCreatedEvent>(
            [&events](const PendingOrderCreatedEvent &) { ++events; });
        const SharedRouteStops stops = benThanhToRailwayStation();
        // Calls recorded earlier are dropped, so the trackEvent check at the end sees this
        // booking's alone.
        m_app->host().calls.clear();

        QCoro::waitFor(cubit->init(stops));

        // The states gain one part at a time: service, payment, fee, eta. A loading pair comes
        // before the service, the fee and the eta, but none before the payment, whose state is
        // emitted twice; the repeat is a separate entry and must stay in the list.
        QCOMPARE(log, (QStringList{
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
                      }));
        const OrderInfo &order = *cubit->orderInfo();
        QVERIFY(order.isValid());
        QCOMPARE(order.paymentMethod->code, QStringLiteral("CASH")); // the back end's default
        // The event may arrive after init has returned, hence the polling. The repository is read
        // only after it, when the pending order is expected to be stored.
        QTRY_COMPARE(events, 1);
        const auto pending = QCoro::waitFor(injector().get<OrderRepository>()->getPendingOrders());
        QVERIFY(pending.isSuccess());
        QCOMPARE(pending.data().size(), 1);
        QCOMPARE(pending.data()[0].serviceId, order.service->id);
        QCOMPARE(pending.data()[0].totalPrice, order.estimatedFee->totalPrice);

        // Unlike recordStates, this leaves the log empty, so its first entry is the first state
        // emitted after the tap.
        log.clear();
        QCoro::waitFor(cubit->onBookTap());
        QCOMPARE(log,
                 (QStringList{QStringLiteral("booking service payment fee eta creating"), QStringLiteral("loading on"),
                              QStringLiteral("loading off"), QStringLiteral("created")}));
        // std::get throws if the cubit holds another state; the log comparison above has already
        // required the last one to be "created".
        const auto created = std::get<CreateOrderSuccess>(cubit->state());
        QVERIFY(!created.orderId.isEmpty());
        QCOMPARE(created.paymentMethod.code, QStringLiteral("CASH"));
        // Each try asks the repository anew, so a removal that finishes only after onBookTap has
        // returned is still seen.
        QTRY_VERIFY(QCoro::waitFor(injector().get<OrderRepository>()->getPendingOrders()).data().isEmpty());

        // Each call's arguments are JSON text, of which only "action" is compared. The order
        // counts too: the "_created" event comes before the plain button one.
        QStringList actions;
        for (const FakeHost::Call &call : m_app->host().callsOf(QStringLiteral("trackEvent")))
            actions.append(QString::fromStdString(
                Json::parse(call.arguments.toString().toStdString()).at("action").get<std::string>()));
        QCOMPARE(actions, (QStringList{QStringLiteral("Tindro_PlaceOrder_book_btn_created"),
                                       QStringLiteral("Tindro_PlaceOrder_book_btn")}));
    }

    void driverLookups_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("malformed");
        QTest::addColumn<QString>("expected"); // after loading on, loading off

        // The first and last rows use the same code, 7142; only the malformed answer injected for
        // the last one turns "driver" into "driver error".
        QTest::newRow("known code") << "7142" << false << "driver";
        QTest::newRow("refused code") << "ZZZZ" << false << "driver error";
        QTest::newRow("driver of another service") << "5813" << false << "driver error";
        QTest::newRow("unreadable answer") << "7142" << true << "driver error";
    }

    void driverLookups()
    {
        QFETCH(QString, code);
        QFETCH(bool, malformed);
        QFETCH(QString, expected);

        // The rule has to be in place before the lookup is sent, and its path is built from the
        // row's own code.
        if (malformed) {
            sandbox::InjectRule rule;
            rule.path = QStringLiteral("/api/v3/private/supplier/booknow-code/") + code;
            rule.malformed = true;
            m_app->server().inject(rule);
        }
        const auto cubit = injector().get<BookingCubit>();
        QStringList log;
        recordStates(*cubit, log);

        // Every row asks for svc_bike, which is what makes 5813 a driver of another service.
        QCoro::waitFor(cubit->getDriverInfoBookNow(code, QStringLiteral("svc_bike")));

        // Success and failure both switch loading off before the result, so the rows differ in the
        // last entry alone.
        const QStringList sequence{QStringLiteral("initial"), QStringLiteral("loading on"),
                                   QStringLiteral("loading off"), expected};
        QCOMPARE(log, sequence);
        if (expected == QLatin1String("driver"))
            QCOMPARE(std::get<GetDriverInfoBookNowSuccess>(cubit->state()).driverInfo.id,
                     std::optional<QString>(QStringLiteral("drv_1001")));
    }

    void promoCodesAgainstRealEstimates()
    {
        const auto booking = injector().get<BookingCubit>();
        // Counting starts before init, so the save made during the booking's start is the first of
        // the two expected at the end.
        int saved = 0;
        EventSubscription subscription = injector().get<EventBus>()->listen<PendingOrderCreatedEvent>(
            [&saved](const PendingOrderCreatedEvent &) { ++saved; });
        QCoro::waitFor(booking->init(benThanhToRailwayStation()));
        QVERIFY(booking->orderInfo()->isValid());
        const auto cubit = injector().get<PromoCodeCubit>();

        QCoro::waitFor(cubit->getPromoCodePage(*booking->orderInfo(), 0));
        // The page is copied out of the state, so the states emitted later by applyPromoCode do
        // not touch it.
        const auto page = std::get<UIDataLoadedState<QList<PromoCode>>>(cubit->state()).data;
        QStringList ids;
        for (const PromoCode &code : page)
            ids.append(code.id);
        QVERIFY(ids.contains(QStringLiteral("WELCOME50")));
        QVERIFY(!ids.contains(QStringLiteral("TET2026"))); // no use left

        // The list screen works on a copy; the booking's own order info is untouched.
        const auto copy = std::make_shared<OrderInfo>(booking->orderInfo()->clone());
        // The refused code goes first, and the same copy is then tried with the valid one, which
        // must take its place.
        QCoro::waitFor(cubit->applyPromoCode(copy, QStringLiteral("TET2026")));
        QVERIFY(std::holds_alternative<ApplyPromoCodeFailed>(cubit->state()));
        QCoro::waitFor(cubit->applyPromoCode(copy, QStringLiteral("WELCOME50")));
        const auto accepted = std::get<ApplyPromoCodeSuccess>(cubit->state());
        // This compares pointers: the success state hands back the very object that was passed in.
        QCOMPARE(accepted.orderInfo, copy);
        QVERIFY(copy->estimatedFee->discount >= 1);
        QVERIFY(copy->estimatedFee->totalPrice < booking->orderInfo()->estimatedFee->totalPrice);
        QVERIFY(!booking->orderInfo()->promoCode);

        // Handed back, it replaces the booking's order info without a new estimate.
        m_app->server().clearRequests();
        // Requests made by the earlier estimates are forgotten, so the count below covers only
        // what the handover causes.
        booking->updateOrderInfo(copy);
        QCOMPARE(booking->orderInfo()->promoCode, std::optional<QString>(QStringLiteral("WELCOME50")));
        // A fixed wait gives an unwanted estimate request time to reach the server; counting at
        // once could pass before it was sent.
        QTest::qWait(50);
        QCOMPARE(m_app->server().requestsTo(QStringLiteral("/order/estimate")).size(), 0);
        // The order is kept again with its promo code; the test ends only once the store has
        // answered both saves, or their tasks would still wait on it when it closes.
        QTRY_COMPARE(saved, 2);
    }

private:
    // Null until initTestCase and again after cleanupTestCase.
    std::unique_ptr<SandboxApp> m_app;
};

QTEST_GUILESS_MAIN(TestBookingSandbox)
#include "test_booking_sandbox.moc"
