#pragma once
// The one HTTP client of the module, shared by the typed clients. Each call stamps credentials,
// traces the traffic, follows at most 5 redirects within the request's origin, enforces the
// time-outs, the overall deadline and the body limit, and answers 401 with one token refresh and
// one retry.

#include "config/app_config.h"
#include "data/datasources/remote/credentials_interceptor.h"
#include "data/datasources/remote/http_client_error.h"
#include "data/datasources/remote/http_request.h"
#include "data/datasources/remote/traffic_log.h"

#include <QCoroTask>
#include <QUrl>

#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace corvela {

struct Settings;

struct HttpClientOptions
{
    int connectTimeoutMs = 30000;
    // The longest silence while the answer arrives.
    int receiveTimeoutMs = 30000;
    // The whole exchange ends after both time-outs plus this margin, so an answer that keeps
    // dripping cannot hold a call open for ever.
    int deadlineMarginMs = 60000;
    int maxRedirects = 5;
    qint64 maxBodyBytes = 16 * 1024 * 1024;
    // The deployment's service keys: masked in the traffic trace wherever they appear.
    QStringList serviceKeys;

    // The defaults with the deployment's deadline margin.
    static HttpClientOptions fromSettings(const Settings &settings);
};

class HttpClient
{
public:
    using Options = HttpClientOptions;

    static inline const QByteArray defaultContentType = "application/json; charset=utf-8";

    // The base URL is the environment's `apiBaseUrl`; tokens are read from `config` at each send.
    explicit HttpClient(std::shared_ptr<AppConfig> config, Options options = {});
    ~HttpClient();
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    // Sends `request`; answers a 2xx response or throws HttpClientError.
    QCoro::Task<HttpResponse> send(HttpRequest request);

    // The module is going: exchanges on the wire are aborted (their callers get a connection
    // failure at once) and later ones fail without being sent.
    void shutDown();

    QString baseUrl() const;
    QUrl resolve(const HttpRequest &request) const;

    // Where the traffic trace goes (the console unless replaced; an empty sink turns it off).
    void setTrafficSink(TrafficLog::Sink sink) { m_log.setSink(std::move(sink)); }

    // One exchange on the wire with credentials and trace, without the refresh handling.
    struct Outcome
    {
        std::optional<HttpResponse> response;
        std::optional<HttpClientError> error;
    };
    QCoro::Task<Outcome> exchange(HttpRequest request);

private:
    // One request and its answer on the wire, without following redirects.
    struct Transfer
    {
        std::optional<std::pair<HttpClientError::Kind, QString>> stopped; // by a time-out or the body limit
        int status = 0;
        QNetworkReply::NetworkError error = QNetworkReply::NoError;
        QList<HttpHeader> headers;
        QByteArray body;
        bool http2 = false;
    };

    QCoro::Task<Outcome> perform(const HttpRequest &request, const QUrl &url);
    QCoro::Task<Transfer> transfer(const HttpRequest &request, const QUrl &url, int deadlineMs);

    std::shared_ptr<AppConfig> m_config;
    Options m_options;
    std::unique_ptr<QNetworkAccessManager> m_network;
    CredentialsInterceptor m_credentials;
    TrafficLog m_log;
    bool m_shutDown = false;
};

} // namespace corvela
