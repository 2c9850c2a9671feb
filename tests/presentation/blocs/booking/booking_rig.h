/*
 * Sets up a booking cubit with scripted collaborators so that a test can check exact sequences.
 * The free functions build small domain values with predictable contents, and the rig holds one
 * fake per use case next to a shared config and event bus. Its constructor scripts the fakes,
 * starts listening for the pending order event and builds the cubit last. Because the cubit and
 * the rig share the same fakes, a test can change a script or read the recorded asks at any time.
 * State changes go to log as text, while finished saves and heard events go to timeline.
 */
#pragma once
// A booking state holder wired to stand-in use cases, with what it emitted written down as
// short texts at the moment of emission (the order info changes in place, so a later look
// would not tell what a state carried).

#include "presentation/blocs/booking/booking_cubit.h"
#include "support/fake_use_case.h"

#include <QStringList>

#include <memory>

namespace corvela::test {

// The name is the id in upper case, so "bike" is shown as "BIKE" and the two cannot be mixed up in
// a comparison.
inline ServiceProvider service(const QString &id)
{
    ServiceProvider s;
    s.id = id;
    s.name = id.toUpper();
    s.deliveryType = QStringLiteral("RIDE");
    return s;
}

// Keeps the order of the ids, which matters because the first service offered becomes the choice
// when nothing else decides.
inline QList<ServiceProvider> services(const QStringList &ids)
{
    QList<ServiceProvider> out;
    for (const QString &id : ids)
        out.append(service(id));
    return out;
}

// Code and method id are separate so that a test can offer two methods with the same code and
// still tell which one was matched.
inline PaymentMethod method(const QString &code, const QString &methodId, bool isDefault = false)
{
    PaymentMethod m;
    m.code = code;
    m.methodId = methodId;
    m.enable = true;
    m.isDefault = isDefault;
    return m;
}

// totalPay stays unset here, so a test that checks the amount to pay sets it on the result. A
// promo error message makes this a fee with a rejected code, which exists but cannot be booked.
inline EstimatedFee fee(double totalPrice, std::optional<QString> promoErrorMessage = std::nullopt)
{
    EstimatedFee f;
    f.currency = QStringLiteral("VND");
    f.totalPrice = totalPrice;
    f.subtotalPrice = static_cast<qint64>(totalPrice);
    f.promoErrorMessage = std::move(promoErrorMessage);
    return f;
}

inline EstimatedFeeData feeEntry(const QString &serviceId, double totalPrice)
{
    return EstimatedFeeData{serviceId, fee(totalPrice), std::nullopt};
}

// The long address gets a suffix while the short one is the bare name, so stopNames gives back
// "A", "B" and so on.
inline RouteStop stop(const QString &name, double lat, double lng)
{
    return RouteStop(name + QStringLiteral(", Quan 1"), lat, lng, name);
}

// Pickup "A", drop-off "B" (and "C" with three stops).
inline SharedRouteStops route(int count = 2)
{
    // A new list on every call: the cubit keeps the list it is given and writes the user's contact
    // into its first stop, so two bookings must not share one.
    auto stops = std::make_shared<QList<RouteStop>>();
    stops->append(stop(QStringLiteral("A"), 10.7769, 106.7009));
    stops->append(stop(QStringLiteral("B"), 10.7626, 106.6602));
    // Any count above 2 gives three stops, and any other count gives two.
    if (count > 2)
        stops->append(stop(QStringLiteral("C"), 10.8231, 106.6297));
    return stops;
}

inline QStringList stopNames(const QList<RouteStop> &stops)
{
    QStringList names;
    for (const RouteStop &s : stops)
        names.append(s.shortAddress);
    return names;
}

// The listeners and the save fake keep the address of this object or of its timeline, so a rig has
// to stay where it was built and must not be moved.
struct BookingRig
{
    // Shared with the cubit, so a promo code set here after construction but before init is still
    // picked up.
    std::shared_ptr<AppConfig> config = std::make_shared<AppConfig>();
    std::shared_ptr<EventBus> bus = std::make_shared<EventBus>();

