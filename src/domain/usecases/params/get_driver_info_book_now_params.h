#pragma once
// A driver's book-now code and the service to book with that driver.

#include <QString>

namespace corvela {

struct GetDriverInfoBookNowParams
{
    QString code;
    QString serviceId;
    bool operator==(const GetDriverInfoBookNowParams &) const = default;
};

} // namespace corvela
