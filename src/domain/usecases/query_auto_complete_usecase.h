#pragma once
// Place suggestions for typed text.

#include "core/usecases/usecase.h"
#include "domain/repositories/location_repository.h"

#include <memory>
#include <utility>

namespace corvela {

// "Usecase" (not "UseCase") is the established name, kept on purpose.
class QueryAutoCompleteUsecase : public UseCase<AutoComplete, QueryAutoCompleteParam>
{
public:
    explicit QueryAutoCompleteUsecase(std::shared_ptr<LocationRepository> repository)
        : m_repository(std::move(repository))
    {}

    QCoro::Task<DataState<AutoComplete>> call(QueryAutoCompleteParam params) override
    {
        return m_repository->queryAutoComplete(std::move(params));
    }

private:
    std::shared_ptr<LocationRepository> m_repository;
};

} // namespace corvela
