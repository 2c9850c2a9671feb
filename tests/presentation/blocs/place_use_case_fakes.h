/*
 * Builds one fake per use case by filling a shared template with the real class, its result type
 * and, where it takes one, its parameter type. The current location has a class of its own, with a
 * settable answer and a counter instead of a queue. quietHomeCubit wires several of these into a
 * HomeCubit with nothing queued.
 */
#pragma once
// The use cases behind the address, map-picking and home state holders, as stand-ins that
// answer what a test queued and record what they were asked.

#include "domain/usecases/get_current_location_user_case.h"
#include "domain/usecases/get_geo_location_use_case.h"
#include "domain/usecases/get_local_route_stops_use_case.h"
#include "domain/usecases/get_near_by_locations_use_case.h"
#include "domain/usecases/get_on_going_orders_use_case.h"
#include "domain/usecases/get_pending_order_use_case.h"
#include "domain/usecases/get_place_detail_use_case.h"
#include "domain/usecases/get_save_places_use_case.h"
#include "domain/usecases/get_service_list_use_case.h"
#include "presentation/blocs/home/home_cubit.h"
#include "support/fake_use_case.h"

namespace corvela::test {

using FakeServiceList = FakeUseCase<GetServiceListUseCase, QList<ServiceProvider>, LocationParams>;
using FakePlaceDetail = FakeUseCase<GetPlaceDetailUseCase, PlaceDetail, GetPlaceDetailParam>;
using FakeGeoLocation = FakeUseCase<GetGeoLocationUseCase, Feature, GetGeoLocationParams>;
using FakeNearBy = FakeUseCase<GetNearByLocationsUseCase, QList<Feature>, LocationParams>;
using FakeSavePlaces = FakeNoParamsUseCase<GetSavePlacesUseCase, QList<SavePlace>>;
using FakeLocalStops = FakeNoParamsUseCase<GetLocalRouteStopsUseCase, QList<RouteStop>>;
using FakePendingOrder = FakeNoParamsUseCase<GetPendingOrderUseCase, PendingOrder>;
using FakeOnGoingOrders = FakeNoParamsUseCase<GetOnGoingOrdersUseCase, QList<Order>>;

class FakeCurrentLocation : public GetCurrentLocationUserCase
{
public:
    // The override below needs none of the base class's three dependencies, so they are null; a
    // base method that is not overridden would find them null.
    FakeCurrentLocation()
        : GetCurrentLocationUserCase(nullptr, nullptr, nullptr)
    {}
    std::optional<RouteStop> answer;
    int asks = 0;
    // The same answer serves every ask until the test changes it, and it is empty by default. A
    // QCoro task starts at once, so `asks` rises at the call, even before the task is awaited.
    QCoro::Task<std::optional<RouteStop>> getCurrentLocationSDK() override
    {
        ++asks;
        co_return answer;
    }
};

inline ErrorPtr someError()
{
    return std::make_shared<PlainError>(QStringLiteral("offline"));
}

// A home state holder whose every lookup fails quietly: for tests that open the route table's "/".
inline std::shared_ptr<HomeCubit> quietHomeCubit()
{
    // The values are matched to the fields of Dependencies by position. The fakes are not handed
    // out, so a caller cannot queue answers on them later.
    return std::make_shared<HomeCubit>(HomeCubit::Dependencies{
        std::make_shared<FakeSavePlaces>(), std::make_shared<FakeLocalStops>(), std::make_shared<FakePendingOrder>(),
        std::make_shared<FakeOnGoingOrders>(), std::make_shared<AppConfig>(), std::make_shared<FakeCurrentLocation>(),
        std::make_shared<EventBus>()});
}

} // namespace corvela::test
