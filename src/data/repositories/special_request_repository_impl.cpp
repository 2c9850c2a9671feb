#include "data/repositories/special_request_repository_impl.h"

#include "data/repositories/repository_mixin.h"

namespace corvela {

SpecialRequestRepositoryImpl::SpecialRequestRepositoryImpl(std::shared_ptr<SharedPreferencesWrapper> preferences)
    : m_preferences(std::move(preferences))
{}

// Each operation keeps its collaborators in the call, so the repository may be released while
// the call runs.

QCoro::Task<DataState<qint64>> SpecialRequestRepositoryImpl::getSpecialRequestTooltipSeen()
{
    return handleException([preferences = m_preferences] { return preferences->getSpecialRequestTooltipSeen(); });
}

QCoro::Task<DataState<Unit>> SpecialRequestRepositoryImpl::increaseSpecialRequestTooltipSeen()
{
    return handleException([preferences = m_preferences] { return preferences->increaseSpecialRequestTooltipSeen(); });
}

} // namespace corvela
