#include "domain/usecases/get_eta_use_case.h"

#include <cmath>
#include <utility>

namespace corvela {

GetEtaUseCase::GetEtaUseCase(std::shared_ptr<OrderRepository> repository)
    : m_repository(std::move(repository))
{}

std::optional<NearByDriver> GetEtaUseCase::nearestDriver(const QList<NearByDriver> &drivers, double lat, double lng)
{
    std::optional<NearByDriver> nearest;
    double nearestDistance = 0;
    for (const NearByDriver &driver : drivers) {
        const double distance = std::sqrt(std::pow(lat - driver.lat, 2) + std::pow(lng - driver.lng, 2));
        if (std::isnan(distance))
            continue;
        if (!nearest || distance < nearestDistance) {
            nearest = driver;
            nearestDistance = distance;
        }
    }
    return nearest;
}

QCoro::Task<DataState<Eta>> GetEtaUseCase::call(GetEtaParams params)
{
    // The frame keeps the repository: this use case may be released while the call runs.
    const std::shared_ptr<OrderRepository> repository = m_repository;
    const double lat = params.pickup.lat;
    const double lng = params.pickup.lng;
    // Awaited tasks are named locals first: g++ 12 miscounts what a temporary owns inside co_await.
    auto findingDrivers = repository->getNearByDrivers(params.serviceId, lat, lng);
    const DataState<QList<NearByDriver>> nearby = co_await findingDrivers;
    if (!nearby.isSuccess())
        co_return DataState<Eta>::failed(nearby.error());
    const std::optional<NearByDriver> driver = nearestDriver(nearby.data(), lat, lng);
    if (!driver)
        co_return DataState<Eta>::failed();
    auto estimating = repository->getETA(lat, lng, driver->lat, driver->lng);
    co_return co_await estimating;
}

} // namespace corvela
