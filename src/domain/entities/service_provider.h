#pragma once
// One bookable ride service offered at a place.

#include "domain/entities/special_request.h"
#include "domain/entities/vehicle_info.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvela {

struct ServiceProvider
{
    QString id;
    QString name;
    std::optional<QString> descriptionViVn;
    std::optional<QString> descriptionEnUs;
    QString iconUrl;
    std::optional<VehicleInfo> vehicleInfo;
    std::optional<QString> deliveryType; // "RIDE" for ride services
    QStringList defaultVehicles;         // sent back as "allowed_vehicles"
    std::optional<QList<SpecialRequest>> requests;
    std::optional<QString> currency;

    bool isRideService() const { return deliveryType == QStringLiteral("RIDE"); }

    // The yes/no requests in their order; nothing when the service lists no requests.
    std::optional<QList<SpecialRequest>> booleanRequests() const
    {
        if (!requests)
            return std::nullopt;
        QList<SpecialRequest> out;
        for (const auto &r : *requests)
            if (r.isBooleanType())
                out.append(r);
        return out;
    }

    bool operator==(const ServiceProvider &) const = default;
};

} // namespace corvela
