/*
 * Moves one stop into the location repository for storing and returns that task; duplicates are
 * not looked for here, so any merging with earlier stops is up to the repository.
 */
#pragma once
// Remembers a used stop on the device.

#include "core/usecases/usecase.h"
#include "domain/repositories/location_repository.h"

#include <memory>
#include <utility>

namespace corvela {

class SaveRouteStopUseCase : public UseCase<Unit, RouteStop>
{
public:
    explicit SaveRouteStopUseCase(std::shared_ptr<LocationRepository> repository)
        : m_repository(std::move(repository))
    {}

    QCoro::Task<DataState<Unit>> call(RouteStop params) override
    {
        return m_repository->saveRouteStop(std::move(params));
    }

private:
    std::shared_ptr<LocationRepository> m_repository;
};

} // namespace corvela
