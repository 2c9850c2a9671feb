/*
 * Carries every request of the data layer over the network and settles each one as a complete
 * response or a typed error. send calls exchange, which stamps credentials, resolves the URL and
 * logs; exchange calls perform, which follows redirects and checks and decodes the body; perform
 * calls transfer once per hop, where the timers and the size limit act. Failures travel upward as
 * values in an Outcome, and send alone turns them into exceptions, after the credentials
 * interceptor has had its chance to repair a 401. The configuration is shared with that
 * interceptor and with the log.
 */
#include "data/datasources/remote/http_client.h"

#include "config/settings.h"
#include "data/datasources/remote/body_decoding.h"

#include <QCoroNetworkReply>
#include <QElapsedTimer>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <algorithm>

namespace corvela {

namespace {

// Joins the items in their given order. Encoding each key and value separately keeps a "&" or "="
// inside a value from splitting it: the value "a b&c" becomes "a%20b%26c".
QString encodedQuery(const QList<QueryItem> &items)
{
    QString out;
    for (const auto &[key, value] : items) {
        if (!out.isEmpty())
            out += QLatin1Char('&');
        out += QString::fromLatin1(QUrl::toPercentEncoding(key)) + QLatin1Char('=') +
               QString::fromLatin1(QUrl::toPercentEncoding(value));
    }
    return out;
}

int defaultPort(const QString &scheme)
{
    return scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 ? 443 : 80;
}

bool isAbsolute(const QString &path)
{
    return path.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           path.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

// Ports are compared after filling in the scheme's default, so an https URL without a port matches
// the same host with ":443". A change from http to https on one host counts as another origin.
bool sameOrigin(const QUrl &a, const QUrl &b)
{
    return a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0 &&
           a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(defaultPort(a.scheme())) == b.port(defaultPort(b.scheme()));
}

// The errors the network layer derives from a 4xx or 5xx status.
bool isStatusError(QNetworkReply::NetworkError error)
{
    // ContentReSendError lies inside the numeric range but means the upload data could not be sent
    // again, not that the server answered with a status, so it is cut out.
    return (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError &&
            error != QNetworkReply::ContentReSendError) ||
           error == QNetworkReply::ProtocolInvalidOperationError ||
           error == QNetworkReply::ProxyAuthenticationRequiredError ||
           (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
}

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The first match wins, whatever its letter case. An absent header and an empty one both give an
// empty array.
QByteArray headerOf(const QList<HttpHeader> &headers, const QByteArray &name)
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return {};
}

// Fewer bytes than the answer announced: the network layer may take a connection closed early
// for the end of any body. The length counts the bytes as sent, compressed or not.
std::optional<qint64> shortOfLength(const QList<HttpHeader> &headers, const QByteArray &body)
{
    // A missing or unreadable length leaves ok false and nothing is reported. With 100 announced
    // and 60 received the result is 100.
    bool ok = false;
    const qint64 announced = headerOf(headers, "Content-Length").trimmed().toLongLong(&ok);
    return ok && body.size() < announced ? std::optional(announced) : std::nullopt;
}

// Whether an HTTP/1 body ended at its announced length rather than where the connection closed
// or a chunk-size line said (shortOfLength has refused a body short of its length).
bool endsAtItsLength(const QList<HttpHeader> &headers)
{
    // Chunked framing takes precedence over any Content-Length, so the length proves nothing here.
    if (headerOf(headers, "Transfer-Encoding").toLower().contains("chunked"))
        return false;
    bool ok = false;
    headerOf(headers, "Content-Length").trimmed().toLongLong(&ok);
    return ok;
}

} // namespace

HttpClientOptions HttpClientOptions::fromSettings(const Settings &settings)
{
    HttpClientOptions options;
    options.deadlineMarginMs = settings.httpDeadlineMarginMs;
    options.serviceKeys = {settings.placesKey, settings.geocodingKey};
    return options;
}

HttpClient::HttpClient(std::shared_ptr<AppConfig> config, Options options)
    : m_config(std::move(config))
    , m_options(options)
    , m_network(std::make_unique<QNetworkAccessManager>())
    , m_credentials(m_config)
{
    // Redirects are followed per request (see perform); TLS verification stays on.
    m_network->setAutoDeleteReplies(false);
    // The log asks for the secrets each time through this callback, so a refreshed token is
    // covered as soon as it is stored. The weak pointer keeps the log from extending the
    // configuration's life.
    m_log.setCredentials([config = std::weak_ptr<const AppConfig>(m_config), keys = m_options.serviceKeys] {
        QStringList held = keys;
        if (const auto current = config.lock()) {
            held.append(current->token);
            if (current->refreshToken)
                held.append(*current->refreshToken);
        }
        return held;
    });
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
        // Avoids a doubled slash at the joint: "base/" and "/v1" give "base/v1". No slash is added
        // when both sides lack one.
        while (base.endsWith(QLatin1Char('/')) && request.path.startsWith(QLatin1Char('/')))
            base.chop(1);
        text = base + request.path;
    }
    QUrl url(text, QUrl::TolerantMode);
    if (!request.query.isEmpty()) {
        const QString existing = url.query(QUrl::FullyEncoded);
        const QString added = encodedQuery(request.query);
        // A query already in the path is kept in front of the added items. StrictMode is used
        // because the added text is already percent-encoded.
        url.setQuery(existing.isEmpty() ? added : existing + QLatin1Char('&') + added, QUrl::StrictMode);
    }
    return url;
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request)
{
    // exchange gets a copy and stamps that one. The request kept here stays unstamped, ready for a
    // retry with a newer token.
    auto exchanging = exchange(request);
    Outcome first = co_await exchanging;
    if (first.response)
        co_return std::move(*first.response);
    // Gives back nothing when there was no repair, and the first error is then thrown below. If
    // the retry itself failed, its error leaves send from here instead.
    auto repairing = m_credentials.onError(std::move(request), *first.error, *this);
    if (auto repaired = co_await repairing)
        co_return std::move(*repaired);
    throw *first.error;
}

void HttpClient::shutDown()
{
    // Set before aborting: a caller resumed by an abort may try to send again, and exchange must
    // already refuse it.
    m_shutDown = true;
    // Each aborted exchange finishes now, with a connection failure, while its callers exist.
    for (QNetworkReply *reply : m_network->findChildren<QNetworkReply *>())
        reply->abort();
}

QCoro::Task<HttpClient::Outcome> HttpClient::exchange(HttpRequest request)
{
    if (m_shutDown)
        co_return Outcome{std::nullopt,
                          HttpClientError(HttpClientError::Kind::Connection, QStringLiteral("the module was closed"))};
    m_credentials.onRequest(request);
    // Applies only when there is a body and the caller chose no type.
    if (request.body && request.header("Content-Type").isEmpty())
        request.setHeader("Content-Type", defaultContentType);
    const QUrl url = resolve(request);
    m_log.onRequest(request, url);
    auto performing = perform(request, url);
    Outcome outcome = co_await performing;
    if (outcome.error)
        m_log.onError(request, url, *outcome.error);
    else
        m_log.onResponse(*outcome.response);
    co_return outcome;
}

// Performs one hop without judging the status. The request and the URL are held by reference
// across the suspension, so the caller must keep both alive until the task ends; perform does so
// with its locals hop and at.
QCoro::Task<HttpClient::Transfer> HttpClient::transfer(const HttpRequest &request, const QUrl &url, int deadlineMs)
{
    QNetworkRequest wire(url);
    // Redirects are followed by perform, which keeps them within the request's origin.
    wire.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto &[name, value] : request.headers)
        wire.setRawHeader(name, value);
    // Offered here, the network layer hands over the bytes as sent and we inflate them: its own
    // decoding takes a compressed stream that never ended for a whole body.
    wire.setRawHeader("Accept-Encoding", "gzip, deflate");

