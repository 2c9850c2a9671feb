/*
 * Runs the requests behind the add-location screen and turns each answer into a state for its
 * views. Every operation is a coroutine that calls one use case, waits, and emits only while the
 * cubit still exists. They share no result with each other; just the searches keep a common
 * counter, which lets the latest one alone be shown. How a failure appears differs: some
 * operations stay silent, others emit a state for it.
 */
#include "presentation/blocs/add_location/add_location_cubit.h"

#include "config/settings.h"
#include "core/logger.h"

#include <QPointer>

namespace corvela {

AddLocationCubit::AddLocationCubit(std::shared_ptr<QueryAutoCompleteUsecase> queryAutoComplete,
                                   std::shared_ptr<GetSavePlacesUseCase> getSavePlaces,
                                   std::shared_ptr<GetPlaceDetailUseCase> getPlaceDetail,
                                   std::shared_ptr<SaveRouteStopUseCase> saveRouteStop,
                                   std::shared_ptr<GetLocalRouteStopsUseCase> getLocalRouteStops,
                                   std::shared_ptr<GetServiceListUseCase> getServiceList,
                                   std::shared_ptr<GetCurrentLocationUserCase> getCurrentLocation, QObject *parent)
    : Cubit(UIInitialState{}, parent)
    , m_queryAutoComplete(std::move(queryAutoComplete))
    , m_getSavePlaces(std::move(getSavePlaces))
    , m_getPlaceDetail(std::move(getPlaceDetail))
    , m_saveRouteStop(std::move(saveRouteStop))
    , m_getLocalRouteStops(std::move(getLocalRouteStops))
    , m_getServiceList(std::move(getServiceList))
    , m_getCurrentLocation(std::move(getCurrentLocation))
{}

// Each operation keeps its use case alive in the coroutine frame and stops touching `this` once
// the cubit is gone (its route was closed while the request ran).

QCoro::Task<> AddLocationCubit::getCurrentLocationSDK()
{
    QPointer self(this);
    const auto useCase = m_getCurrentLocation;
    auto locating = useCase->getCurrentLocationSDK();
    // An unknown position is emitted too, as an empty optional.
    const std::optional<RouteStop> stop = co_await locating;
    if (self)
        emit(UIDataLoadedState<std::optional<RouteStop>>{stop});
}

QCoro::Task<> AddLocationCubit::getSavePlaces()
{
    QPointer self(this);
    const auto useCase = m_getSavePlaces;
    auto savedPlaces = useCase->call();
    const auto result = co_await savedPlaces;
    // A failure emits nothing, so the views keep the state they had.
    if (self && result.isSuccess())
        emit(UIDataLoadedState<QList<SavePlace>>{result.data()});
}

QCoro::Task<> AddLocationCubit::getLocalRouteStops()
{
    QPointer self(this);
    const auto useCase = m_getLocalRouteStops;
    auto recentStops = useCase->call();
    const auto result = co_await recentStops;
    if (!self)
        co_return;
    // Unlike the saved places, a failure is reported here, as an empty optional, which differs
    // from a success with an empty list.
    emit(GetLocalRouteStopsSuccess{result.isSuccess() ? std::optional(result.data()) : std::nullopt});
}

QCoro::Task<> AddLocationCubit::queryAutoComplete(QueryAutoCompleteParam param)
{
    QPointer self(this);
    const auto useCase = m_queryAutoComplete;
    // Numbers the search so that late answers can be told apart. With searches 1 and 2 sent, the
    // counter is 2; if answer 1 arrives last, 1 no longer matches and it is dropped.
    const quint64 search = ++m_searchesSent;
    auto searching = useCase->call(std::move(param));
    const auto result = co_await searching;
    // `self` is tested first because the counter is a member. A newest search that fails emits
    // nothing, and older answers stay dropped.
    if (self && search == m_searchesSent && result.isSuccess())
        emit(UIDataLoadedState<AutoComplete>{result.data()});
}

QCoro::Task<> AddLocationCubit::getPlaceDetail(Feature suggestion)
{
    QPointer self(this);
    const auto useCase = m_getPlaceDetail;
    // Refers into the by-value parameter, which lives in the coroutine frame across the wait.
    const AutoCompleteProperties &p = suggestion.properties;
    GetPlaceDetailParam param{
        .placeId = p.placeId.value_or(QString()),
        .apiKey = Settings::current().placesKey,
        .sessiontoken = p.sessiontoken, // the token the service gave this suggestion, unchanged
        .fields = detailFields(),
        .source = p.source,
        .address = p.name,
    };
    auto loadingDetail = useCase->call(std::move(param));
    auto result = co_await loadingDetail;
    if (!self || !result.isSuccess())
        co_return;
    // A copy, so that its address can be replaced before it is emitted.
    PlaceDetail detail = result.data();
    // The stop is named exactly as the suggestion the passenger tapped.
    detail.formattedAddress = suggestion.properties.name;
    emit(UIDataLoadedState<PlaceDetail>{detail});
}

QCoro::Task<> AddLocationCubit::checkLocationNotSupport(RouteStop stop)
{
    QPointer self(this);
    const auto useCase = m_getServiceList;
    emit(UILoadingState{true});
    auto services = useCase->call(LocationParams{stop.lat, stop.lng});
    const auto result = co_await services;
    if (!self)
        co_return;
    Logger::debug(QStringLiteral("checkLocationNotSupport"));
    // Loading ends before the verdict is emitted, so the verdict is the last state the views see.
    emit(UILoadingState{false});
    if (result.isSuccess()) {
        // One available service is enough for the place to count as supported.
        if (!result.data().isEmpty()) {
            Logger::debug(QStringLiteral("checkLocationNotSupport SUCCESS"));
            emit(PickupLocationIsSupport{std::move(stop)});
        } else {
            Logger::debug(QStringLiteral("checkLocationNotSupport EMPTY"));
            emit(PickupLocationNotSupport{});
        }
    } else if (result.error()) {
        // A failed request gives the same verdict as an empty service list.
        Logger::debug(QStringLiteral("checkLocationNotSupport FAIL"));
        emit(PickupLocationNotSupport{});
    }
}

QCoro::Task<> AddLocationCubit::saveRouteStop(RouteStop stop)
{
    // No QPointer is needed, since the cubit is not touched after the wait.
    const auto useCase = m_saveRouteStop;
    auto saving = useCase->call(std::move(stop));
    co_await saving; // a failure is ignored
}

} // namespace corvela
