#pragma once
// One entry of the estimate answer: the estimate of one service, or why there is none.

#include "domain/entities/estimated_fee.h"
#include "domain/entities/http_error.h"

#include <QList>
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

// The first entry of an estimate answer for the service `serviceId`; null when there is none.
inline const EstimatedFeeData *entryForService(const QList<EstimatedFeeData> &entries, const QString &serviceId)
{
    for (const EstimatedFeeData &entry : entries)
        if (entry.serviceId == serviceId)
            return &entry;
    return nullptr;
}

} // namespace corvela
