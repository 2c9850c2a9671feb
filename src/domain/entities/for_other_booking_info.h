#pragma once
// The person a ride is booked for: name and phone, both trimmed.

#include <QString>

namespace corvela {

struct ForOtherBookingInfo
{
    QString name;
    QString phone;

    ForOtherBookingInfo() = default;
    ForOtherBookingInfo(const QString &name, const QString &phone)
        : name(name.trimmed())
        , phone(phone.trimmed())
    {}

    bool operator==(const ForOtherBookingInfo &) const = default;
};

} // namespace corvela
