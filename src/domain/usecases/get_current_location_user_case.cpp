/*
 * Finds the user's place as a route stop, from the device first and the host second. With
 * permission granted, a position is taken under a time limit and its address looked up. Without
 * permission, a position or an address that converts to a stop, the host's pickup is the answer,
 * while a failed lookup ends with nothing. Exceptions from asking permission, positioning and
 * converting are logged and count as no answer.
 */
#include "domain/usecases/get_current_location_user_case.h"

#include "core/logger.h"

#include <exception>
#include <utility>

namespace corvela {

namespace {
void logFailure(std::exception_ptr failure)
{
    Logger::error(QStringLiteral("Error"), errorFromException(failure));
}

QCoro::Task<bool> hasPermission(std::shared_ptr<LocationService> service)
{
    try {
        auto checking = service->checkPermission();
        LocationPermission permission = co_await checking;
        // Only a denied permission leads to a request; any other state is judged as it stands.
        if (permission == LocationPermission::denied) {
            auto requesting = service->requestPermission();
            permission = co_await requesting;
        }
        co_return isGranted(permission);
    } catch (...) {
        logFailure(std::current_exception());
    }
    co_return false;
}

QCoro::Task<std::optional<RouteStop>> hostPickupOf(std::shared_ptr<HostLocation> host)
{
    // The host is optional, and without one the fallback is simply nothing. An exception from the
    // host is not caught here and reaches the awaiting caller.
    if (!host)
        co_return std::nullopt;
    auto asking = host->getPickup();
    co_return co_await asking;
}
} // namespace

GetCurrentLocationUserCase::GetCurrentLocationUserCase(std::shared_ptr<GetGeoLocationUseCase> getGeoLocation,
                                                       std::shared_ptr<LocationService> locationService,
                                                       std::shared_ptr<HostLocation> hostLocation)
    : m_getGeoLocation(std::move(getGeoLocation))
    , m_locationService(std::move(locationService))
    , m_hostLocation(std::move(hostLocation))
{}

QCoro::Task<std::optional<RouteStop>> GetCurrentLocationUserCase::getCurrentLocationSDK()
{
    // The frame keeps its collaborators: this use case may be released while the lookup runs.
    const std::shared_ptr<GetGeoLocationUseCase> getGeoLocation = m_getGeoLocation;
    const std::shared_ptr<LocationService> service = m_locationService;
    const std::shared_ptr<HostLocation> host = m_hostLocation;

    bool granted = false;
    if (service) {
        auto askingPermission = hasPermission(service);
        granted = co_await askingPermission;
    }
    // Past this check the service is never null, since granted can become true only when there is
    // one.
    if (!granted) {
        auto hostPickup = hostPickupOf(host);
        co_return co_await hostPickup;
    }

    std::optional<DevicePosition> position;
    try {
        auto locating = service->getCurrentPosition(kPositionTimeLimit);
        position = co_await locating;
    } catch (...) {
        logFailure(std::current_exception());
    }
    // The fallback waits until after the handler because co_await is not allowed inside a catch
    // block; a logged failure arrives here as an empty position.
    if (!position) {
        auto hostPickup = hostPickupOf(host);
        co_return co_await hostPickup;
    }

    auto lookingUp = getGeoLocation->call({position->latitude, position->longitude});
    const DataState<Feature> place = co_await lookingUp;
    // Unlike the other failures, an unsuccessful lookup does not turn to the host.
    if (!place.isSuccess())
        co_return std::nullopt;
    std::optional<RouteStop> stop;
    // The conversion may throw, which leaves the stop empty and leads to the host's pickup below.
    try {
        stop = place.data().mapToRouteStop();
    } catch (...) {
        logFailure(std::current_exception());
    }
    if (!stop) {
        auto hostPickup = hostPickupOf(host);
        co_return co_await hostPickup;
    }
    co_return stop;
}

} // namespace corvela
