#pragma once
// The stand-in places service: autocomplete and place details, each checked against the
// places key. The "google" source hands out a session token that the detail request echoes.

#include "place_catalogue.h"
#include "route_table.h"
#include "sandbox_session.h"

namespace corvela::sandbox {

class PlacesService
{
public:
    PlacesService(SandboxSession &session, const PlaceCatalogue &places);

    const RouteTable &routes() const { return m_routes; }

private:
    // The answer when the request carries the places key, else 403.
    SandboxReply keyed(const SandboxRequest &r, SandboxReply (PlacesService::*answer)(const SandboxRequest &));
    SandboxReply autocomplete(const SandboxRequest &r);
    SandboxReply detail(const SandboxRequest &r);

    SandboxSession &m_session;
    const PlaceCatalogue &m_places;
    RouteTable m_routes;
};

} // namespace corvela::sandbox