    QNetworkReply *reply = request.body ? m_network->sendCustomRequest(wire, request.method, *request.body)
                                        : m_network->sendCustomRequest(wire, request.method);
    // Automatic deletion is switched off in the constructor, so this owner releases the reply on
    // every way out. Deletion is deferred because the coroutine may be resumed from inside one of
    // the reply's own signals.
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owner(reply, [](QNetworkReply *r) {
        r->disconnect();
        r->deleteLater();
    });

    // The watchers live in this frame; connections made with `context` end with it.
    QObject context;
    // The connect timer runs until the first sign that the request went out or an answer began.
    // The receive timer then restarts with each piece of progress, so it measures silence, not
    // total duration. The deadline never restarts and therefore also ends a body that trickles in
    // slowly.
    QTimer connectTimer;
    QTimer receiveTimer;
    QTimer deadline;
    connectTimer.setSingleShot(true);
    receiveTimer.setSingleShot(true);
    deadline.setSingleShot(true);
    Transfer out;
    const qint64 limit = m_options.maxBodyBytes;

    // Only the first reason is kept. It is recorded before abort, because aborting finishes the
    // reply at once and the code after the wait looks at it to tell our own stop from a network
    // error.
    const auto stop = [&](HttpClientError::Kind kind, const QString &what) {
        if (!out.stopped) {
            out.stopped.emplace(kind, what);
            reply->abort();
        }
    };
    const auto answering = [&] {
        connectTimer.stop();
        receiveTimer.start(m_options.receiveTimeoutMs);
    };
    QObject::connect(&connectTimer, &QTimer::timeout, &context,
                     [&] { stop(HttpClientError::Kind::ConnectTimeout, QStringLiteral("Connect time-out")); });
    QObject::connect(&receiveTimer, &QTimer::timeout, &context,
                     [&] { stop(HttpClientError::Kind::ReceiveTimeout, QStringLiteral("Receive time-out")); });
    QObject::connect(&deadline, &QTimer::timeout, &context,
                     [&] { stop(HttpClientError::Kind::ReceiveTimeout, QStringLiteral("Exchange time-out")); });
    QObject::connect(reply, &QNetworkReply::requestSent, &context, answering);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &context, [&] {
        answering();
        // Refuses an oversized body before it is downloaded, if the length is announced. Without
        // an announcement the value is 0 and the count of received bytes below enforces the limit.
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > limit)
            stop(HttpClientError::Kind::ResponseTooLarge, QStringLiteral("Response body too large"));
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &context, [&] {
        answering();
        out.body += reply->readAll();
        if (out.body.size() > limit)
            stop(HttpClientError::Kind::ResponseTooLarge, QStringLiteral("Response body too large"));
    });
    connectTimer.start(m_options.connectTimeoutMs);
    // Once earlier hops have used up the time, the remainder can be negative; it is clamped to 0
    // so that the timer fires at the next turn of the event loop.
    deadline.start(std::max(deadlineMs, 0));

    if (!reply->isFinished())
        co_await reply;
    if (out.stopped)
        co_return out;
    // Collects bytes that arrived after the last readyRead was handled.
    if (reply->isOpen())
        out.body += reply->readAll();
    // Becomes 0 when no status line arrived, which perform treats as a transport failure.
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    out.error = reply->error();
    out.http2 = reply->attribute(QNetworkRequest::Http2WasUsedAttribute).toBool();
    for (const auto &pair : reply->rawHeaderPairs())
        out.headers.append({pair.first, pair.second});
    co_return out;
}

