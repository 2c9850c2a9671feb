#pragma once
// The stand-in arrival-time estimator: minutes between two points at city traffic speed.

#include "route_table.h"

namespace corvela::sandbox {

class ArrivalTimes
{
public:
    ArrivalTimes();

    const RouteTable &routes() const { return m_routes; }

private:
    static SandboxReply eta(const SandboxRequest &r);

    RouteTable m_routes;
};

} // namespace corvela::sandbox
