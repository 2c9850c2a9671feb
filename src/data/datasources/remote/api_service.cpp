/*
 * Turns each back-end call into an HttpRequest, sends it through the shared client and decodes the
 * JSON answer into entities. The methods are coroutines with one common path: build the address,
 * query or body, send, wait, then pass the answer to readAnswer, mostly through readRecord or
 * readList. Calls built with request() give a path below the client's own base, while the arrival
 * estimate and the places calls take their address from the configuration. Nothing is caught here,
 * so transport and JSON errors reach whoever awaits the task. Parameters are taken by value
 * because they must live in the coroutine frame, and no member is used after the wait.
 */
#include "data/datasources/remote/api_service.h"

#include "data/datasources/remote/answer_reading.h"
#include "data/models/auto_complete_model.h"
#include "data/models/create_order_response_model.h"
#include "data/models/driver_info_book_now_model.h"
#include "data/models/estimated_fee_data_model.h"
#include "data/models/eta_model.h"
#include "data/models/model_list.h"
#include "data/models/near_by_driver_model.h"
#include "data/models/order_detail_model.h"
#include "data/models/order_model.h"
#include "data/models/payment_method_data_model.h"
#include "data/models/place_detail_model.h"
#include "data/models/promo_code_model.h"
#include "data/models/save_place_model.h"
#include "data/models/service_model.h"

