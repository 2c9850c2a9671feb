#pragma once
// A failed HTTP exchange: an answer outside 200-299 (with its status and body), a time-out, or a
// transport failure (refused connection, unknown host, TLS, a body cut short or undecodable, too
// many redirects, a redirect to another origin, oversized body).

#include "core/error.h"
#include "data/datasources/remote/http_request.h"
#include "domain/entities/http_exchange_error.h"

#include <QNetworkReply>

namespace corvela {

class HttpClientError : public ErrorOf<HttpClientError, HttpExchangeError>
{
public:
    enum class Kind {
        BadResponse,    // the server answered with a rejected status
        ConnectTimeout, // no connection within the connect time-out
        ReceiveTimeout, // the answer stalled longer than the receive time-out, or outlasted the deadline
        Connection,     // refused, reset or otherwise failed connection, or a body that did not arrive whole
        HostNotFound,   // name resolution failed
        Tls,            // TLS handshake or certificate failure
        TooManyRedirects,
        CrossOriginRedirect, // refused: the credentials would go to an origin other than the request's
        ResponseTooLarge,    // the body exceeded the client's size limit
    };

    HttpClientError(Kind kind, QString message, std::optional<HttpResponse> response = std::nullopt);

    // The kind of a failure the network layer reported before any answer arrived.
    static Kind transportKind(QNetworkReply::NetworkError error);

    Kind kind() const { return m_kind; }
    bool isTimeout() const { return m_kind == Kind::ConnectTimeout || m_kind == Kind::ReceiveTimeout; }
    // The answer, for BadResponse only.
    const std::optional<HttpResponse> &response() const { return m_response; }
    int status() const { return m_response ? m_response->status : 0; }

    // The body's "description" when that key holds a value, else its "message"; nothing when the
    // chosen value is absent or empty, or the body is not a JSON object.
    std::optional<QString> serverMessage() const override;
    HttpError httpError() const override;

private:
    Kind m_kind;
    std::optional<HttpResponse> m_response;
};

} // namespace corvela
