/*
 * Runs order calls against the ride API and the local database, each as a callable handed to
 * handleException. Booking joins the two sides: createOrder stores a mark that a creation is under
 * way before it sends the request, and removes it again only when the back end has refused the
 * order. After a success or an unclear failure it leaves the mark in place; isCreationSent reads
 * it and clearCreationSent removes it.
 */
#include "data/repositories/order_repository_impl.h"

#include "core/logger.h"
#include "data/datasources/remote/http_client_error.h"
#include "data/repositories/repository_mixin.h"
#include "platform_channel/platform_channel.h"

#include <QStringList>

#include <exception>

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
    // The request body is built while the lambda is being made, so the call works on its own copy
    // and needs nothing of the order info later.
    return handleException(
        [api = m_api, body = EstimateFeeRequestParams::fromOrderInfo(orderInfo)] { return api->estimateFee(body); });
}

QCoro::Task<DataState<QList<EstimatedFeeData>>> OrderRepositoryImpl::estimateServicesFee(OrderInfo orderInfo,
                                                                                         QStringList serviceIds)
{
    return handleException([api = m_api, body = EstimateFeeRequestParams::forServices(orderInfo, serviceIds)] {
        return api->estimateFee(body);
    });
}

QCoro::Task<DataState<QList<NearByDriver>>> OrderRepositoryImpl::getNearByDrivers(QString serviceId, double lat,
                                                                                  double lng)
{
    return handleException([api = m_api, config = m_config, serviceId = std::move(serviceId), lat, lng] {
        // The token is read from the shared configuration when the callable runs, not when the
        // repository is built, so a token replaced in between is the one sent.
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

namespace {

// Remembers that a creation is on its way, once committed. A store that cannot keep it (a full
// or read-only disk) does not stop the booking; the pending order is cleared instead, so that it
// is not offered as ready to book while the order may exist.
QCoro::Task<> markCreationSent(std::shared_ptr<AppDatabase> database, PendingOrder order)
{
    try {
        auto marking = database->orderDao().markCreationSent(std::move(order));
        co_await marking;
        // Leaves before the clearing below, which is only for a mark that could not be stored.
        co_return;
    } catch (...) {
        Logger::error(QStringLiteral("Error"), errorFromException(std::current_exception()));
    }
    // Stands after the handler because co_await is not allowed inside a catch block. If this fails
    // too, the error is logged and the function still returns normally, so the booking goes on.
    try {
        auto clearing = database->orderDao().deleteAllPendingOrder();
        co_await clearing;
    } catch (...) {
        Logger::error(QStringLiteral("Error"), errorFromException(std::current_exception()));
    }
}

// The back end itself refused the order: it does not exist. Statuses of 500 and above may come
// from a gateway that gave up while the back end went on, and say nothing about the order.
bool refusedByTheBackEnd(const HttpClientError &error)
{
    // A 422 counts as a refusal; a 503, or an error of another kind than a bad response, does not.
    return error.kind() == HttpClientError::Kind::BadResponse && error.status() >= 400 && error.status() < 500;
}

// Failures are logged and not passed on, so that createOrder can still report the refusal itself;
// the mark may then remain.
QCoro::Task<> forgetCreationSent(std::shared_ptr<AppDatabase> database)
{
    try {
        auto clearing = database->orderDao().clearCreationSent();
        co_await clearing;
    } catch (...) {
        Logger::error(QStringLiteral("Error"), errorFromException(std::current_exception()));
    }
}

} // namespace

QCoro::Task<DataState<Order>> OrderRepositoryImpl::createOrder(OrderInfo orderInfo)
{
    return handleException([api = m_api, database = m_database, orderInfo = std::move(orderInfo)] {
        // The inner coroutine has no captures and takes all it needs as parameters: those are held
        // in its frame across each co_await, while captures would end with the temporary lambda.
        return
            [](std::shared_ptr<ApiServices> api, std::shared_ptr<AppDatabase> database, CreateOrderRequestParams body,
               PendingOrder sent) -> QCoro::Task<Order> {
                // The host is asked before anything is marked, so an exception from it leaves no
                // mark for a request that was never sent.
                auto askingHost = PlatformChannel::getAppsFlyerConversionData();
                body.conversionData = co_await askingHost;
                auto marking = markCreationSent(database, std::move(sent));
                // The mark has to be written before the request leaves. If the program ends while
                // the request is running, the mark still tells that an order may exist.
                co_await marking;
                std::exception_ptr refusal;
                try {
                    auto creating = api->createOrder(std::move(body));
                    const CreateOrderResponse response = co_await creating;
                    // The mark is not removed on success; that is left to a later
                    // clearCreationSent.
                    co_return response.order;
                } catch (const HttpClientError &error) {
                    // With a 503 the order may exist all the same, so the error goes on and the
                    // mark stays. With a 422 the exception is kept and the mark is cleared below.
                    if (!refusedByTheBackEnd(error))
                        throw;
                    refusal = std::current_exception();
                }
                // Waiting for the database must happen outside the handler, as co_await cannot be
                // used within it; the saved exception bridges the gap.
                auto forgetting = forgetCreationSent(database);
                co_await forgetting;
                // Throws the original exception, so the caller gets the back end's refusal with
                // its status and not an error from the clean-up.
                std::rethrow_exception(refusal);
            }(api, database, CreateOrderRequestParams::fromEntity(orderInfo),
                                  orderInfo.toPendingOrder().value_or(PendingOrder{}));
    });
}

QCoro::Task<DataState<OrderDetail>> OrderRepositoryImpl::getOrderDetail(QString orderId)
{
    return handleException([api = m_api, orderId = std::move(orderId)] { return api->getOrderDetail(orderId); });
}

QCoro::Task<DataState<QList<Order>>> OrderRepositoryImpl::getOrders(QList<OrderStatus> statuses)
{
    // The statuses travel as one text of wire values joined by commas, in the given order and with
    // duplicates kept; an empty list gives an empty text.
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

QCoro::Task<DataState<bool>> OrderRepositoryImpl::isCreationSent()
{
    return handleException([database = m_database] {
        // The mark is read synchronously; the small coroutine turns the value into a task, and its
        // parameter keeps the database alive for the read.
        return [](std::shared_ptr<AppDatabase> db) -> QCoro::Task<bool> {
            co_return db->orderDao().creationSent();
        }(database);
    });
}

QCoro::Task<DataState<Unit>> OrderRepositoryImpl::clearCreationSent()
{
    // Unlike in forgetCreationSent, a failure is not swallowed here but left to handleException.
    return handleException([database = m_database] { return database->orderDao().clearCreationSent(); });
}

} // namespace corvela
