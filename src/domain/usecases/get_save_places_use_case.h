/*
 * Returns the location repository's task for the list of saved places, in the order and with the
 * failure it delivers; nothing is cached here, so each call asks the repository again.
 */
#pragma once
// The user's saved places.

#include "core/usecases/usecase.h"
#include "domain/repositories/location_repository.h"

#include <memory>
#include <utility>

namespace corvela {

class GetSavePlacesUseCase : public UseCase<QList<SavePlace>, void>
{
public:
    explicit GetSavePlacesUseCase(std::shared_ptr<LocationRepository> repository)
        : m_repository(std::move(repository))
    {}

    QCoro::Task<DataState<QList<SavePlace>>> call() override { return m_repository->getSavePlaces(); }

private:
    std::shared_ptr<LocationRepository> m_repository;
};

} // namespace corvela
