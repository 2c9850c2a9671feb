#pragma once
// An order that was priced but not created yet, kept on the device so the user can resume it.
// A stored record of the local database, so it carries its store key once saved.

#include "domain/entities/route_stop.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvela {

struct PendingOrder
{
    // Field order is the stored field order (0..7).
    QString serviceId;
    QString serviceName;
    QString paymentMethodCode;
    double totalPrice = 0;
    QString currency;
    std::optional<QString> promoCode;
    QList<RouteStop> routeStops; // pickup first
    qint64 createdAt = 0;        // milliseconds since 1970

    // Key of this record in the record store; not part of equality.
    std::optional<qint64> storeKey;

    // All eight fields; stops compare whole, including the moment each was made.
    bool operator==(const PendingOrder &other) const
    {
        return serviceId == other.serviceId && serviceName == other.serviceName &&
               paymentMethodCode == other.paymentMethodCode && totalPrice == other.totalPrice &&
               currency == other.currency && promoCode == other.promoCode && routeStops == other.routeStops &&
               createdAt == other.createdAt;
    }
};

} // namespace corvela
