#pragma once
// The typed client of the ride back end (and of the places service for search and detail):
// one operation per endpoint, each building its request and reading the answer into records.
// Failures (rejected status, time-out, transport, wrong shape) propagate as exceptions.

#include "config/app_config.h"
#include "data/datasources/remote/http_client.h"
#include "data/datasources/remote/params/create_order_request_params.h"
#include "data/datasources/remote/params/estimate_fee_request_params.h"
#include "data/datasources/remote/promo_code_page_query.h"
#include "domain/entities/auto_complete.h"
#include "domain/entities/create_order_response.h"
#include "domain/entities/driver_info_book_now.h"
#include "domain/entities/estimated_fee_data.h"
#include "domain/entities/eta.h"
#include "domain/entities/near_by_driver.h"
#include "domain/entities/order.h"
#include "domain/entities/order_detail.h"
#include "domain/entities/payment_method.h"
#include "domain/entities/place_detail.h"
#include "domain/entities/promo_code.h"
#include "domain/entities/save_place.h"
#include "domain/entities/service_provider.h"
#include "domain/usecases/params/add_save_place_params.h"

#include <QCoroTask>

#include <memory>

namespace corvela {

class ApiServices
{
public:
    static inline const QString placeDetailFields = QStringLiteral("name,formatted_address,types,geometry");

    // The base URL is the environment's `apiBaseUrl`; `etaUrl` and the places addresses come
    // from the same environment.
    ApiServices(std::shared_ptr<HttpClient> client, std::shared_ptr<AppConfig> config);

    QCoro::Task<QList<ServiceProvider>> getServiceList(double lat, double lng, QString deliveryType);
    QCoro::Task<QList<EstimatedFeeData>> estimateFee(EstimateFeeRequestParams body);
    QCoro::Task<CreateOrderResponse> createOrder(CreateOrderRequestParams body);
    // `statuses`: wire values joined with ",".
    QCoro::Task<QList<Order>> getOrders(QString fields, QString statuses);
    QCoro::Task<OrderDetail> getOrderDetail(QString orderId);
    QCoro::Task<QList<NearByDriver>> getNearByDriver(double lat, double lng, QString serviceId, QString token);
    QCoro::Task<Eta> eta(double pickupLat, double pickupLng, double driverLat, double driverLng);
    QCoro::Task<QList<PaymentMethod>> getOrderPaymentMethods();
    QCoro::Task<QList<PromoCode>> getPromoCodePage(PromoCodePageQuery query);
    QCoro::Task<PromoCode> getPromoCode(QString code);
    QCoro::Task<QList<SavePlace>> getSavePlaces();
    QCoro::Task<SavePlace> addSavePlace(AddSavePlaceParams body);
    QCoro::Task<DriverInfoBookNow> getDriverInfoBookNow(QString code, QString serviceId);

    // Places service: `googlePlacesUrl` for source "google", `placesUrl` otherwise.
    QCoro::Task<AutoComplete> queryAutoComplete(QString text, std::optional<QString> apiKey,
                                                std::optional<QString> source, std::optional<double> lng,
                                                std::optional<double> lat);
    QCoro::Task<PlaceDetail> getPlaceDetail(std::optional<QString> placeId, std::optional<QString> apiKey,
                                            std::optional<QString> sessionToken, std::optional<QString> fields,
                                            std::optional<QString> source, std::optional<QString> address);

    QString placesUrlFor(const std::optional<QString> &source) const;

private:
    HttpRequest request(QByteArray method, QString path) const;

    std::shared_ptr<HttpClient> m_client;
    std::shared_ptr<AppConfig> m_config;
};

} // namespace corvela
