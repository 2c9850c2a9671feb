#include "data/datasources/remote/http_client.h"

#include <QCoroNetworkReply>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace corvela {

namespace {

QString encodedQuery(const QList<QueryItem> &items)
{
    QString out;
    for (const auto &[key, value] : items) {
        if (!out.isEmpty())
            out += QLatin1Char('&');
        out += QString::fromLatin1(QUrl::toPercentEncoding(key)) + QLatin1Char('=')
             + QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    return out;
}

bool isAbsolute(const QString &path)
{
    return path.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || path.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

} // namespace

HttpClient::HttpClient(std::shared_ptr<AppConfig> config, Options options)
    : m_config(std::move(config)),
      m_options(options),
      m_network(std::make_unique<QNetworkAccessManager>()),
      m_credentials(m_config)
{
    // Redirects are followed per request (see perform); TLS verification stays on.
    m_network->setAutoDeleteReplies(false);
}

HttpClient::~HttpClient() = default;

QString HttpClient::baseUrl() const
{
    return m_config && m_config->envConfig ? m_config->envConfig->apiBaseUrl : QString();
}

QUrl HttpClient::resolve(const HttpRequest &request) const
{
    QString text = request.path;
    if (!isAbsolute(request.path)) {
        QString base = request.baseUrl.value_or(baseUrl());
        while (base.endsWith(QLatin1Char('/')) && request.path.startsWith(QLatin1Char('/')))
            base.chop(1);
        text = base + request.path;
    }
    QUrl url(text, QUrl::TolerantMode);
    if (!request.query.isEmpty()) {
        const QString existing = url.query(QUrl::FullyEncoded);
        const QString added = encodedQuery(request.query);
        url.setQuery(existing.isEmpty() ? added : existing + QLatin1Char('&') + added, QUrl::StrictMode);
    }
    return url;
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request)
{
    Outcome first = co_await exchange(request);
    if (first.response)
        co_return std::move(*first.response);
    if (auto repaired = co_await m_credentials.onError(std::move(request), *first.error, *this))
        co_return std::move(*repaired);
    throw *first.error;
}

QCoro::Task<HttpClient::Outcome> HttpClient::exchange(HttpRequest request)
{
    m_credentials.onRequest(request);
    if (request.body && request.header("Content-Type").isEmpty())
        request.setHeader("Content-Type", defaultContentType);
    const QUrl url = resolve(request);
    m_log.onRequest(request, url);
    Outcome outcome = co_await perform(request, url);
    if (outcome.error)
        m_log.onError(request, url, *outcome.error);
    else
        m_log.onResponse(*outcome.response);
    co_return outcome;
}

QCoro::Task<HttpClient::Outcome> HttpClient::perform(const HttpRequest &request, const QUrl &url)
{
    QNetworkRequest wire(url);
    wire.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    wire.setMaximumRedirectsAllowed(m_options.maxRedirects);
    for (const auto &[name, value] : request.headers)
        wire.setRawHeader(name, value);

    QNetworkReply *reply = request.body ? m_network->sendCustomRequest(wire, request.method, *request.body)
                                        : m_network->sendCustomRequest(wire, request.method);
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owner(reply, [](QNetworkReply *r) {
        r->disconnect();
        r->deleteLater();
    });

    // The watchers live in this frame; connections made with `context` end with it.
    QObject context;
    QTimer connectTimer;
    QTimer receiveTimer;
    connectTimer.setSingleShot(true);
    receiveTimer.setSingleShot(true);
    QByteArray body;
    std::optional<HttpClientError::Kind> stopped;
    const qint64 limit = m_options.maxBodyBytes;

    const auto stop = [&](HttpClientError::Kind kind) {
        if (!stopped) {
            stopped = kind;
            reply->abort();
        }
    };
    const auto answering = [&] {
        connectTimer.stop();
        receiveTimer.start(m_options.receiveTimeoutMs);
    };
    QObject::connect(&connectTimer, &QTimer::timeout, &context, [&] { stop(HttpClientError::Kind::ConnectTimeout); });
    QObject::connect(&receiveTimer, &QTimer::timeout, &context, [&] { stop(HttpClientError::Kind::ReceiveTimeout); });
    QObject::connect(reply, &QNetworkReply::requestSent, &context, answering);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &context, [&] {
        answering();
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > limit)
            stop(HttpClientError::Kind::ResponseTooLarge);
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &context, [&] {
        answering();
        body += reply->readAll();
        if (body.size() > limit)
            stop(HttpClientError::Kind::ResponseTooLarge);
    });
    connectTimer.start(m_options.connectTimeoutMs);

    if (!reply->isFinished())
        co_await reply;
    connectTimer.stop();
    receiveTimer.stop();
    if (!stopped && reply->isOpen())
        body += reply->readAll();

    const QString where = QString::fromLatin1(request.method) + QLatin1Char(' ') + TrafficLog::maskUrl(url);
    Outcome outcome;
    if (stopped) {
        const QString what = *stopped == HttpClientError::Kind::ConnectTimeout   ? QStringLiteral("Connect time-out")
                             : *stopped == HttpClientError::Kind::ReceiveTimeout ? QStringLiteral("Receive time-out")
                                                                                 : QStringLiteral("Response body too large");
        outcome.error.emplace(*stopped, what + QLatin1String(": ") + where);
        co_return outcome;
    }

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError networkError = reply->error();
    if (status > 0 && networkError != QNetworkReply::TooManyRedirectsError
        && networkError != QNetworkReply::InsecureRedirectError) {
        HttpResponse response;
        response.status = status;
        response.url = reply->url().toString(QUrl::FullyEncoded);
        for (const auto &pair : reply->rawHeaderPairs())
            response.headers.append({pair.first, pair.second});
        response.body = std::move(body);
        if (status >= 200 && status <= 299)
            outcome.response = std::move(response);
        else
            outcome.error.emplace(HttpClientError::Kind::BadResponse,
                                  QStringLiteral("HTTP %1: %2").arg(status).arg(where), std::move(response));
        co_return outcome;
    }
    const auto kind = HttpClientError::transportKind(networkError);
    const char *name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(networkError);
    outcome.error.emplace(kind, QString::fromLatin1(name ? name : "NetworkError") + QLatin1String(": ") + where);
    co_return outcome;
}

} // namespace corvela
