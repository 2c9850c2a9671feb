/*
 * Answers two lookups from the shared place list: the nearest address to a point, and a short list
 * of places around it. Both rank with PlaceCatalogue::byDistance. The session and catalogue are
 * held by reference and must outlive this object, which must also stay at its address because the
 * route handlers capture this.
 */
#include "geocoding_gateway.h"

namespace corvela::sandbox {

GeocodingGateway::GeocodingGateway(const SandboxSession &session, const PlaceCatalogue &places)
    : m_session(session)
    , m_places(places)
    , m_routes(RouteTable::Access::Token,
               {{{}, QStringLiteral("/geo/v2/reverse"), [this](const auto &r, const auto &) { return reverse(r); }},
                {{}, QStringLiteral("/geo/nearby"), [this](const auto &r, const auto &) { return nearby(r); }}})
{}

SandboxReply GeocodingGateway::reverse(const SandboxRequest &r) const
{
    // The header must hold the prefix, its space included, directly followed by the key.
    if (r.header("Api-Key") != "mobile_ " + m_session.geocodingKey().toUtf8())
        return SandboxReply::error(403, QStringLiteral("Invalid Api-Key"));
    const auto lat = number(r.param(QStringLiteral("lat"))), lng = number(r.param(QStringLiteral("lng")));
    if (!lat || !lng)
        return SandboxReply::error(400, QStringLiteral("lat and lng are required"));
    // As a geocoder names the address at a point: only a place next to it, never a far one.
    constexpr double kReachMetres = 500;
    const auto sorted = m_places.byDistance({*lat, *lng});
    // The empty check comes first, because first() needs a non-empty list.
    if (sorted.isEmpty() || sorted.first().first > kReachMetres)
        return SandboxReply::error(404, QStringLiteral("No address near this point"));
    // byDistance gives metres and feature takes kilometres: 250 m is passed as 0.25.
    return SandboxReply::json({{"data", PlaceCatalogue::feature(*sorted.first().second, QStringLiteral("corvela"),
                                                                sorted.first().first / 1000, {})}});
}

SandboxReply GeocodingGateway::nearby(const SandboxRequest &r) const
{
    const auto lat = number(r.param(QStringLiteral("point.lat"))), lng = number(r.param(QStringLiteral("point.lon")));
    if (!lat || !lng)
        return SandboxReply::error(400, QStringLiteral("point.lat and point.lon are required"));
    Json items = Json::array();
    for (const auto &[metres, place] : m_places.byDistance({*lat, *lng})) {
        // The list is sorted, so the first place beyond 1500 m ends the search.
        if (metres > 1500 || items.size() >= 10)
            break;
        items.push_back(PlaceCatalogue::feature(*place, QStringLiteral("corvela"), metres / 1000, {}));
    }
    return SandboxReply::json({{"source", "corvela"}, {"items", items}});
}

} // namespace corvela::sandbox
