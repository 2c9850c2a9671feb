#pragma once
// The stand-in geo gateway: the address at a point (it checks the geocoding key) and the
// places near a point.

#include "place_catalogue.h"
#include "route_table.h"
#include "sandbox_session.h"

namespace corvela::sandbox {

class GeocodingGateway
{
public:
    GeocodingGateway(const SandboxSession &session, const PlaceCatalogue &places);

    const RouteTable &routes() const { return m_routes; }

private:
    SandboxReply reverse(const SandboxRequest &r) const;
    SandboxReply nearby(const SandboxRequest &r) const;

    const SandboxSession &m_session;
    const PlaceCatalogue &m_places;
    RouteTable m_routes;
};

} // namespace corvela::sandbox
