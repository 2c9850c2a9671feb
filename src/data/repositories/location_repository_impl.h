#pragma once
// Places through the geo gateway and the places service, saved places through the ride API,
// and the recently used stops through the local database.

#include "data/datasources/local/app_database.h"
#include "data/datasources/remote/api_service.h"
#include "data/datasources/remote/geo_api_service.h"
#include "domain/repositories/location_repository.h"

#include <memory>

namespace corvela {

class LocationRepositoryImpl : public LocationRepository
{
public:
    // The fixed scope of reverse geocoding.
    static inline const QString kGeocodingProfile = QStringLiteral("corvela");
    static inline const QString kGeocodingCountry = QStringLiteral("VN");
    static constexpr double kGeocodingRadius = 10.0;

    // `placesKey` goes out with every place search and place detail request.
    LocationRepositoryImpl(std::shared_ptr<GeoApiService> geo, std::shared_ptr<ApiServices> api,
                           std::shared_ptr<AppDatabase> database, QString placesKey);

    QCoro::Task<DataState<Feature>> getGeoLocation(double lat, double lng) override;
    QCoro::Task<DataState<QList<Feature>>> getNearByLocations(double lat, double lng) override;
    QCoro::Task<DataState<AutoComplete>> queryAutoComplete(QueryAutoCompleteParam params) override;
    QCoro::Task<DataState<PlaceDetail>> getPlaceDetail(GetPlaceDetailParam params) override;
    QCoro::Task<DataState<QList<SavePlace>>> getSavePlaces() override;
    QCoro::Task<DataState<SavePlace>> addSavePlace(AddSavePlaceParams params) override;
    QCoro::Task<DataState<Unit>> saveRouteStop(RouteStop stop) override;
    QCoro::Task<DataState<QList<RouteStop>>> getLocalRouteStops() override;

private:
    std::shared_ptr<GeoApiService> m_geo;
    std::shared_ptr<ApiServices> m_api;
    std::shared_ptr<AppDatabase> m_database;
    QString m_placesKey;
};

} // namespace corvela
