/*
 * Matches a request's segments against routes split into segments once, at construction. Both the
 * ownership test and the answer rest on the same matcher, so a path owned only through a prefix
 * ends in the 404 of the answer.
 */
#include "route_table.h"

#include <algorithm>

namespace corvela::sandbox {

RouteTable::RouteTable(Access access, QList<Route> routes, QStringList prefixes)
    : m_access(access)
    , m_prefixes(std::move(prefixes))
{
    for (Route &route : routes) {
        // Split before the route is moved from; dropping empty parts lets the leading slash match
        // segments that carry none.
        const QStringList pattern = route.path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        m_entries.append({std::move(route), pattern});
    }
}

std::optional<QStringList> RouteTable::match(const QStringList &pattern, const QStringList &segments)
{
    if (pattern.size() != segments.size())
        return std::nullopt;
    QStringList wildcards;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == QLatin1String("*"))
            wildcards.append(segments[i]);
        else if (pattern[i] != segments[i])
            return std::nullopt;
    }
    return wildcards;
}

bool RouteTable::owns(const SandboxRequest &request) const
{
    const QString path = request.path();
    return std::any_of(m_prefixes.begin(), m_prefixes.end(), [&](const QString &p) { return path.startsWith(p); }) ||
           std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry &e) { return match(e.pattern, request.segments).has_value(); });
}

SandboxReply RouteTable::answer(const SandboxRequest &request) const
{
    bool pathKnown = false;
    for (const Entry &e : m_entries) {
        const auto wildcards = match(e.pattern, request.segments);
        if (!wildcards)
            continue;
        if (e.route.method.isEmpty() || e.route.method == request.method)
            return e.route.handler(request, *wildcards);
        // Keep looking, since a later entry may hold the same path under another method.
        pathKnown = true;
    }
    if (pathKnown)
        return SandboxReply::error(405, QStringLiteral("Method not allowed"));
    return SandboxReply::error(404, QStringLiteral("No such endpoint: ") + request.path());
}

} // namespace corvela::sandbox
