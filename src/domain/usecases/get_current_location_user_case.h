#pragma once
// The stop at the user's position: from the device when it may and can tell, else the host
// app's pickup (nothing without a host location).

#include "core/platform/location_service.h"
#include "domain/entities/route_stop.h"
#include "domain/repositories/host_location.h"
#include "domain/usecases/get_geo_location_use_case.h"

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

namespace corvela {

// "UserCase" (not "UseCase") is the established name, kept on purpose.
class GetCurrentLocationUserCase
{
public:
    static constexpr std::chrono::milliseconds kPositionTimeLimit{10000};

    GetCurrentLocationUserCase(std::shared_ptr<GetGeoLocationUseCase> getGeoLocation,
                               std::shared_ptr<LocationService> locationService,
                               std::shared_ptr<HostLocation> hostLocation);
    virtual ~GetCurrentLocationUserCase() = default;

    // Asks for the permission once when it is not decided yet. Without it, or when the position
    // cannot be had within 10 s, answers the host's pickup. With a position whose address cannot
    // be found, answers nothing.
    virtual QCoro::Task<std::optional<RouteStop>> getCurrentLocationSDK();

private:
    std::shared_ptr<GetGeoLocationUseCase> m_getGeoLocation;
    std::shared_ptr<LocationService> m_locationService;
    std::shared_ptr<HostLocation> m_hostLocation;
};

} // namespace corvela