// Loops over redirects until a final answer or a failure. Errors come back in the outcome and are
// not thrown, so exchange can log them.
QCoro::Task<HttpClient::Outcome> HttpClient::perform(const HttpRequest &request, const QUrl &url)
{
    // Messages name the original request with its URL masked, even if a later hop failed.
    const QString where = QString::fromLatin1(request.method) + QLatin1Char(' ') + TrafficLog::maskUrl(url);
    Outcome outcome;
    const auto fail = [&](HttpClientError::Kind kind, const QString &what) {
        outcome.error.emplace(kind, what + QLatin1String(": ") + where);
        return outcome;
    };
    QElapsedTimer clock;
    clock.start();
    // One time budget covers all hops. If the three parts add up to 35000 ms and the first hop
    // took 12000, the second gets 23000.
    const int total = m_options.connectTimeoutMs + m_options.receiveTimeoutMs + m_options.deadlineMarginMs;
    // A redirect may change method, body and headers, so a copy is altered and the original stays
    // valid for logging.
    HttpRequest hop = request;
    QUrl at = url;
    for (int redirects = 0;; ++redirects) {
        QCoro::Task<Transfer> pending = transfer(hop, at, total - int(clock.elapsed()));
        const Transfer answer = co_await pending;
        if (answer.stopped)
            co_return fail(answer.stopped->first, answer.stopped->second);

        // An answer counts only when it arrived whole: a status followed by a failure (a
        // connection lost mid-body, an undecodable body) is a failure. The network layer reports
        // the error a 4xx or 5xx status implies only when nothing else went wrong first.
        if (answer.status <= 0 ||
            (answer.error != QNetworkReply::NoError && !(answer.status >= 400 && isStatusError(answer.error)))) {
            // Status 404 with its matching content error does not come here, while status 200 with
            // a lost connection does. The name is null for a value outside the enum, hence the
            // fallback text.
            const char *name = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(answer.error);
            co_return fail(HttpClientError::transportKind(answer.error),
                           QString::fromLatin1(name ? name : "NetworkError"));
        }
        if (const auto announced = shortOfLength(answer.headers, answer.body))
            co_return fail(HttpClientError::Kind::Connection,
                           QStringLiteral("Body cut short (%1 of %2 bytes)").arg(answer.body.size()).arg(*announced));

        const QByteArray location = headerOf(answer.headers, "Location");
        // A redirect status without a Location is treated as a final answer and ends as
        // BadResponse below.
        if (isRedirect(answer.status) && !location.isEmpty()) {
            // The counter holds the redirects already followed. With a limit of 5, five are
            // followed and a sixth redirect answer fails.
            if (redirects == m_options.maxRedirects)
                co_return fail(HttpClientError::Kind::TooManyRedirects, QStringLiteral("Too many redirects"));
            // Location may be relative, so it is resolved against the current hop. The origin is
            // compared with the first URL, not with the previous hop.
            const QUrl target = at.resolved(QUrl::fromEncoded(location));
            // The credentials travel with every hop: they go nowhere but where they were meant for.
            if (!sameOrigin(url, target))
                co_return fail(
                    HttpClientError::Kind::CrossOriginRedirect,
                    QStringLiteral("Redirect to another origin refused (%1)").arg(TrafficLog::maskUrl(target)));
            // A 303 turns every method but HEAD into GET, and 301 or 302 do so for POST alone. 307
            // and 308 repeat method and body unchanged, as does a 302 answering a PUT. The content
            // type goes along with the dropped body.
            if (answer.status == 303 || ((answer.status == 301 || answer.status == 302) && hop.method == "POST")) {
                hop.method = hop.method == "HEAD" ? hop.method : QByteArray("GET");
                hop.body.reset();
                hop.headers.removeIf(
                    [](const HttpHeader &h) { return h.first.compare("Content-Type", Qt::CaseInsensitive) == 0; });
            }
            at = target;
            continue;
        }

        const QByteArray coding = headerOf(answer.headers, "Content-Encoding");
        // The limit applies a second time here, to the inflated size: a small compressed body can
        // expand far beyond the bytes that transfer counted.
        const DecodedBody decoded = decodeBody(coding, answer.body, m_options.maxBodyBytes);
        if (decoded.failure == BodyDecodeFailure::TooLarge)
            co_return fail(HttpClientError::Kind::ResponseTooLarge, QStringLiteral("Response body too large"));
        if (decoded.failure)
            co_return fail(HttpClientError::Kind::Connection, QStringLiteral("Compressed body broken or cut short"));

        // endConfirmed records whether something besides the closing connection proved the body
        // complete: HTTP/2 framing, a matching length or a finished compressed stream. An
        // uncompressed chunked HTTP/1 answer leaves it false, yet is still delivered.
        HttpResponse response;
        response.status = answer.status;
        response.url = at.toString(QUrl::FullyEncoded);
        response.headers = answer.headers;
        response.body = decoded.body;
        // A compressed stream must have reached its end mark to decode.
        response.endConfirmed =
            answer.http2 || endsAtItsLength(answer.headers) || (isCompressedEncoding(coding) && !answer.body.isEmpty());
        // Other statuses become an error that carries the whole response, so the interceptor can
        // recognise a 401 and callers can still read the server's answer.
        if (answer.status >= 200 && answer.status <= 299)
            outcome.response = std::move(response);
        else
            outcome.error.emplace(HttpClientError::Kind::BadResponse,
                                  QStringLiteral("HTTP %1: %2").arg(answer.status).arg(where), std::move(response));
        co_return outcome;
    }
}

} // namespace corvela
