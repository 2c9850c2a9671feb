/*
 * Passes a point to the location repository and returns its task as it is;
 * GetCurrentLocationUserCase is built with one of these.
 */
#pragma once
// The address at a point.

#include "core/usecases/usecase.h"
#include "domain/repositories/location_repository.h"
#include "domain/usecases/params/get_geo_location_params.h"

#include <memory>
#include <utility>

namespace corvela {

class GetGeoLocationUseCase : public UseCase<Feature, GetGeoLocationParams>
{
public:
    explicit GetGeoLocationUseCase(std::shared_ptr<LocationRepository> repository)
        : m_repository(std::move(repository))
    {}

    QCoro::Task<DataState<Feature>> call(GetGeoLocationParams params) override
    {
        // Latitude goes first; both are doubles, so a swap would still compile.
        return m_repository->getGeoLocation(params.lat, params.lng);
    }

private:
    std::shared_ptr<LocationRepository> m_repository;
};

} // namespace corvela
