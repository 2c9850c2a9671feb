#pragma once
// Vehicle details of a ride service.

#include <QtGlobal>

#include <optional>

namespace corvela {

struct VehicleInfo
{
    std::optional<qint64> numberOfSeats;

    bool operator==(const VehicleInfo &) const = default;
};

} // namespace corvela
