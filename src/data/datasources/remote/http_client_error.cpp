/*
 * Sorts a failed exchange into a failure kind and reads the texts the server put in its JSON
 * answer. The constructor keeps the kind and the response, if there is one; both readers parse
 * that stored body afresh at each call. A missing, empty, malformed or non-object body gives them
 * an empty result instead of an exception.
 */
#include "data/datasources/remote/http_client_error.h"

#include "core/json/json_reader.h"

namespace corvela {

HttpClientError::HttpClientError(Kind kind, QString message, std::optional<HttpResponse> response)
    : ErrorOf(std::move(message))
    , m_kind(kind)
    , m_response(std::move(response))
{}

HttpClientError::Kind HttpClientError::transportKind(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::HostNotFoundError:
        return HttpClientError::Kind::HostNotFound;
    case QNetworkReply::SslHandshakeFailedError:
        return HttpClientError::Kind::Tls;
    // Both redirect failures share one kind, so the kind alone does not tell an insecure redirect
    // from too many.
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        return HttpClientError::Kind::TooManyRedirects;
    case QNetworkReply::TimeoutError:
        return HttpClientError::Kind::ConnectTimeout;
    // Every other code, NoError included, counts as a connection failure.
    default:
        return HttpClientError::Kind::Connection;
    }
}

std::optional<QString> HttpClientError::serverMessage() const
{
    if (!m_response || m_response->body.isEmpty())
        return std::nullopt;
    try {
        const Json body = parseJson(m_response->body);
        if (!body.is_object())
            return std::nullopt;
        const auto valueOf = [&](const char *key) -> const Json * {
            const auto it = body.find(key);
            return it == body.end() || it->is_null() ? nullptr : &*it;
        };
        // Presence decides, not content: {"description": "", "message": "Busy"} picks the empty
        // description and returns nothing, while a null description lets "message" through.
        const Json *chosen = valueOf("description");
        if (!chosen)
            chosen = valueOf("message");
        if (!chosen || !chosen->is_string())
            return std::nullopt;
        const QString text = QString::fromStdString(chosen->get<std::string>());
        return text.isEmpty() ? std::nullopt : std::optional(text);
    } catch (const JsonReadError &) {
        return std::nullopt;
    }
}

HttpError HttpClientError::httpError() const
{
    HttpError error;
    if (!m_response || m_response->body.isEmpty())
        return error;
    try {
        const Json body = parseJson(m_response->body);
        if (!body.is_object())
            return error;
        const auto textOf = [&](const char *key) -> std::optional<QString> {
            const auto it = body.find(key);
            // Unlike in serverMessage, each key stands alone: a number or an empty text leaves
            // just that field unset.
            if (it == body.end() || !it->is_string() || it->get<std::string>().empty())
                return std::nullopt;
            return QString::fromStdString(it->get<std::string>());
        };
        error.title = textOf("title");
        error.description = textOf("description");
    } catch (const JsonReadError &) {
    }
    return error;
}

} // namespace corvela
