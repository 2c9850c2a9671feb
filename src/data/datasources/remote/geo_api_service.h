#pragma once
// The typed client of the geo gateway: reverse geocoding and nearby places.

#include "data/datasources/remote/http_client.h"
#include "domain/entities/feature.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace corvela {

class GeoApiService
{
public:
    // `geocodingKey` goes out as "Api-Key: mobile_ <key>"; no header without a key.
    GeoApiService(std::shared_ptr<HttpClient> client, QString gatewayBaseUrl, std::optional<QString> geocodingKey);

    // The answer's one feature ("data").
    QCoro::Task<Feature> getGeoLocation(double lat, double lng, QString profile, QString country, double radius);
    // The answer's "items".
    QCoro::Task<QList<Feature>> getNearByLocation(double lat, double lng);

private:
    std::shared_ptr<HttpClient> m_client;
    QString m_baseUrl;
    std::optional<QString> m_geocodingKey;
};

} // namespace corvela
