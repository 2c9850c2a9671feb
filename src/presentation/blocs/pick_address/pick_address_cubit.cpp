/*
 * Finds the place under the map pin. When the camera rests, the known candidates are searched
 * first, and only a miss starts a lookup that replaces them and searches again with the wider
 * limit. The candidates, the target and its index are shared by all steps: the target is a copy of
 * a candidate, and the index leads back to the original so that an entrance choice can be stored
 * in both.
 */
#include "presentation/blocs/pick_address/pick_address_cubit.h"

#include "core/geometry/geo_math.h"

#include <QPointer>

namespace corvela {

PickAddressCubit::PickAddressCubit(std::shared_ptr<GetNearByLocationsUseCase> getNearByLocations,
                                   std::shared_ptr<GetGeoLocationUseCase> getGeoLocation, QObject *parent)
    : Cubit(UIInitialState{}, parent)
    , m_getNearByLocations(std::move(getNearByLocations))
    , m_getGeoLocation(std::move(getGeoLocation))
{}

void PickAddressCubit::_getTargetAddress(const LatLng &position, double limit)
{
    m_targetAddress.reset();
    m_targetIndex.reset();
    for (qsizetype i = 0; i < m_candidates.size(); ++i) {
        const RouteStop &candidate = m_candidates.at(i);
        const double d = GeoMath::distance(position.latitude, position.longitude, candidate.lat, candidate.lng);
        // Lowering the limit to each accepted distance leaves the nearest candidate at the end.
        // With a limit of 100 and distances 40, 25 and 25, index 0 is taken, then index 1; index 2
        // is not strictly closer and loses.
        if (d < limit) {
            m_targetAddress = candidate;
            // Only the target copy gets the default entrance; the candidate itself stays as it
            // was.
            m_targetAddress->initDefaultEntrance();
            m_targetIndex = i;
            limit = d;
        }
    }
}

void PickAddressCubit::_getTargetLocationAndEmitState(const LatLng &position)
{
    _getTargetAddress(position, kAcceptLimitMeters);
    emit(ConfirmBtnState{m_targetAddress.has_value()});
    emit(PickAddressState{m_candidates, m_targetAddress});
}

void PickAddressCubit::initTargetAddress(const RouteStop &routeStop)
{
    m_targetAddress = routeStop;
    // Being the sole candidate, the stop is found again without a request when the camera first
    // rests within the reuse limit of it.
    m_candidates = {routeStop};
    m_targetIndex = 0;
    emit(ConfirmBtnState{true});
    emit(PickAddressState{m_candidates, m_targetAddress});
}

QCoro::Task<> PickAddressCubit::geoLocation(LatLng position)
{
    QPointer self(this);
    const auto geo = m_getGeoLocation;
    const auto nearBy = m_getNearByLocations;
    m_candidates.clear();
    // The index pointed into the list just cleared; without the reset, selectEntrance could write
    // to an unrelated candidate later.
    m_targetIndex.reset();

    auto lookingUp = geo->call(GetGeoLocationParams{position.latitude, position.longitude});
    const auto reverse = co_await lookingUp;
    if (!self)
        co_return;
    // A reverse result ends the lookup even when it lies too far away to become the target; nearby
    // places are asked for only when the call fails.
    if (reverse.isSuccess()) {
        m_candidates = {reverse.data().mapToRouteStop()};
        _getTargetLocationAndEmitState(position);
        co_return;
    }

    emit(UILoadingState{true});
    auto nearByPlaces = nearBy->call(LocationParams{position.latitude, position.longitude});
    const auto places = co_await nearByPlaces;
    if (!self)
        co_return;
    emit(UILoadingState{false});
    if (!places.isSuccess())
        co_return; // the previous target stays on screen
    QList<RouteStop> stops;
    stops.reserve(places.data().size());
    for (const Feature &feature : places.data())
        stops.append(feature.mapToRouteStop());
    m_candidates = std::move(stops);
    _getTargetLocationAndEmitState(position);
}

void PickAddressCubit::onMapCameraMoving()
{
    emit(DraggingState{true});
    emit(ConfirmBtnState{false});
}

QCoro::Task<> PickAddressCubit::onMapCameraMoved(LatLng position)
{
    emit(DraggingState{false});
    if (m_lastCameraTarget && *m_lastCameraTarget == position)
        co_return;
    // Stored before the lookup, so a repeated report of the same position does not start a second
    // one.
    m_lastCameraTarget = position;
    _getTargetAddress(position, kReuseLimitMeters);
    if (m_targetAddress) {
        emit(ConfirmBtnState{true});
        emit(PickAddressState{m_candidates, m_targetAddress});
        co_return;
    }
    auto locating = geoLocation(position);
    co_await locating;
}

bool PickAddressCubit::selectEntrance(qsizetype index)
{
    if (!m_targetAddress || !m_targetAddress->entrances || index < 0 || index >= m_targetAddress->entrances->size())
        return false;
    for (qsizetype i = 0; i < m_targetAddress->entrances->size(); ++i)
        (*m_targetAddress->entrances)[i].isSelected = i == index;
    // Without a valid index the choice is kept in the target alone.
    if (m_targetIndex && *m_targetIndex < m_candidates.size())
        m_candidates[*m_targetIndex].entrances = m_targetAddress->entrances;
    return true;
}

} // namespace corvela
