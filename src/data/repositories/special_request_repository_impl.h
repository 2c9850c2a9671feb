/*
 * Reads and raises a counter held by the preferences wrapper. The class keeps no count of its own,
 * so repositories given the same wrapper work on the same stored value.
 */
#pragma once
// The special-request tooltip count, kept in the preferences.

#include "data/datasources/local/shared_preferences_wrapper.h"
#include "domain/repositories/special_request_repository.h"

#include <memory>

namespace corvela {

class SpecialRequestRepositoryImpl : public SpecialRequestRepository
{
public:
    explicit SpecialRequestRepositoryImpl(std::shared_ptr<SharedPreferencesWrapper> preferences);

    QCoro::Task<DataState<qint64>> getSpecialRequestTooltipSeen() override;
    QCoro::Task<DataState<Unit>> increaseSpecialRequestTooltipSeen() override;

private:
    std::shared_ptr<SharedPreferencesWrapper> m_preferences;
};

} // namespace corvela
