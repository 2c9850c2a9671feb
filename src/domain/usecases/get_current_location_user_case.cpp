#include "domain/usecases/get_current_location_user_case.h"

#include "platform_channel/platform_channel.h"
#include "utils/logger.h"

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
        LocationPermission permission = co_await service->checkPermission();
        if (permission == LocationPermission::denied)
            permission = co_await service->requestPermission();
        co_return isGranted(permission);
    } catch (...) {
        logFailure(std::current_exception());
    }
    co_return false;
}
} // namespace

GetCurrentLocationUserCase::GetCurrentLocationUserCase(std::shared_ptr<GetGeoLocationUseCase> getGeoLocation,
                                                       std::shared_ptr<LocationService> locationService)
    : m_getGeoLocation(std::move(getGeoLocation))
    , m_locationService(std::move(locationService))
{}

QCoro::Task<std::optional<RouteStop>> GetCurrentLocationUserCase::getCurrentLocationSDK()
{
    // The frame keeps both collaborators: this use case may be released while the lookup runs.
    const std::shared_ptr<GetGeoLocationUseCase> getGeoLocation = m_getGeoLocation;
    const std::shared_ptr<LocationService> service = m_locationService;

    if (!service || !co_await hasPermission(service))
        co_return co_await PlatformChannel::getPickup();

    std::optional<DevicePosition> position;
    try {
        position = co_await service->getCurrentPosition(kPositionTimeLimit);
    } catch (...) {
        logFailure(std::current_exception());
    }
    if (!position)
        co_return co_await PlatformChannel::getPickup();

    const DataState<Feature> place = co_await getGeoLocation->call({position->latitude, position->longitude});
    if (!place.isSuccess())
        co_return std::nullopt;
    std::optional<RouteStop> stop;
    try {
        stop = place.data().mapToRouteStop();
    } catch (...) {
        logFailure(std::current_exception());
    }
    if (!stop)
        co_return co_await PlatformChannel::getPickup();
    co_return stop;
}

} // namespace corvela
