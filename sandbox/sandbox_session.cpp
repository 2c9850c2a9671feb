/*
 * Keeps the sets of access and refresh tokens that count as issued, next to the latest of each.
 * The fixture's own pair is valid from construction. Issuing adds to a set without retiring older
 * tokens, while expiry empties the access set alone.
 */
#include "sandbox_session.h"

namespace corvela::sandbox {

SandboxSession::SandboxSession(Json user)
    : m_user(std::move(user))
    , m_currentToken(textOf(m_user, "token"))
    , m_currentRefresh(textOf(m_user, "refresh_token"))
{
    m_validTokens.insert(m_currentToken);
    m_validRefresh.insert(m_currentRefresh);
}

bool SandboxSession::authorised(const SandboxRequest &request) const
{
    const QByteArray auth = request.header("Authorization");
    return auth.startsWith("Bearer ") && m_validTokens.contains(QString::fromUtf8(auth.mid(7)));
}

QString SandboxSession::issueToken()
{
    // The first serial is 1 and gives "sbx-access-1001". Refresh tokens draw on the same counter,
    // so the numbers of one kind can skip.
    m_currentToken = QStringLiteral("sbx-access-%1").arg(nextSerial() + 1000, 4, 10, QLatin1Char('0'));
    m_validTokens.insert(m_currentToken);
    return m_currentToken;
}

QString SandboxSession::issueRefresh()
{
    m_currentRefresh = QStringLiteral("sbx-refresh-%1").arg(nextSerial() + 1000, 4, 10, QLatin1Char('0'));
    m_validRefresh.insert(m_currentRefresh);
    return m_currentRefresh;
}

int SandboxSession::expireTokens()
{
    const int n = int(m_validTokens.size());
    m_validTokens.clear();
    return n;
}

} // namespace corvela::sandbox
