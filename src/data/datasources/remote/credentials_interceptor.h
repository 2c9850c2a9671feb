#pragma once
// Stamps every request with the user's credentials and protocol headers, and answers a 401 by
// refreshing the access token once and repeating the request with the new one.

#include "config/app_config.h"
#include "data/datasources/remote/http_request.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace corvela {

class HttpClient;
class HttpClientError;

class CredentialsInterceptor
{
public:
    static inline const QString refreshPath = QStringLiteral("/api/v3/public/user/token/refresh");

    explicit CredentialsInterceptor(std::shared_ptr<AppConfig> config)
        : m_config(std::move(config))
    {}

    // Sets "Authorization", "Accepts-Version" and (when the host gave one) "User-Agent" from the
    // configuration as it is now.
    void onRequest(HttpRequest &request) const;

    // The retry's answer when the failure was a 401 that a refresh could repair; nothing when the
    // failure is to be passed on (the refresh failed, or its token holds control characters,
    // which no header may carry). Throws the retry's own failure.
    QCoro::Task<std::optional<HttpResponse>> onError(HttpRequest failed, HttpClientError error, HttpClient &client);

    HttpRequest refreshRequest() const;

private:
    std::shared_ptr<AppConfig> m_config;
};

} // namespace corvela
