#pragma once
// The state holder of the booking and driver-code screens: owns the order being booked, fills it
// from the back end (services, payment methods, estimate, arrival time), applies the user's
// changes, keeps a pending copy on the device and finally creates the order.
//
// Answers are applied in the order they arrive, to the order info as it is then. An estimate fits
// the order only while the order's priced inputs (service, payment method, promo code, stops,
// requests) are the ones it was asked for: an answer asked for other inputs is dropped, an
// estimate that no longer fits is cleared before any state shows it, and Book never creates an
// order with a price estimated for other inputs.

#include "config/app_config.h"
#include "core/bloc/cubit.h"
#include "core/event_bus/event_bus_mixin.h"
#include "domain/entities/pending_order.h"
#include "domain/usecases/create_order_use_case.h"
#include "domain/usecases/delete_pending_orders_use_case.h"
#include "domain/usecases/estimate_fee_use_case.h"
#include "domain/usecases/estimate_services_fee_use_case.h"
#include "domain/usecases/get_driver_info_book_now_use_case.h"
#include "domain/usecases/get_eta_use_case.h"
#include "domain/usecases/get_on_going_orders_use_case.h"
#include "domain/usecases/get_order_detail_use_case.h"
#include "domain/usecases/get_order_payment_method_use_case.h"
#include "domain/usecases/get_service_list_use_case.h"
#include "domain/usecases/get_special_request_tooltip_seen_use_case.h"
#include "domain/usecases/increase_special_request_tooltip_seen_use_case.h"
#include "domain/usecases/save_last_use_payment_use_case.h"
#include "domain/usecases/save_pending_order_use_case.h"
#include "presentation/blocs/booking/booking_state.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace corvela {

class BookingCubit : public Cubit<BookingCubitState>, public EventBusMixin
{
public:
    // What the registry gives; every member must be set.
    struct Dependencies
    {
        std::shared_ptr<AppConfig> appConfig;
        std::shared_ptr<GetServiceListUseCase> getServiceList;
        std::shared_ptr<GetOrderPaymentMethodUseCase> getOrderPaymentMethod;
        std::shared_ptr<EstimateFeeUseCase> estimateFee;
        std::shared_ptr<EstimateServicesFeeUseCase> estimateServicesFee;
        std::shared_ptr<CreateOrderUseCase> createOrder;
        std::shared_ptr<GetEtaUseCase> getEta;
        std::shared_ptr<GetOrderDetailUseCase> getOrderDetail;
        std::shared_ptr<SavePendingOrderUseCase> savePendingOrder;
        std::shared_ptr<DeletePendingOrdersUseCase> deletePendingOrders;
        std::shared_ptr<GetOnGoingOrdersUseCase> getOnGoingOrders;
        std::shared_ptr<SaveLastUsePaymentUseCase> saveLastUsePayment;
        std::shared_ptr<GetDriverInfoBookNowUseCase> getDriverInfoBookNow;
        std::shared_ptr<IncreaseSpecialRequestTooltipSeenUseCase> increaseSpecialRequestTooltipSeen;
        std::shared_ptr<GetSpecialRequestTooltipSeenUseCase> getSpecialRequestTooltipSeen;
        std::shared_ptr<EventBus> eventBus;
    };

    explicit BookingCubit(Dependencies dependencies, QObject *parent = nullptr);

    // The order being booked (null before init); the screens read it and hand it on.
    const std::shared_ptr<OrderInfo> &orderInfo() const { return m_orderInfo; }
    const std::optional<QList<PaymentMethod>> &paymentMethods() const { return m_paymentMethods; }
    const std::optional<QString> &selectedPaymentCode() const { return m_selectedPaymentCode; }
    bool showSpecialRequestTooltip() const { return m_showSpecialRequestTooltip; }
    // The services offered at the pickup as last fetched, in the back end's order.
    const QList<ServiceProvider> &services() const { return m_services; }

