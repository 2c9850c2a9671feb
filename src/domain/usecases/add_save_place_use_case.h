/*
 * Hands the parameters to the location repository and returns its task as it is, so success or
 * failure reaches the caller unchanged.
 */
#pragma once
// Saves a place for the user.

#include "core/usecases/usecase.h"
#include "domain/repositories/location_repository.h"

#include <memory>
#include <utility>

namespace corvela {

class AddSavePlaceUseCase : public UseCase<SavePlace, AddSavePlaceParams>
{
public:
    explicit AddSavePlaceUseCase(std::shared_ptr<LocationRepository> repository)
        : m_repository(std::move(repository))
    {}

    QCoro::Task<DataState<SavePlace>> call(AddSavePlaceParams params) override
    {
        return m_repository->addSavePlace(std::move(params));
    }

private:
    std::shared_ptr<LocationRepository> m_repository;
};

} // namespace corvela
