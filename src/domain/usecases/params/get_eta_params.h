#pragma once
// The arrival time of the nearest driver of a service at a pickup.

#include "domain/entities/route_stop.h"

#include <QString>

namespace corvela {

struct GetEtaParams
{
    RouteStop pickup;
    QString serviceId;
    bool operator==(const GetEtaParams &) const = default;
};

} // namespace corvela
