#pragma once
// Use cases that answer what a test set, after an optional delay, and record what they were
// asked: enough to drive the address, map-picking and home state holders exactly.

#include "domain/usecases/get_current_location_user_case.h"
#include "domain/usecases/get_geo_location_use_case.h"
#include "domain/usecases/get_local_route_stops_use_case.h"
#include "domain/usecases/get_near_by_locations_use_case.h"
#include "domain/usecases/get_on_going_orders_use_case.h"
#include "domain/usecases/get_pending_order_use_case.h"
#include "domain/usecases/get_place_detail_use_case.h"
#include "domain/usecases/get_save_places_use_case.h"
#include "domain/usecases/get_service_list_use_case.h"

#include <QCoroTimer>
#include <QTimer>

namespace corvela::test {

template<typename UseCaseT, typename T, typename Params>
class ScriptedUseCase : public UseCaseT
{
public:
    ScriptedUseCase() : UseCaseT(nullptr) { }
    DataState<T> answer = DataState<T>::failed(std::make_shared<PlainError>(QStringLiteral("not scripted")));
    QList<Params> asks;
    QCoro::Task<DataState<T>> call(Params params) override
    {
        asks.append(params);
        co_return answer;
    }
};

template<typename UseCaseT, typename T>
class ScriptedNoParamsUseCase : public UseCaseT
{
public:
    ScriptedNoParamsUseCase() : UseCaseT(nullptr) { }
    DataState<T> answer = DataState<T>::failed(std::make_shared<PlainError>(QStringLiteral("not scripted")));
    int calls = 0;
    QCoro::Task<DataState<T>> call() override
    {
        ++calls;
        co_return answer;
    }
};

using FakeServiceList = ScriptedUseCase<GetServiceListUseCase, QList<ServiceProvider>, LocationParams>;
using FakePlaceDetail = ScriptedUseCase<GetPlaceDetailUseCase, PlaceDetail, GetPlaceDetailParam>;
using FakeGeoLocation = ScriptedUseCase<GetGeoLocationUseCase, Feature, GetGeoLocationParams>;
using FakeNearBy = ScriptedUseCase<GetNearByLocationsUseCase, QList<Feature>, LocationParams>;
using FakeSavePlaces = ScriptedNoParamsUseCase<GetSavePlacesUseCase, QList<SavePlace>>;
using FakeLocalStops = ScriptedNoParamsUseCase<GetLocalRouteStopsUseCase, QList<RouteStop>>;
using FakePendingOrder = ScriptedNoParamsUseCase<GetPendingOrderUseCase, PendingOrder>;
using FakeOnGoingOrders = ScriptedNoParamsUseCase<GetOnGoingOrdersUseCase, QList<Order>>;

class FakeCurrentLocation : public GetCurrentLocationUserCase
{
public:
    FakeCurrentLocation() : GetCurrentLocationUserCase(nullptr, nullptr) { }
    std::optional<RouteStop> answer;
    QCoro::Task<std::optional<RouteStop>> getCurrentLocationSDK() override { co_return answer; }
};

inline ErrorPtr someError()
{
    return std::make_shared<PlainError>(QStringLiteral("offline"));
}

} // namespace corvela::test
