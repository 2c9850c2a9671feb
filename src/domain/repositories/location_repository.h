#pragma once
// Places: addresses of points, places around a point, place search and detail, the user's saved
// places on the back end and the recently used stops on the device.

#include "core/resources/data_state.h"
#include "domain/entities/auto_complete.h"
#include "domain/entities/feature.h"
#include "domain/entities/place_detail.h"
#include "domain/entities/route_stop.h"
#include "domain/entities/save_place.h"
#include "domain/usecases/params/add_save_place_params.h"
#include "domain/usecases/params/get_place_detail_param.h"
#include "domain/usecases/params/query_auto_complete_param.h"

#include <QCoroTask>
#include <QList>

namespace corvela {

class LocationRepository
{
public:
    virtual ~LocationRepository() = default;

    // The address at a point (reverse geocoding).
    virtual QCoro::Task<DataState<Feature>> getGeoLocation(double lat, double lng) = 0;
    virtual QCoro::Task<DataState<QList<Feature>>> getNearByLocations(double lat, double lng) = 0;
    virtual QCoro::Task<DataState<AutoComplete>> queryAutoComplete(QueryAutoCompleteParam params) = 0;
    virtual QCoro::Task<DataState<PlaceDetail>> getPlaceDetail(GetPlaceDetailParam params) = 0;
    virtual QCoro::Task<DataState<QList<SavePlace>>> getSavePlaces() = 0;
    virtual QCoro::Task<DataState<SavePlace>> addSavePlace(AddSavePlaceParams params) = 0;
    virtual QCoro::Task<DataState<Unit>> saveRouteStop(RouteStop stop) = 0;
    virtual QCoro::Task<DataState<QList<RouteStop>>> getLocalRouteStops() = 0;
};

} // namespace corvela
