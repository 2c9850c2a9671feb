/*
 * Offers each request to the route tables in a fixed order, and the first owner answers for good,
 * even with an error. The token is checked before the route is looked up, so an unknown path under
 * a token table gives 401 until the token is valid.
 */
#include "sandbox_backend.h"

namespace corvela::sandbox {

SandboxBackend::SandboxBackend(const QString &fixtureDir)
    : m_session(loadFixture(fixtureDir, QStringLiteral("user.json")))
    , m_rides(m_session, fixtureDir)
    , m_places(loadFixture(fixtureDir, QStringLiteral("places.json")))
    , m_geocoding(m_session, m_places)
    , m_placesService(m_session, m_places)
{}

std::optional<SandboxReply> SandboxBackend::handle(const SandboxRequest &request)
{
    // Each back end checks its own key after the token (the places service, the gateway's reverse look-up).
    for (const RouteTable *table : {&m_rides.openRoutes(), &m_rides.routes(), &m_placesService.routes(),
                                    &m_geocoding.routes(), &m_arrivalTimes.routes()}) {
        if (!table->owns(request))
            continue;
        if (table->access() == RouteTable::Access::Token && !m_session.authorised(request))
            return SandboxReply::error(401, QStringLiteral("Access token expired or invalid"));
        return table->answer(request);
    }
    // Tells the server that no table owns this path, so it can retry with fewer leading segments.
    return std::nullopt;
}

} // namespace corvela::sandbox
