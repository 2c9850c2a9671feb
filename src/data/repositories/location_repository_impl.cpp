#include "data/repositories/location_repository_impl.h"

#include "data/repositories/repository_mixin.h"

namespace corvela {

// Every operation keeps its collaborators in the call, so the repository may be released while
// a call runs.

LocationRepositoryImpl::LocationRepositoryImpl(std::shared_ptr<GeoApiService> geo, std::shared_ptr<ApiServices> api,
                                               std::shared_ptr<AppDatabase> database, QString placesKey)
    : m_geo(std::move(geo))
    , m_api(std::move(api))
    , m_database(std::move(database))
    , m_placesKey(std::move(placesKey))
{}

QCoro::Task<DataState<Feature>> LocationRepositoryImpl::getGeoLocation(double lat, double lng)
{
    return handleException([geo = m_geo, lat, lng] {
        return geo->getGeoLocation(lat, lng, kGeocodingProfile, kGeocodingCountry, kGeocodingRadius);
    });
}

QCoro::Task<DataState<QList<Feature>>> LocationRepositoryImpl::getNearByLocations(double lat, double lng)
{
    return handleException([geo = m_geo, lat, lng] { return geo->getNearByLocation(lat, lng); });
}

QCoro::Task<DataState<AutoComplete>> LocationRepositoryImpl::queryAutoComplete(QueryAutoCompleteParam params)
{
    // The caller's `apiKey` is not used: the module sends its own setting.
    return handleException([api = m_api, key = m_placesKey, params = std::move(params)] {
        return api->queryAutoComplete(params.text, key, params.source, params.lng, params.lat);
    });
}

QCoro::Task<DataState<PlaceDetail>> LocationRepositoryImpl::getPlaceDetail(GetPlaceDetailParam params)
{
    // The caller's `apiKey` and `fields` are not used: the module sends its own.
    return handleException([api = m_api, key = m_placesKey, params = std::move(params)] {
        return api->getPlaceDetail(params.placeId, key, params.sessiontoken, ApiServices::placeDetailFields,
                                   params.source, params.address);
    });
}

QCoro::Task<DataState<QList<SavePlace>>> LocationRepositoryImpl::getSavePlaces()
{
    return handleException([api = m_api] { return api->getSavePlaces(); });
}

QCoro::Task<DataState<SavePlace>> LocationRepositoryImpl::addSavePlace(AddSavePlaceParams params)
{
    return handleException([api = m_api, params = std::move(params)] { return api->addSavePlace(params); });
}

QCoro::Task<DataState<Unit>> LocationRepositoryImpl::saveRouteStop(RouteStop stop)
{
    // The callable, and with it the database, lives until the write has ended.
    return handleException([database = m_database, stop = std::move(stop)] {
        return discardValue(database->autoCompleteDao().setRouteStop(stop));
    });
}

QCoro::Task<DataState<QList<RouteStop>>> LocationRepositoryImpl::getLocalRouteStops()
{
    return handleException([database = m_database] { return database->autoCompleteDao().getRouteStops(); });
}

} // namespace corvela
