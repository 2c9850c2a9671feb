/*
 * Answers autocomplete and detail requests by matching against the shared place list. Both routes
 * pass through keyed, which compares the key before it calls the member function it was given.
 * Only a google autocomplete changes state, by taking a serial from the session. The route
 * handlers capture this, so the object must stay at its address while the routes are in use.
 */
#include "places_service.h"

#include <algorithm>

namespace corvela::sandbox {

PlacesService::PlacesService(SandboxSession &session, const PlaceCatalogue &places)
    : m_session(session)
    , m_places(places)
    , m_routes(RouteTable::Access::Token,
               {{{},
                 QStringLiteral("/v2/autocomplete"),
                 [this](const auto &r, const auto &) { return keyed(r, &PlacesService::autocomplete); }},
                {{}, QStringLiteral("/v2/detail"), [this](const auto &r, const auto &) {
                     return keyed(r, &PlacesService::detail);
                 }}})
{}

SandboxReply PlacesService::keyed(const SandboxRequest &r,
                                  SandboxReply (PlacesService::*answer)(const SandboxRequest &))
{
    if (r.param(QStringLiteral("api_key")) != m_session.placesKey())
        return SandboxReply::error(403, QStringLiteral("Invalid api key"));
    return (this->*answer)(r);
}

SandboxReply PlacesService::autocomplete(const SandboxRequest &r)
{
    // Trimming makes a text of blanks count as missing; left empty, it would match every name.
    const QString text = r.param(QStringLiteral("text")).value_or(QString()).trimmed();
    if (text.isEmpty())
        return SandboxReply::error(400, QStringLiteral("text is required"));
    // Any other source, or none, falls back to corvela.
    const QString source = r.param(QStringLiteral("source")) == QStringLiteral("google") ? QStringLiteral("google")
                                                                                         : QStringLiteral("corvela");
    const auto focusLat = number(r.param(QStringLiteral("focus.point.lat")));
    const auto focusLng = number(r.param(QStringLiteral("focus.point.lon")));
    QList<std::pair<double, const Place *>> hits;
    for (const Place &p : m_places.places()) {
        // Without both focus coordinates each hit gets 0, and the stable sort below then keeps
        // catalogue order.
        if (p.name.contains(text, Qt::CaseInsensitive))
            hits.append({focusLat && focusLng ? distanceMetres({*focusLat, *focusLng}, p.point) : 0.0, &p});
    }
    std::stable_sort(hits.begin(), hits.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    // One token is made per google answer and shared by all its features; for the other source it
    // stays null.
    const std::optional<QString> session = source == QLatin1String("google")
                                               ? std::optional(QStringLiteral("sess_%1").arg(m_session.nextSerial()))
                                               : std::nullopt;
    Json features = Json::array();
    for (const auto &[metres, place] : hits) {
        // The cut comes after the sort, so the ten nearest hits remain.
        if (features.size() >= 10)
            break;
        features.push_back(PlaceCatalogue::feature(
            *place, source, focusLat && focusLng ? std::optional(metres / 1000) : std::nullopt, session));
    }
    return SandboxReply::json({{"source_list", {toStd(source)}}, {"features", features}});
}

SandboxReply PlacesService::detail(const SandboxRequest &r)
{
    const QString id = r.param(QStringLiteral("place_id")).value_or(QString());
    const QString address = r.param(QStringLiteral("address")).value_or(QString());
    for (const Place &p : m_places.places()) {
        // An id takes precedence: the address is compared only when no id was sent, and must then
        // equal the full name, case included.
        if ((!id.isEmpty() && p.id == id) || (id.isEmpty() && !address.isEmpty() && p.name == address)) {
            // The short name is the part before the first comma, so "Ben Thanh Market, 247 Le Loi"
            // gives "Ben Thanh Market".
            return SandboxReply::json({{"name", toStd(p.name.section(QLatin1Char(','), 0, 0))},
                                       {"formatted_address", toStd(p.name)},
                                       {"geometry", {{"location", {{"lat", p.point.lat}, {"lng", p.point.lng}}}}},
                                       {"types", {"point_of_interest", "establishment"}}});
        }
    }
    return SandboxReply::error(404, QStringLiteral("Place not found"));
}

} // namespace corvela::sandbox
