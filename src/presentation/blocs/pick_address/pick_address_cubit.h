#pragma once
// The state holder of the map-picking screens: keeps the places around the map centre and the
// one under the pin, and asks the geo services only when no known place is close enough.

#include "core/bloc/cubit.h"
#include "core/geometry/lat_lng.h"
#include "domain/usecases/get_geo_location_use_case.h"
#include "domain/usecases/get_near_by_locations_use_case.h"
#include "presentation/blocs/pick_address/pick_address_state.h"

#include <memory>

namespace corvela {

class PickAddressCubit : public Cubit<PickAddressCubitState>
{
public:
    // A rest point this close to a known place reuses it without a request (metres, strict).
    static constexpr double kReuseLimitMeters = 10;
    // A looked-up place becomes the target only when closer than this (metres, strict).
    static constexpr double kAcceptLimitMeters = 100;

    PickAddressCubit(std::shared_ptr<GetNearByLocationsUseCase> getNearByLocations,
                     std::shared_ptr<GetGeoLocationUseCase> getGeoLocation, QObject *parent = nullptr);

    const QList<RouteStop> &candidates() const { return m_candidates; }
    const std::optional<RouteStop> &targetAddress() const { return m_targetAddress; }
    const std::optional<LatLng> &lastCameraTarget() const { return m_lastCameraTarget; }

    // The screen starts from a stop: it is the target, no request.
    void initTargetAddress(const RouteStop &routeStop);
    // Reverse geocoding first, nearby places when that gives nothing; a double failure leaves
    // the previous target.
    QCoro::Task<> geoLocation(LatLng position);
    void onMapCameraMoving();
    QCoro::Task<> onMapCameraMoved(LatLng position);
    // The entrance `index` of the target becomes its only selected one, in the target and in the
    // candidate it came from, so that coming back to that place keeps the choice. Emits nothing:
    // the screen redraws the choice itself. False when there is no such entrance.
    bool selectEntrance(qsizetype index);

private:
    // The nearest candidate closer than `limit` (first of equals), with its default entrance.
    void _getTargetAddress(const LatLng &position, double limit);
    void _getTargetLocationAndEmitState(const LatLng &position);

    std::shared_ptr<GetNearByLocationsUseCase> m_getNearByLocations;
    std::shared_ptr<GetGeoLocationUseCase> m_getGeoLocation;
    QList<RouteStop> m_candidates;
    std::optional<RouteStop> m_targetAddress;
    // Where the target stands in `m_candidates`.
    std::optional<qsizetype> m_targetIndex;
    std::optional<LatLng> m_lastCameraTarget;
};

} // namespace corvela
