#pragma once
// Orders on the ride back end (services, prices, drivers, creation, lists) and the pending order
// kept on the device.

#include "core/resources/data_state.h"
#include "domain/entities/driver_info_book_now.h"
#include "domain/entities/estimated_fee_data.h"
#include "domain/entities/eta.h"
#include "domain/entities/near_by_driver.h"
#include "domain/entities/order.h"
#include "domain/entities/order_detail.h"
#include "domain/entities/order_info.h"
#include "domain/entities/pending_order.h"
#include "domain/entities/service_provider.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

namespace corvela {

class OrderRepository
{
public:
    virtual ~OrderRepository() = default;

    // The ride services offered at a point.
    virtual QCoro::Task<DataState<QList<ServiceProvider>>> getServiceList(double lat, double lng) = 0;
    // The price of the order's route for its service, with its payment method, requests and promo code.
    virtual QCoro::Task<DataState<QList<EstimatedFeeData>>> estimateFee(OrderInfo orderInfo) = 0;
    // The same order priced for each of `serviceIds` in one request, one entry per service.
    virtual QCoro::Task<DataState<QList<EstimatedFeeData>>> estimateServicesFee(OrderInfo orderInfo,
                                                                                QStringList serviceIds) = 0;
    // Drivers of a service around a point; sends the user's access token.
    virtual QCoro::Task<DataState<QList<NearByDriver>>> getNearByDrivers(QString serviceId, double lat, double lng) = 0;
    virtual QCoro::Task<DataState<Eta>> getETA(double pickupLat, double pickupLng, double driverLat,
                                               double driverLng) = 0;
    // Creates the order with the host app's attribution data attached. Before it is sent, the
    // store remembers that a creation is on its way; a refusal by the back end forgets it again,
    // while no answer (or one that cannot be told) leaves the order's existence to be checked.
    virtual QCoro::Task<DataState<Order>> createOrder(OrderInfo orderInfo) = 0;
    virtual QCoro::Task<DataState<OrderDetail>> getOrderDetail(QString orderId) = 0;
    // The user's orders in any of `statuses`.
    virtual QCoro::Task<DataState<QList<Order>>> getOrders(QList<OrderStatus> statuses) = 0;
    virtual QCoro::Task<DataState<DriverInfoBookNow>> getDriverInfoBookNow(QString code, QString serviceId) = 0;

    virtual QCoro::Task<DataState<QList<PendingOrder>>> getPendingOrders() = 0;
    virtual QCoro::Task<DataState<Unit>> savePendingOrder(PendingOrder order) = 0;
    // Also forgets a creation sent.
    virtual QCoro::Task<DataState<Unit>> deletePendingOrders() = 0;
    // Whether an order's creation was sent and the back end has not said yet whether it exists.
    virtual QCoro::Task<DataState<bool>> isCreationSent() = 0;
    virtual QCoro::Task<DataState<Unit>> clearCreationSent() = 0;
};

} // namespace corvela
