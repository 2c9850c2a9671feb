/*
 * Turns coordinates into place records by querying the geo gateway through the shared HTTP client.
 * Both lookups build a GET-style query against the gateway's base URL, wait for the client's
 * answer and map its JSON through a model to domain entities. Failures of the client pass through
 * to the caller as exceptions.
 */
#include "data/datasources/remote/geo_api_service.h"

#include "data/datasources/remote/answer_reading.h"
#include "data/models/geo_reverse_model.h"
#include "data/models/near_by_model.h"

namespace corvela {

GeoApiService::GeoApiService(std::shared_ptr<HttpClient> client, QString gatewayBaseUrl,
                             std::optional<QString> geocodingKey)
    : m_client(std::move(client))
    , m_baseUrl(std::move(gatewayBaseUrl))
    , m_geocodingKey(std::move(geocodingKey))
{}

QCoro::Task<Feature> GeoApiService::getGeoLocation(double lat, double lng, QString profile, QString country,
                                                   double radius)
{
    HttpRequest r;
    // Overrides the client's own API base URL for this request.
    r.baseUrl = m_baseUrl;
    r.path = QStringLiteral("/geo/v2/reverse");
    // Values are given unencoded; the client percent-encodes keys and values when it builds the
    // URL.
    r.query = {{"lat", jsonNumberText(lat)},
               {"lng", jsonNumberText(lng)},
               {"profile", profile},
               {"boundary.country", country},
               {"boundary.circle.radius", jsonNumberText(radius)}};
    if (m_geocodingKey)
        r.setHeader("Api-Key", "mobile_ " + m_geocodingKey->toUtf8());
    auto reply = m_client->send(std::move(r));
    const HttpResponse response = co_await reply;
    co_return readAnswer(response, &GeoReverseModel::fromJson).data;
}

QCoro::Task<QList<Feature>> GeoApiService::getNearByLocation(double lat, double lng)
{
    HttpRequest r;
    r.baseUrl = m_baseUrl;
    r.path = QStringLiteral("/geo/nearby");
    r.query = {{"point.lat", jsonNumberText(lat)}, {"point.lon", jsonNumberText(lng)}};
    auto reply = m_client->send(std::move(r));
    // send returns only for a status from 200 to 299, so no status check is needed before reading.
    const HttpResponse response = co_await reply;
    co_return readAnswer(response, &NearByModel::fromJson).items;
}

} // namespace corvela
