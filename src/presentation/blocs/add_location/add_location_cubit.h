#pragma once
// The state holder of every screen that chooses a place by text: searches, place details,
// saved and recent places, the current location and the pickup service check. It keeps no
// lists and never throttles: each call is one request, answers apply in arrival order, except
// that a search answered after a newer search was sent is dropped (it would replace the newer
// text's suggestions with those of a text the passenger has typed past).

#include "core/bloc/cubit.h"
#include "domain/usecases/get_current_location_user_case.h"
#include "domain/usecases/get_local_route_stops_use_case.h"
#include "domain/usecases/get_place_detail_use_case.h"
#include "domain/usecases/get_save_places_use_case.h"
#include "domain/usecases/get_service_list_use_case.h"
#include "domain/usecases/query_auto_complete_usecase.h"
#include "domain/usecases/save_route_stop_use_case.h"
#include "presentation/blocs/add_location/add_location_state.h"

#include <memory>

namespace corvela {

class AddLocationCubit : public Cubit<AddLocationState>
{
public:
    // The field list every detail request asks for.
    static QString detailFields() { return QStringLiteral("name,formatted_address,types,geometry"); }

    AddLocationCubit(std::shared_ptr<QueryAutoCompleteUsecase> queryAutoComplete,
                     std::shared_ptr<GetSavePlacesUseCase> getSavePlaces,
                     std::shared_ptr<GetPlaceDetailUseCase> getPlaceDetail,
                     std::shared_ptr<SaveRouteStopUseCase> saveRouteStop,
                     std::shared_ptr<GetLocalRouteStopsUseCase> getLocalRouteStops,
                     std::shared_ptr<GetServiceListUseCase> getServiceList,
                     std::shared_ptr<GetCurrentLocationUserCase> getCurrentLocation, QObject *parent = nullptr);

    QCoro::Task<> getCurrentLocationSDK();
    QCoro::Task<> getSavePlaces();
    QCoro::Task<> getLocalRouteStops();
    // Delivers the answer only while no newer search has been sent since.
    QCoro::Task<> queryAutoComplete(QueryAutoCompleteParam param);
    // The detail of a tapped suggestion, named as the suggestion (only its position is used).
    QCoro::Task<> getPlaceDetail(Feature suggestion);
    // Loading set, loading cleared, then whether a ride service runs at the stop; a failed
    // request counts as "not supported".
    QCoro::Task<> checkLocationNotSupport(RouteStop stop);
    QCoro::Task<> saveRouteStop(RouteStop stop);

private:
    std::shared_ptr<QueryAutoCompleteUsecase> m_queryAutoComplete;
    std::shared_ptr<GetSavePlacesUseCase> m_getSavePlaces;
    std::shared_ptr<GetPlaceDetailUseCase> m_getPlaceDetail;
    std::shared_ptr<SaveRouteStopUseCase> m_saveRouteStop;
    std::shared_ptr<GetLocalRouteStopsUseCase> m_getLocalRouteStops;
    std::shared_ptr<GetServiceListUseCase> m_getServiceList;
    std::shared_ptr<GetCurrentLocationUserCase> m_getCurrentLocation;
    quint64 m_searchesSent = 0;
};

} // namespace corvela
