/*
 * Reads the tooltip count through the special request repository and returns its task; it changes
 * nothing, since counting up is left to IncreaseSpecialRequestTooltipSeenUseCase.
 */
#pragma once
// How often the special-request tooltip has been seen.

#include "core/usecases/usecase.h"
#include "domain/repositories/special_request_repository.h"

#include <memory>
#include <utility>

namespace corvela {

class GetSpecialRequestTooltipSeenUseCase : public UseCase<qint64, void>
{
public:
    explicit GetSpecialRequestTooltipSeenUseCase(std::shared_ptr<SpecialRequestRepository> repository)
        : m_repository(std::move(repository))
    {}

    // The bare count is answered; any limit on showing is the caller's.
    QCoro::Task<DataState<qint64>> call() override { return m_repository->getSpecialRequestTooltipSeen(); }

private:
    std::shared_ptr<SpecialRequestRepository> m_repository;
};

} // namespace corvela
