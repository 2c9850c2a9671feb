/*
 * Takes no input and returns the location repository's task for the stored stops, so a failure is
 * passed on as it comes.
 */
#pragma once
// The stops used before, from the device.

#include "core/usecases/usecase.h"
#include "domain/repositories/location_repository.h"

#include <memory>
#include <utility>

namespace corvela {

// The void argument selects the base whose call() has no parameters.
class GetLocalRouteStopsUseCase : public UseCase<QList<RouteStop>, void>
{
public:
    explicit GetLocalRouteStopsUseCase(std::shared_ptr<LocationRepository> repository)
        : m_repository(std::move(repository))
    {}

    QCoro::Task<DataState<QList<RouteStop>>> call() override { return m_repository->getLocalRouteStops(); }

private:
    std::shared_ptr<LocationRepository> m_repository;
};

} // namespace corvela