    std::shared_ptr<FakeUseCase<GetServiceListUseCase, QList<ServiceProvider>, LocationParams>> getServices =
        std::make_shared<FakeUseCase<GetServiceListUseCase, QList<ServiceProvider>, LocationParams>>();
    // Fakes without parameters count their asks in a number, while those with parameters keep the
    // list of what was asked.
    std::shared_ptr<FakeNoParamsUseCase<GetOrderPaymentMethodUseCase, QList<PaymentMethod>>> getPayments =
        std::make_shared<FakeNoParamsUseCase<GetOrderPaymentMethodUseCase, QList<PaymentMethod>>>();
    std::shared_ptr<FakeUseCase<EstimateFeeUseCase, QList<EstimatedFeeData>, OrderInfo>> estimate =
        std::make_shared<FakeUseCase<EstimateFeeUseCase, QList<EstimatedFeeData>, OrderInfo>>();
    std::shared_ptr<FakeUseCase<EstimateServicesFeeUseCase, QList<EstimatedFeeData>, EstimateServicesFeeParams>>
        estimateServices = std::make_shared<
            FakeUseCase<EstimateServicesFeeUseCase, QList<EstimatedFeeData>, EstimateServicesFeeParams>>();
    std::shared_ptr<FakeUseCase<CreateOrderUseCase, Order, OrderInfo>> createOrder =
        std::make_shared<FakeUseCase<CreateOrderUseCase, Order, OrderInfo>>();
    std::shared_ptr<FakeUseCase<GetEtaUseCase, Eta, GetEtaParams>> getEta =
        std::make_shared<FakeUseCase<GetEtaUseCase, Eta, GetEtaParams>>();
    std::shared_ptr<FakeUseCase<GetOrderDetailUseCase, OrderDetail, QString>> getOrderDetail =
        std::make_shared<FakeUseCase<GetOrderDetailUseCase, OrderDetail, QString>>();
    std::shared_ptr<FakeUseCase<SavePendingOrderUseCase, Unit, PendingOrder>> savePending =
        std::make_shared<FakeUseCase<SavePendingOrderUseCase, Unit, PendingOrder>>();
    std::shared_ptr<FakeNoParamsUseCase<DeletePendingOrdersUseCase, Unit>> deletePending =
        std::make_shared<FakeNoParamsUseCase<DeletePendingOrdersUseCase, Unit>>();
    std::shared_ptr<FakeNoParamsUseCase<GetOnGoingOrdersUseCase, QList<Order>>> getOnGoing =
        std::make_shared<FakeNoParamsUseCase<GetOnGoingOrdersUseCase, QList<Order>>>();
    std::shared_ptr<FakeUseCase<SaveLastUsePaymentUseCase, Unit, QString>> saveLastPayment =
        std::make_shared<FakeUseCase<SaveLastUsePaymentUseCase, Unit, QString>>();
    std::shared_ptr<FakeUseCase<GetDriverInfoBookNowUseCase, DriverInfoBookNow, GetDriverInfoBookNowParams>> getDriver =
        std::make_shared<FakeUseCase<GetDriverInfoBookNowUseCase, DriverInfoBookNow, GetDriverInfoBookNowParams>>();
    std::shared_ptr<FakeNoParamsUseCase<IncreaseSpecialRequestTooltipSeenUseCase, Unit>> increaseSeen =
        std::make_shared<FakeNoParamsUseCase<IncreaseSpecialRequestTooltipSeenUseCase, Unit>>();
    std::shared_ptr<FakeNoParamsUseCase<GetSpecialRequestTooltipSeenUseCase, qint64>> getSeen =
        std::make_shared<FakeNoParamsUseCase<GetSpecialRequestTooltipSeenUseCase, qint64>>();

    // Owned through a pointer so that a test can destroy the cubit while an answer is still on its
    // way.
    std::unique_ptr<BookingCubit> cubit;
    QStringList log;      // the emitted states, described
    QStringList timeline; // answers given and events heard, in order
    int events = 0;       // PendingOrderCreatedEvent heard
    EventSubscription subscription;

    // Every call answers at once with a usable result: services "bike" and "car", methods CASH
    // (default) and WALLET, a fee of 25000 per service, an arrival time of 4.5.
    BookingRig()
    {
        config->userId = QStringLiteral("0901234567");
        config->userName = QStringLiteral("Minh");
        // The bike comes first and is therefore the service a plain start chooses.
        getServices->succeed(services({QStringLiteral("bike"), QStringLiteral("car")}));
        getPayments->succeed({method(QStringLiteral("CASH"), QStringLiteral("cash-1"), true),
                              method(QStringLiteral("WALLET"), QStringLiteral("wallet-1"))});
        // The two prices differ on purpose: 25000 in the order shows that the bike's entry was
        // taken, 40000 the car's.
        estimate->succeed({feeEntry(QStringLiteral("bike"), 25000), feeEntry(QStringLiteral("car"), 40000)});
        estimateServices->succeed({feeEntry(QStringLiteral("bike"), 25000), feeEntry(QStringLiteral("car"), 40000)});
        getEta->succeed(Eta{4.5});
        createOrder->succeed(Order{QStringLiteral("order-1"), std::nullopt});
        savePending->succeed(Unit{});
        // With the name set below, the fake writes "save done" here when a save has finished,
        // which lets a test compare its place with that of "event".
        savePending->timeline = &timeline;
        savePending->name = QStringLiteral("save");
        deletePending->succeed(Unit{});
        getOnGoing->succeed({});
        saveLastPayment->succeed(Unit{});
        increaseSeen->succeed(Unit{});
        // A count of 1 is within the limit of 10, so the tooltip shows in a rig left as it is.
        getSeen->succeed(1);
        subscription = bus->listen<PendingOrderCreatedEvent>([this](const PendingOrderCreatedEvent &) {
            ++events;
            timeline.append(QStringLiteral("event"));
        });
        makeCubit();
    }

