#pragma once
// What the stand-in back ends share about the signed-in user: the user fixture, the tokens
// issued so far and the one running serial number behind every id they hand out.

#include "sandbox_request.h"

#include <QSet>

namespace corvela::sandbox {

class SandboxSession
{
public:
    explicit SandboxSession(Json user);

    const Json &user() const { return m_user; }
    QString placesKey() const { return textOf(m_user, "places_key"); }
    QString geocodingKey() const { return textOf(m_user, "geocoding_key"); }

    // Whether the request carries a valid "Authorization: Bearer" access token.
    bool authorised(const SandboxRequest &request) const;
    bool tokenValid(const QString &token) const { return m_validTokens.contains(token); }
    bool refreshValid(const QString &token) const { return m_validRefresh.contains(token); }
    QString issueToken();
    QString issueRefresh();
    // Every access token issued so far stops working; refresh tokens keep working.
    int expireTokens();
    QString currentToken() const { return m_currentToken; }
    QString currentRefreshToken() const { return m_currentRefresh; }

    int nextSerial() { return ++m_serial; }

private:
    Json m_user;
    QSet<QString> m_validTokens;
    QSet<QString> m_validRefresh;
    QString m_currentToken;
    QString m_currentRefresh;
    int m_serial = 0;
};

} // namespace corvela::sandbox
