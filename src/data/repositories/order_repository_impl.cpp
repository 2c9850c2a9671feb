#include "data/repositories/order_repository_impl.h"

#include "data/repositories/repository_mixin.h"
#include "platform_channel/platform_channel.h"

#include <QStringList>

namespace corvela {

// Every operation keeps its collaborators in the call (the lambdas' captures live as long as
// the call does), so the repository may be released while a call runs.

OrderRepositoryImpl::OrderRepositoryImpl(std::shared_ptr<ApiServices> api, std::shared_ptr<AppConfig> config,
                                         std::shared_ptr<AppDatabase> database)
    : m_api(std::move(api))
    , m_config(std::move(config))
    , m_database(std::move(database))
{}

QCoro::Task<DataState<QList<ServiceProvider>>> OrderRepositoryImpl::getServiceList(double lat, double lng)
{
    return handleException([api = m_api, lat, lng] { return api->getServiceList(lat, lng, kRideDeliveryType); });
}

QCoro::Task<DataState<QList<EstimatedFeeData>>> OrderRepositoryImpl::estimateFee(OrderInfo orderInfo)
{
    return handleException(
        [api = m_api, body = EstimateFeeRequestParams::fromOrderInfo(orderInfo)] { return api->estimateFee(body); });
}

QCoro::Task<DataState<QList<NearByDriver>>> OrderRepositoryImpl::getNearByDrivers(QString serviceId, double lat,
                                                                                  double lng)
{
    return handleException([api = m_api, config = m_config, serviceId = std::move(serviceId), lat, lng] {
        return api->getNearByDriver(lat, lng, serviceId, config->token);
    });
}

QCoro::Task<DataState<Eta>> OrderRepositoryImpl::getETA(double pickupLat, double pickupLng, double driverLat,
                                                        double driverLng)
{
    return handleException([api = m_api, pickupLat, pickupLng, driverLat, driverLng] {
        return api->eta(pickupLat, pickupLng, driverLat, driverLng);
    });
}

QCoro::Task<DataState<Order>> OrderRepositoryImpl::createOrder(OrderInfo orderInfo)
{
    return handleException([api = m_api, orderInfo = std::move(orderInfo)]() -> QCoro::Task<Order> {
        return [](std::shared_ptr<ApiServices> api, CreateOrderRequestParams body) -> QCoro::Task<Order> {
            auto askingHost = PlatformChannel::getAppsFlyerConversionData();
            body.conversionData = co_await askingHost;
            auto creating = api->createOrder(std::move(body));
            const CreateOrderResponse response = co_await creating;
            co_return response.order;
        }(api, CreateOrderRequestParams::fromEntity(orderInfo));
    });
}

QCoro::Task<DataState<OrderDetail>> OrderRepositoryImpl::getOrderDetail(QString orderId)
{
    return handleException([api = m_api, orderId = std::move(orderId)] { return api->getOrderDetail(orderId); });
}

QCoro::Task<DataState<QList<Order>>> OrderRepositoryImpl::getOrders(QList<OrderStatus> statuses)
{
    QStringList values;
    for (const OrderStatus status : statuses)
        values.append(wireValue(status));
    return handleException(
        [api = m_api, joined = values.join(QLatin1Char(','))] { return api->getOrders(kOrderListFields, joined); });
}

QCoro::Task<DataState<DriverInfoBookNow>> OrderRepositoryImpl::getDriverInfoBookNow(QString code, QString serviceId)
{
    return handleException([api = m_api, code = std::move(code), serviceId = std::move(serviceId)] {
        return api->getDriverInfoBookNow(code, serviceId);
    });
}

QCoro::Task<DataState<QList<PendingOrder>>> OrderRepositoryImpl::getPendingOrders()
{
    return handleException([database = m_database] { return database->orderDao().getPendingOrderList(); });
}

QCoro::Task<DataState<Unit>> OrderRepositoryImpl::savePendingOrder(PendingOrder order)
{
    // The callable, and with it the database, lives until the write has ended.
    return handleException([database = m_database, order = std::move(order)] {
        return discardValue(database->orderDao().savePendingOrder(order));
    });
}

QCoro::Task<DataState<Unit>> OrderRepositoryImpl::deletePendingOrders()
{
    return handleException([database = m_database] { return database->orderDao().deleteAllPendingOrder(); });
}

} // namespace corvela
