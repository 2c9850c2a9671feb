/*
 * Lets an expired access token be renewed without the caller noticing. Each exchange of the HTTP
 * client has its headers stamped from the shared configuration, so a token stored there takes
 * effect with the next exchange. When a request fails with 401, a refresh request goes through the
 * same client, the new tokens are written to the configuration and the failed request is sent once
 * more.
 */
#include "data/datasources/remote/credentials_interceptor.h"

#include "core/extensions/string_extension.h"
#include "core/json/json_reader.h"
#include "core/json/json_write.h"
#include "core/logger.h"
#include "data/datasources/remote/http_client.h"
#include "data/datasources/remote/http_client_error.h"

namespace corvela {

void CredentialsInterceptor::onRequest(HttpRequest &request) const
{
    request.setHeader("Authorization", "Bearer " + m_config->token.toUtf8());
    request.setHeader("Accepts-Version", "2");
    if (m_config->userAgent)
        request.setHeader("User-Agent", m_config->userAgent->toUtf8());
}

HttpRequest CredentialsInterceptor::refreshRequest() const
{
    Json body = Json::object();
    body["refresh_token"] = toJsonValue(m_config->refreshToken);
    body["mobile"] = toJsonValue(m_config->userId);
#ifdef Q_OS_ANDROID
    body["type"] = "android";
#else
    body["type"] = "ios";
#endif
    HttpRequest request;
    request.method = "POST";
    request.path = refreshPath;
    request.body = QByteArray::fromStdString(body.dump());
    // The role marks this request so that a 401 answering it cannot start another refresh in
    // onError.
    request.role = HttpRequest::Role::TokenRefresh;
    return request;
}

QCoro::Task<std::optional<HttpResponse>> CredentialsInterceptor::onError(HttpRequest failed, HttpClientError error,
                                                                         HttpClient &client)
{
    // A time-out, a transport failure or another status such as 403 is left to the caller. Refresh
    // and retry requests stop here too, which limits the repair to one round.
    if (error.kind() != HttpClientError::Kind::BadResponse || error.status() != 401 ||
        failed.role != HttpRequest::Role::Normal)
        co_return std::nullopt;

    // Uses exchange, not send: exchange reports a failure in its outcome and never calls back into
    // onError.
    auto refreshing = client.exchange(refreshRequest());
    const HttpClient::Outcome refresh = co_await refreshing;
    if (!refresh.response || refresh.response->status != 200)
        co_return std::nullopt;
    QString token;
    std::optional<QString> refreshToken;
    try {
        // The answer is read into locals first, so a malformed one leaves the stored tokens as
        // they were.
        const Json answer = parseJson(refresh.response->body);
        const JsonReader reader(answer);
        token = reader.text("token");
        refreshToken = reader.optText("refresh_token");
    } catch (const JsonReadError &) {
        co_return std::nullopt;
    }
    if (hasControlCharacters(token)) {
        Logger::debug(QStringLiteral("Refreshed access token refused: it holds control characters"));
        co_return std::nullopt;
    }
    m_config->token = token;
    m_config->refreshToken = refreshToken;
    Logger::debug(QStringLiteral("Access token refreshed"));

    // The new token must be in the configuration by now, because exchange stamps the repeated
    // request from there.
    failed.role = HttpRequest::Role::Retry;
    auto retrying = client.exchange(std::move(failed));
    const HttpClient::Outcome retry = co_await retrying;
    if (retry.error)
        throw *retry.error;
    co_return retry.response;
}

} // namespace corvela
