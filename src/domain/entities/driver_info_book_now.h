#pragma once
// The driver that a book-now code designates.

#include <QString>

#include <optional>

namespace corvela {

struct DriverInfoBookNow
{
    std::optional<QString> driverAvatar; // address of the driver's photo
    std::optional<QString> driverName;
    std::optional<QString> driverPlateNumber;
    std::optional<double> driverRating;
    std::optional<QString> id; // becomes the order's book-now supplier

    bool operator==(const DriverInfoBookNow &) const = default;
};

} // namespace corvela
