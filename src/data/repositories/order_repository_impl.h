/*
 * Implements the domain's order interface over three shared collaborators: the API client, the
 * configuration and the local database. Every operation is a coroutine answering a DataState, so
 * value and failure both reach the caller through the awaited result. Parameters are taken by
 * value because a coroutine keeps its own copy of them, whereas a reference could dangle after the
 * first suspension.
 */
#pragma once
// Orders through the ride API, and the pending order through the local database.

#include "config/app_config.h"
#include "data/datasources/local/app_database.h"
#include "data/datasources/remote/api_service.h"
#include "domain/repositories/order_repository.h"

#include <memory>

namespace corvela {

class OrderRepositoryImpl : public OrderRepository
{
public:
    // Comma-separated without spaces. The inline definition lets several sources include this
    // header without a duplicate symbol.
    static inline const QString kOrderListFields = QStringLiteral("_id,status,service_id,service");
    static inline const QString kRideDeliveryType = QStringLiteral("RIDE");

    OrderRepositoryImpl(std::shared_ptr<ApiServices> api, std::shared_ptr<AppConfig> config,
                        std::shared_ptr<AppDatabase> database);

    QCoro::Task<DataState<QList<ServiceProvider>>> getServiceList(double lat, double lng) override;
    QCoro::Task<DataState<QList<EstimatedFeeData>>> estimateFee(OrderInfo orderInfo) override;
    QCoro::Task<DataState<QList<EstimatedFeeData>>> estimateServicesFee(OrderInfo orderInfo,
                                                                        QStringList serviceIds) override;
    QCoro::Task<DataState<QList<NearByDriver>>> getNearByDrivers(QString serviceId, double lat, double lng) override;
    QCoro::Task<DataState<Eta>> getETA(double pickupLat, double pickupLng, double driverLat, double driverLng) override;
    // Copying an OrderInfo copies the pointer to its stop list, not the stops, so the route
    // received here is still shared with the caller until OrderInfo::forCreation() makes a
    // separate one.
    QCoro::Task<DataState<Order>> createOrder(OrderInfo orderInfo) override;
    QCoro::Task<DataState<OrderDetail>> getOrderDetail(QString orderId) override;
    QCoro::Task<DataState<QList<Order>>> getOrders(QList<OrderStatus> statuses) override;
    QCoro::Task<DataState<DriverInfoBookNow>> getDriverInfoBookNow(QString code, QString serviceId) override;

    QCoro::Task<DataState<QList<PendingOrder>>> getPendingOrders() override;
    QCoro::Task<DataState<Unit>> savePendingOrder(PendingOrder order) override;
    QCoro::Task<DataState<Unit>> deletePendingOrders() override;
    QCoro::Task<DataState<bool>> isCreationSent() override;
    QCoro::Task<DataState<Unit>> clearCreationSent() override;

private:
    std::shared_ptr<ApiServices> m_api;
    std::shared_ptr<AppConfig> m_config;
    std::shared_ptr<AppDatabase> m_database;
};

} // namespace corvela
