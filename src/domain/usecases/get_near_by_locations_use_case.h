/*
 * Sends a latitude and longitude to the location repository and returns its task for the features
 * found there, without sorting or filtering them.
 */
#pragma once
// The places around a point.

#include "core/usecases/usecase.h"
#include "domain/repositories/location_repository.h"
#include "domain/usecases/params/location_params.h"

#include <memory>
#include <utility>

namespace corvela {

class GetNearByLocationsUseCase : public UseCase<QList<Feature>, LocationParams>
{
public:
    explicit GetNearByLocationsUseCase(std::shared_ptr<LocationRepository> repository)
        : m_repository(std::move(repository))
    {}

    QCoro::Task<DataState<QList<Feature>>> call(LocationParams params) override
    {
        // Only the point is sent: a radius or a maximum count cannot be chosen here.
        return m_repository->getNearByLocations(params.lat, params.lng);
    }

private:
    std::shared_ptr<LocationRepository> m_repository;
};

} // namespace corvela
