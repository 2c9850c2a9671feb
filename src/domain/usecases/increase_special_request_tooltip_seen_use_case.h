/*
 * Has the special request repository raise the tooltip count in one request, so callers need not
 * read the count first.
 */
#pragma once
// Counts one more sight of the special-request tooltip.

#include "core/usecases/usecase.h"
#include "domain/repositories/special_request_repository.h"

#include <memory>
#include <utility>

namespace corvela {

class IncreaseSpecialRequestTooltipSeenUseCase : public UseCase<Unit, void>
{
public:
    explicit IncreaseSpecialRequestTooltipSeenUseCase(std::shared_ptr<SpecialRequestRepository> repository)
        : m_repository(std::move(repository))
    {}

    // Unit carries no number: the new count has to be read with
    // GetSpecialRequestTooltipSeenUseCase.
    QCoro::Task<DataState<Unit>> call() override { return m_repository->increaseSpecialRequestTooltipSeen(); }

private:
    std::shared_ptr<SpecialRequestRepository> m_repository;
};

} // namespace corvela