    // The stand-ins above, as the registry would hand them to a new state holder.
    BookingCubit::Dependencies dependencies() const
    {
        // The lookups for order detail and driver are handed over too, but the constructor gives
        // them no answer, so a test that uses them scripts them first.
        BookingCubit::Dependencies d;
        d.appConfig = config;
        d.getServiceList = getServices;
        d.getOrderPaymentMethod = getPayments;
        d.estimateFee = estimate;
        d.estimateServicesFee = estimateServices;
        d.createOrder = createOrder;
        d.getEta = getEta;
        d.getOrderDetail = getOrderDetail;
        d.savePendingOrder = savePending;
        d.deletePendingOrders = deletePending;
        d.getOnGoingOrders = getOnGoing;
        d.saveLastUsePayment = saveLastPayment;
        d.getDriverInfoBookNow = getDriver;
        d.increaseSpecialRequestTooltipSeen = increaseSeen;
        d.getSpecialRequestTooltipSeen = getSeen;
        d.eventBus = bus;
        return d;
    }

    // Replaces the cubit and starts a new log. The state it is born with is written by hand
    // because no signal announces it, which is why expected sequences start with "initial".
    void makeCubit()
    {
        cubit = std::make_unique<BookingCubit>(dependencies());
        log = QStringList{describe(cubit->state())};
        QObject::connect(cubit.get(), &CubitBase::stateChanged, [this] { log.append(describe(cubit->state())); });
    }

    // Gives the live order, so a write through it changes the booking without emitting a state.
    // Valid only once init has created the order.
    OrderInfo &order() { return *cubit->orderInfo(); }

    // The parts come in a fixed order whatever the order in which they were filled: service,
    // payment, fee, eta, coming, creating. An order with a service and a price under way reads
    // "booking service coming".
    static QString describe(const BookingCubitState &state)
    {
        if (std::holds_alternative<UIInitialState>(state))
            return QStringLiteral("initial");
        if (const auto *loading = std::get_if<UILoadingState>(&state))
            return loading->isLoading ? QStringLiteral("loading on") : QStringLiteral("loading off");
        if (std::holds_alternative<UIErrorState>(state))
            return QStringLiteral("error");
        if (const auto *booking = std::get_if<BookingState>(&state)) {
            QStringList parts{QStringLiteral("booking")};
            // A booking state may carry no order at all, and then it adds no part for one.
            if (const auto &info = booking->orderInfo) {
                if (info->service)
                    parts.append(QStringLiteral("service"));
                if (info->paymentMethod)
                    parts.append(QStringLiteral("payment"));
                if (info->estimatedFee)
                    parts.append(QStringLiteral("fee"));
                if (info->eta)
                    parts.append(QStringLiteral("eta"));
            }
            if (booking->priceComing)
                parts.append(QStringLiteral("coming"));
            if (booking->creatingOrder)
                parts.append(QStringLiteral("creating"));
            return parts.join(QLatin1Char(' '));
        }
        if (const auto *feeError = std::get_if<EstimatedFeeError>(&state))
            return QStringLiteral("fee error: ") + feeError->error.description.value_or(QString());
        if (std::holds_alternative<GetOrderDetailSuccess>(state))
            return QStringLiteral("order detail");
        if (std::holds_alternative<CreateOrderSuccess>(state))
            return QStringLiteral("created");
        if (std::holds_alternative<HasOnGoingOrderState>(state))
            return QStringLiteral("ongoing");
        if (std::holds_alternative<PickupLocationNotSupport>(state))
            return QStringLiteral("not supported");
        if (std::holds_alternative<GetDriverInfoBookNowSuccess>(state))
            return QStringLiteral("driver");
        // Reached by whatever alternative is left over. A new state type needs its own branch
        // above, or it would be logged as a driver error.
        return QStringLiteral("driver error");
    }
};

} // namespace corvela::test
