#pragma once
// One entry of the estimate answer: the estimate of one service, or why there is none.

#include "domain/entities/estimated_fee.h"
#include "domain/entities/http_error.h"

#include <QString>

#include <optional>

namespace corvela {

struct EstimatedFeeData
{
    QString serviceId;
    std::optional<EstimatedFee> data;
    std::optional<HttpError> error; // both may be present; the error counts first

    bool operator==(const EstimatedFeeData &) const = default;
};

} // namespace corvela
