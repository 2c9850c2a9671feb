#pragma once
// The endpoints of one stand-in back end: which paths it owns, whether they need the user's
// access token, and which handler answers each path and method.

#include "sandbox_request.h"

#include <functional>

namespace corvela::sandbox {

struct Route
{
    QByteArray method; // empty: any method
    QString path;      // "/api/v3/private/order/detail/*": each "*" matches one segment
    // Gets the request and the segments the "*"s matched, in order.
    std::function<SandboxReply(const SandboxRequest &, const QStringList &)> handler;
};

class RouteTable
{
public:
    enum class Access { Open, Token };

    // `prefixes` widen what the back end owns beyond its routes' own paths (an unknown path under
    // them is answered 404 rather than left to another back end).
    RouteTable(Access access, QList<Route> routes, QStringList prefixes = {});

    Access access() const { return m_access; }
    bool owns(const SandboxRequest &request) const;
    // The first route matching path and method answers; 405 when only the method differs,
    // 404 for any other path.
    SandboxReply answer(const SandboxRequest &request) const;

private:
    static std::optional<QStringList> match(const QStringList &pattern, const QStringList &segments);

    struct Entry
    {
        Route route;
        QStringList pattern;
    };
    Access m_access;
    QList<Entry> m_entries;
    QStringList m_prefixes;
};

} // namespace corvela::sandbox