    // Starts the booking of `stops` (the very list object the screen keeps): the user's contact
    // on the pickup, the promo code (the pending order's, else the host's one-shot code), then
    // services, payment method, estimate and arrival time, one after another.
    QCoro::Task<> init(SharedRouteStops stops, std::optional<PendingOrder> pendingOrder = std::nullopt);
    // HasOnGoingOrderState when the user has an order in progress; silent otherwise.
    QCoro::Task<> getOnGoingOrders();
    // GetOrderDetailSuccess, and that order's payment method is preferred; silent on failure.
    QCoro::Task<> getOrderDetail(QString orderId);
    // Takes the new stops; re-chooses the service first when the pickup moved, then starts an
    // estimate and an arrival-time lookup without waiting for them.
    QCoro::Task<> updateRouteStops(SharedRouteStops stops);
    // Exchanges the two drop-offs (three stops only), then estimates and looks up the arrival.
    QCoro::Task<> onSwitchTap();
    // The host's payment picker chose `code` (and the concrete instrument `methodId`).
    void setSelectedMethod(const QString &code, const std::optional<QString> &methodId = std::nullopt);
    void applyRequest(const QList<SpecialRequest> &requests);
    void removePromoCode();
    // Replaces the order being booked (promo list result, driver-code screen); no new estimate.
    void updateOrderInfo(std::shared_ptr<OrderInfo> orderInfo);
    // Sets (or, with nothing, clears) the passenger the ride is for; no new estimate.
    void updateForOtherBookingInfo(const std::optional<ForOtherBookingInfo> &info);
    void removeForOtherBookingInfo();
    // Creates the order when it is valid; reports the Book button to analytics either way. A press
    // while an order is being created (or after one was) does nothing at all.
    QCoro::Task<> onBookTap();
    // The ride chooser: the order as it stands priced for every offered service in one request, and
    // the arrival time of a service's nearest driver. Neither emits a state.
    QCoro::Task<DataState<QList<EstimatedFeeData>>> estimateServices();
    QCoro::Task<DataState<Eta>> etaOf(QString serviceId);
    // Makes the offered service `serviceId` the order's: requests of other services are dropped and
    // the fee and arrival time, which were the old service's, are asked again. Nothing for the
    // current service or one that is not offered.
    QCoro::Task<> chooseService(QString serviceId);
    // Asks for the price again after it failed: the services and payment methods first when they
    // are missing (the back end was unreachable), then the estimate and the arrival time. Nothing
    // while a price is on its way or an order is being created.
    QCoro::Task<> retryPrice();
    bool priceComing() const { return m_estimating > 0 || m_preparing; }
    bool creatingOrder() const { return m_creatingOrder; }
    // GetDriverInfoBookNowSuccess for an answer naming a driver (with an id); otherwise
    // GetDriverInfoBookNowError, with the back end's error record for HTTP failures and an empty
    // one for the rest.
    QCoro::Task<> getDriverInfoBookNow(QString code, QString serviceId);

    void close() override;

private:
    QCoro::Task<> _specialRequestSeen();
    void _emitCurrentState();
    QCoro::Task<> _getServiceList(std::optional<QString> preferredServiceId);
    // With `estimateWhenChanged`, a method that changed is priced at once.
    QCoro::Task<> _getDefaultPaymentMethod(bool estimateWhenChanged = false);
    // The services (when `fetchServices` or none was chosen yet), the payment methods (when none
    // were fetched yet), then the estimate, with the price shown as coming throughout.
    QCoro::Task<> _preparePrice(std::optional<QString> preferredServiceId, bool fetchServices);
    // Clears an estimate that no longer fits the order's inputs.
    void _dropUnfitEstimate();
    QCoro::Task<> _estimateFee();
    QCoro::Task<> _getEta();
    QCoro::Task<> _savePendingOrder();
    static void _trackBookBtnEvent(const OrderInfo &order, const std::optional<QString> &orderId);

    Dependencies m_deps;
    std::shared_ptr<OrderInfo> m_orderInfo;
    std::optional<QList<PaymentMethod>> m_paymentMethods;
    QList<ServiceProvider> m_services;
    std::optional<QString> m_selectedPaymentCode;
    bool m_showSpecialRequestTooltip = true;
    // The inputs the order's estimate was asked for; nothing without an estimate.
    std::optional<EstimateInputs> m_estimatedFor;
    int m_estimating = 0;     // estimates asked and not answered
    bool m_preparing = false; // the start or a retry is fetching what the price needs
    bool m_creatingOrder = false;
};

} // namespace corvela
