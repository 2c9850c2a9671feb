#pragma once
// How often the special-request tooltip has been seen.

#include "core/resources/data_state.h"

#include <QCoroTask>

namespace corvela {

class SpecialRequestRepository
{
public:
    virtual ~SpecialRequestRepository() = default;

    virtual QCoro::Task<DataState<qint64>> getSpecialRequestTooltipSeen() = 0;
    virtual QCoro::Task<DataState<Unit>> increaseSpecialRequestTooltipSeen() = 0;
};

} // namespace corvela
