/*
 * Answers both arrival-time routes with one handler that reads two points from the query and turns
 * their geodesic distance into whole minutes. The handler keeps no state, so the same coordinates
 * get the same answer.
 */
#include "arrival_times.h"

#include <algorithm>
#include <cmath>

namespace corvela::sandbox {

ArrivalTimes::ArrivalTimes()
    : m_routes(RouteTable::Access::Token,
               {{{}, QStringLiteral("/ml/ride_hailing_eta"), [](const auto &r, const auto &) { return eta(r); }},
                {{}, QStringLiteral("/staging/api/v1/ride_hailing_eta"), [](const auto &r, const auto &) {
                     return eta(r);
                 }}})
{}

SandboxReply ArrivalTimes::eta(const SandboxRequest &r)
{
    const auto latA = number(r.param(QStringLiteral("lat_a"))), lngA = number(r.param(QStringLiteral("lng_a")));
    const auto latB = number(r.param(QStringLiteral("lat_b"))), lngB = number(r.param(QStringLiteral("lng_b")));
    if (!latA || !lngA || !latB || !lngB)
        return SandboxReply::error(400, QStringLiteral("lat_a, lng_a, lat_b and lng_b are required"));
    // City traffic: about 22 km/h along streets a third longer than the straight line.
    const double minutes = distanceMetres({*latA, *lngA}, {*latB, *lngB}) * 1.35 / 1000.0 / 22.0 * 60.0;
    // Two identical points still give 1. A straight line of 5 km becomes 6.75 km of street and
    // 18.4 minutes, sent as 18.
    return SandboxReply::json({{"eta", std::max<qint64>(1, std::llround(minutes))}});
}

} // namespace corvela::sandbox