namespace corvela {

namespace {

// An answer that must be one JSON object read by `Model`.
template<typename Model> typename Model::Entity readRecord(const HttpResponse &response)
{
    return readAnswer(response, [](const JsonReader &json) -> typename Model::Entity {
        // The shape is checked before fromJson looks for fields. The lambda's written return type
        // makes the result a Model::Entity whatever type fromJson itself returns.
        json.requireObject();
        return Model::fromJson(json);
    });
}

// An answer that must be a JSON array whose every element `Model` reads.
template<typename Model> QList<typename Model::Entity> readList(const HttpResponse &response)
{
    return readAnswer(response, [](const JsonReader &json) { return entityList<Model>(json); });
}

// Produces only the bytes of a POST body; the callers set no content type beside it.
QByteArray body(const Json &json)
{
    return QByteArray::fromStdString(json.dump());
}

// Leaves the key out when there is no value, whereas a present but empty text is still sent as an
// empty item. The overloads differ in how the value becomes text, and the optional's type picks
// one.
void addIf(QList<QueryItem> &query, const QString &key, const std::optional<QString> &value)
{
    if (value)
        query.append({key, *value});
}

void addIf(QList<QueryItem> &query, const QString &key, const std::optional<double> &value)
{
    // Tests for presence, not for a non-zero number: a present 0 is sent.
    if (value)
        query.append({key, jsonNumberText(*value)});
}

void addIf(QList<QueryItem> &query, const QString &key, const std::optional<qint64> &value)
{
    // QString::number ignores the locale, so 12000 is sent as "12000" without a group separator.
    if (value)
        query.append({key, QString::number(*value)});
}

} // namespace

// Shares ownership of both objects. The methods use the pointers without testing them, so both
// must be set.
ApiServices::ApiServices(std::shared_ptr<HttpClient> client, std::shared_ptr<AppConfig> config)
    : m_client(std::move(client))
    , m_config(std::move(config))
{}

// Fills in the method and path only; query and body keep their defaults until the caller sets
// them.
HttpRequest ApiServices::request(QByteArray method, QString path) const
{
    HttpRequest r;
    r.method = std::move(method);
    // The client's own base: the API address of the environment.
    r.path = std::move(path);
    return r;
}

QString ApiServices::placesUrlFor(const std::optional<QString> &source) const
{
    // Looked up at each call, so envConfig must be set by then, and a changed configuration
    // applies from the next request.
    const auto &env = *m_config->envConfig;
    // An empty optional is unequal to any text, so a call without a source uses placesUrl. The
    // match is exact: "Google" also goes to placesUrl.
    return source == QStringLiteral("google") ? env.googlePlacesUrl : env.placesUrl;
}

QCoro::Task<QList<ServiceProvider>> ApiServices::getServiceList(double lat, double lng, QString deliveryType)
{
    HttpRequest r = request("GET", QStringLiteral("/v1/order/service_types"));
    // These parameters are not optional, so all three keys are sent, deliveryType even when it is
    // empty.
    r.query = {{"lat", jsonNumberText(lat)}, {"lng", jsonNumberText(lng)}, {"delivery_type", deliveryType}};
    auto reply = m_client->send(std::move(r));
    co_return readList<ServiceModel>(co_await reply);
}

QCoro::Task<QList<EstimatedFeeData>> ApiServices::estimateFee(EstimateFeeRequestParams params)
{
    HttpRequest r = request("POST", QStringLiteral("/api/v3/private/order/estimate"));
    r.body = body(params.toJson());
    auto reply = m_client->send(std::move(r));
    co_return readList<EstimatedFeeDataModel>(co_await reply);
}

QCoro::Task<CreateOrderResponse> ApiServices::createOrder(CreateOrderRequestParams params)
{
    HttpRequest r = request("POST", QStringLiteral("/api/v3/private/order/create"));
    r.body = body(params.toJson());
    auto reply = m_client->send(std::move(r));
    co_return readRecord<CreateOrderResponseModel>(co_await reply);
}

QCoro::Task<QList<Order>> ApiServices::getOrders(QString fields, QString statuses)
{
    HttpRequest r = request("GET", QStringLiteral("/api/v3/public/order/list"));
    // Both texts are passed on as given; the caller prepares any combination of several fields or
    // statuses.
    r.query = {{"fields", fields}, {"status", statuses}};
    auto reply = m_client->send(std::move(r));
    co_return readList<OrderModel>(co_await reply);
}

QCoro::Task<OrderDetail> ApiServices::getOrderDetail(QString orderId)
{
    // Only the id goes through pathSegment; the fixed part must keep its slashes.
    HttpRequest r = request("GET", QStringLiteral("/api/v3/private/order/detail/") + pathSegment(orderId));
    auto reply = m_client->send(std::move(r));
    co_return readRecord<OrderDetailModel>(co_await reply);
}

QCoro::Task<QList<NearByDriver>> ApiServices::getNearByDriver(double lat, double lng, QString serviceId, QString token)
{
    HttpRequest r = request("GET", QStringLiteral("/v1/order/nearby_suppliers"));
    r.query = {{"lat", jsonNumberText(lat)}, {"lng", jsonNumberText(lng)}, {"service_id", serviceId}, {"token", token}};
    auto reply = m_client->send(std::move(r));
    co_return readList<NearByDriverModel>(co_await reply);
}

QCoro::Task<Eta> ApiServices::eta(double pickupLat, double pickupLng, double driverLat, double driverLng)
{
    // The estimator's address is complete: no base URL, no path.
    HttpRequest r;
    // The method stays at HttpRequest's default, as in the two places calls.
    r.path = m_config->envConfig->etaUrl;
    // Point a is the pickup and point b the driver. All four arguments are plain doubles, so the
    // compiler cannot notice a swapped pair.
    r.query = {{"lat_a", jsonNumberText(pickupLat)},
               {"lng_a", jsonNumberText(pickupLng)},
               {"lat_b", jsonNumberText(driverLat)},
               {"lng_b", jsonNumberText(driverLng)}};
    auto reply = m_client->send(std::move(r));
    co_return readRecord<EtaModel>(co_await reply);
}

QCoro::Task<QList<PaymentMethod>> ApiServices::getOrderPaymentMethods()
{
    HttpRequest r = request("GET", QStringLiteral("/api/v3/private/payment/customers/methods/ride"));
    auto reply = m_client->send(std::move(r));
    const HttpResponse response = co_await reply;
    co_return readAnswer(response, [](const JsonReader &json) {
        json.requireObject();
        // This answer wraps its list in an object, so readList would not fit. The lambda returns
        // the list by value, which lets it outlive the temporary model it is taken from.
        return PaymentMethodDataModel::fromJson(json).data;
    });
}

QCoro::Task<QList<PromoCode>> ApiServices::getPromoCodePage(PromoCodePageQuery q)
{
    HttpRequest r = request("GET", QStringLiteral("/api/v3/private/promotion/list"));
    // Each filter is independent, and items keep the order of these calls. With only count and
    // offset set, the query holds just those two; with nothing set it stays empty.
    addIf(r.query, QStringLiteral("service_id"), q.serviceId);
    addIf(r.query, QStringLiteral("payment_method"), q.paymentMethod);
    addIf(r.query, QStringLiteral("order_fee"), q.orderFee);
    addIf(r.query, QStringLiteral("distance"), q.distance);
    addIf(r.query, QStringLiteral("lat"), q.lat);
    addIf(r.query, QStringLiteral("lng"), q.lng);
    addIf(r.query, QStringLiteral("drop_offs"), q.dropOffs);
    addIf(r.query, QStringLiteral("count"), q.count);
    addIf(r.query, QStringLiteral("offset"), q.offset);
    auto reply = m_client->send(std::move(r));
    co_return readList<PromoCodeModel>(co_await reply);
}

QCoro::Task<PromoCode> ApiServices::getPromoCode(QString code)
{
    HttpRequest r = request("GET", QStringLiteral("/api/v3/private/promotion/") + pathSegment(code));
    auto reply = m_client->send(std::move(r));
    co_return readRecord<PromoCodeModel>(co_await reply);
}

QCoro::Task<QList<SavePlace>> ApiServices::getSavePlaces()
{
    auto reply = m_client->send(request("GET", QStringLiteral("/api/v3/private/user-place")));
    co_return readList<SavePlaceModel>(co_await reply);
}

QCoro::Task<SavePlace> ApiServices::addSavePlace(AddSavePlaceParams params)
{
    // The path is the one getSavePlaces uses; the method alone tells adding from listing. The
    // answer is one object here, not an array.
    HttpRequest r = request("POST", QStringLiteral("/api/v3/private/user-place"));
    r.body = body(params.toJson());
    auto reply = m_client->send(std::move(r));
    co_return readRecord<SavePlaceModel>(co_await reply);
}

QCoro::Task<DriverInfoBookNow> ApiServices::getDriverInfoBookNow(QString code, QString serviceId)
{
    HttpRequest r = request("GET", QStringLiteral("/api/v3/private/supplier/booknow-code/") + pathSegment(code));
    r.query = {{"service_id", serviceId}};
    auto reply = m_client->send(std::move(r));
    co_return readRecord<DriverInfoBookNowModel>(co_await reply);
}

QCoro::Task<AutoComplete> ApiServices::queryAutoComplete(QString text, std::optional<QString> apiKey,
                                                         std::optional<QString> source, std::optional<double> lng,
                                                         std::optional<double> lat)
{
    HttpRequest r;
    // The source has two effects: it chooses the base address here and is also sent as a query
    // item below.
    r.path = placesUrlFor(source) + QStringLiteral("/v2/autocomplete");
    r.query = {{"text", text}};
    addIf(r.query, QStringLiteral("api_key"), apiKey);
    addIf(r.query, QStringLiteral("source"), source);
    // Longitude comes before latitude in this method's parameters, unlike in the others. The two
    // are tested separately, so a caller must give both to send a whole position.
    addIf(r.query, QStringLiteral("focus.point.lon"), lng);
    addIf(r.query, QStringLiteral("focus.point.lat"), lat);
    auto reply = m_client->send(std::move(r));
    co_return readRecord<AutoCompleteModel>(co_await reply);
}

// All six parameters have the same type, so a wrong order compiles without complaint. None is
// required here: each one left out is simply missing from the query, and a missing source also
// selects placesUrl.
QCoro::Task<PlaceDetail> ApiServices::getPlaceDetail(std::optional<QString> placeId, std::optional<QString> apiKey,
                                                     std::optional<QString> sessionToken, std::optional<QString> fields,
                                                     std::optional<QString> source, std::optional<QString> address)
{
    HttpRequest r;
    r.path = placesUrlFor(source) + QStringLiteral("/v2/detail");
    addIf(r.query, QStringLiteral("place_id"), placeId);
    addIf(r.query, QStringLiteral("api_key"), apiKey);
    addIf(r.query, QStringLiteral("sessiontoken"), sessionToken);
    addIf(r.query, QStringLiteral("fields"), fields);
    addIf(r.query, QStringLiteral("source"), source);
    addIf(r.query, QStringLiteral("address"), address);
    auto reply = m_client->send(std::move(r));
    co_return readRecord<PlaceDetailModel>(co_await reply);
}

} // namespace corvela
