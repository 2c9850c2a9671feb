#pragma once
// An order of the user on the ride back end, and the states the module asks about.

#include "domain/entities/service_provider.h"

#include <QString>

#include <optional>

namespace corvela {

struct Order
{
    QString id;
    std::optional<ServiceProvider> service;

    bool operator==(const Order &) const = default;
};

// The states in which an order counts as ongoing.
enum class OrderStatus { paying, assigning, accepted, inProcess };

inline QString wireValue(OrderStatus status)
{
    switch (status) {
    case OrderStatus::paying:
        return QStringLiteral("PAYING");
    case OrderStatus::assigning:
        return QStringLiteral("ASSIGNING");
    case OrderStatus::accepted:
        return QStringLiteral("ACCEPTED");
    case OrderStatus::inProcess:
        return QStringLiteral("IN PROCESS");
    }
    return {};
}

inline constexpr OrderStatus kAllOrderStatuses[] = {OrderStatus::paying, OrderStatus::assigning, OrderStatus::accepted,
                                                    OrderStatus::inProcess};

} // namespace corvela
