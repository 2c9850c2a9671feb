/*
 * Moves the whole parameter object, session token included, into the location repository's request
 * and returns its task; nothing is checked or filled in on the way, so the caller must set the
 * place id.
 */
#pragma once
// The exact position of a chosen suggestion.

#include "core/usecases/usecase.h"
#include "domain/repositories/location_repository.h"

#include <memory>
#include <utility>

namespace corvela {

class GetPlaceDetailUseCase : public UseCase<PlaceDetail, GetPlaceDetailParam>
{
public:
    explicit GetPlaceDetailUseCase(std::shared_ptr<LocationRepository> repository)
        : m_repository(std::move(repository))
    {}

    QCoro::Task<DataState<PlaceDetail>> call(GetPlaceDetailParam params) override
    {
        return m_repository->getPlaceDetail(std::move(params));
    }

private:
    std::shared_ptr<LocationRepository> m_repository;
};

} // namespace corvela
