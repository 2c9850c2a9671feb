/*
 * Turns HTTP requests into back-end calls and writes the replies. A request whose first segment is
 * "__sandbox" steers the server itself; any other is recorded, then run past the injected rules,
 * and reaches the pictures or the back end only if no rule answers in their place. All replies
 * leave through one function, which can hold them back for a while. The back end, the rules and
 * the recorded requests are the shared state, and a reset renews all three while the server goes
 * on listening on its port.
 */
#include "sandbox_server.h"

#include "static_pictures.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

namespace corvela::sandbox {

namespace {

QStringList segmentsOf(const QUrl &url)
{
    QStringList out;
    // Split while still encoded, then decode each part, so an escaped slash stays inside its
    // segment: "/a%2Fb/c" gives "a/b" and "c".
    for (const QString &raw : url.path(QUrl::FullyEncoded).split(QLatin1Char('/'), Qt::SkipEmptyParts))
        out.append(QUrl::fromPercentEncoding(raw.toUtf8()));
    return out;
}

QList<std::pair<QString, QString>> queryOf(const QUrl &url)
{
    QList<std::pair<QString, QString>> out;
    const QString query = url.query(QUrl::FullyEncoded);
    // Splitting an empty text yields one empty item, which would show up as a parameter without a
    // name.
    if (query.isEmpty())
        return out;
    for (const QString &item : query.split(QLatin1Char('&'))) {
        // Only the first "=" separates, so "k=a=b" gives the value "a=b"; an item without one,
        // such as "k", gets an empty value.
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        const auto decode = [](const QString &t) {
            // The plus signs become spaces before the percent decoding, so that an escaped plus
            // survives: "a+b%2Bc" reads "a b+c".
            return QUrl::fromPercentEncoding(QString(t).replace(QLatin1Char('+'), QLatin1Char(' ')).toUtf8());
        };
        out.append({decode(eq < 0 ? item : item.left(eq)), eq < 0 ? QString() : decode(item.mid(eq + 1))});
    }
    return out;
}

QByteArray methodName(QHttpServerRequest::Method m)
{
    switch (m) {
    case QHttpServerRequest::Method::Get:
        return "GET";
    case QHttpServerRequest::Method::Post:
        return "POST";
    case QHttpServerRequest::Method::Put:
        return "PUT";
    case QHttpServerRequest::Method::Delete:
        return "DELETE";
    case QHttpServerRequest::Method::Patch:
        return "PATCH";
    case QHttpServerRequest::Method::Head:
        return "HEAD";
    case QHttpServerRequest::Method::Options:
        return "OPTIONS";
    default:
        return "OTHER";
    }
}

// A JSON text of `bytes` bytes (at least 2): a string of x.
QByteArray largeText(qint64 bytes)
{
    // The quotes overwrite the first and last x, so the length is exact: 5 gives "xxx" within its
    // quotes. Below 2 the two quotes would fall on the same character.
    QByteArray text(qMax<qsizetype>(bytes, 2), 'x');
    text.front() = '"';
    text.back() = '"';
    return text;
}

Json recordJson(const RecordedRequest &r)
{
    // An object holds one value per name, so a header sent twice under the same spelling shows
    // only its last value.
    Json headers = Json::object();
    for (const auto &[k, v] : r.headers)
        headers[k.toStdString()] = v.toStdString();
    return {{"method", r.method.toStdString()},
            {"url", r.url.toStdString()},
            {"headers", headers},
            {"body", r.body.toStdString()}};
}

} // namespace

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    for (const auto &[k, v] : headers) {
        if (k.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    }
    return {};
}

QString RecordedRequest::path() const
{
    return QUrl(url).path(QUrl::FullyEncoded);
}

QList<std::pair<QString, QString>> RecordedRequest::query() const
{
    // Decodes with the same function as the live routing, so a recorded query reads just as the
    // back end saw it.
    return queryOf(QUrl(url));
}

SandboxServer::SandboxServer(const QString &fixtureDir, QObject *parent)
    : QAbstractHttpServer(parent)
    , m_fixtureDir(fixtureDir)
    , m_backend(std::make_unique<SandboxBackend>(fixtureDir))
{}

SandboxServer::~SandboxServer() = default;

quint16 SandboxServer::start(quint16 port)
{
    // Listens on the loopback address only. Port 0 lets the system choose a free one, and the
    // result is 0 when listening fails. The base URL is built from this value, so start must come
    // before anything that hands out URLs.
    m_port = listen(QHostAddress::LocalHost, port);
    return m_port;
}

QString SandboxServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

QByteArray SandboxServer::settingsJson() const
{
    const std::string base = baseUrl().toStdString();
    // Each host gets its own mount prefix on the one port, which lets recorded requests show the
    // environment the client chose; route later strips the prefix again.
    const Json settings = {
        {"production_api_host", base + "/ride"},
        {"uat_api_host", base + "/ride-uat"},
        {"staging_api_host", base + "/ride-stg"},
        {"gateway_host", base + "/gw"},
        {"staging_operations_gateway_host", base + "/ops"},
        {"uat_estimator_host", base + "/eta-uat"},
        {"staging_estimator_host", base + "/eta-stg"},
        {"places_key", m_backend->placesKey().toStdString()},
        {"geocoding_key", m_backend->geocodingKey().toStdString()},
        {"default_driver_avatar", base + "/" + kPictureMount + "/ride/default_driver_avatar.png"},
    };
    return QByteArray::fromStdString(settings.dump(2));
}

void SandboxServer::inject(const InjectRule &rule)
{
    m_rules.append(rule);
}

QList<RecordedRequest> SandboxServer::requestsTo(const QString &pathSuffix) const
{
    QList<RecordedRequest> out;
    for (const RecordedRequest &r : m_requests) {
        // Both spellings are tried, so a request for "/a%20b" is found by the suffix "a b" as well
        // as "a%20b".
        if (QUrl::fromPercentEncoding(r.path().toUtf8()).endsWith(pathSuffix) || r.path().endsWith(pathSuffix))
            out.append(r);
    }
    return out;
}

void SandboxServer::reset()
{
    // The new back end is complete before the old one is replaced: if a fixture fails to load, the
    // exception leaves the back end, rules and recorded requests as they were.
    m_backend = std::make_unique<SandboxBackend>(m_fixtureDir);
    m_rules.clear();
    m_requests.clear();
}

void SandboxServer::missingHandler(const QHttpServerRequest &, QTcpSocket *)
{
    // Every request is answered in handleRequest.
}

bool SandboxServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const QStringList segments = segmentsOf(request.url());
    QHttpServerResponder responder = makeResponder(request, socket);
    // Controls are handled before recording and rules, so they do not appear among the recorded
    // requests and do not use up a rule.
    if (!segments.isEmpty() && segments.first() == QLatin1String("__sandbox")) {
        SandboxReply reply;
        try {
            reply = control(request, segments).value_or(SandboxReply::error(404, QStringLiteral("Unknown control")));
        } catch (const std::exception &e) { // a control body of the wrong shape
            reply = SandboxReply::error(400, QStringLiteral("Bad control request: ") + QString::fromUtf8(e.what()));
        }
        respond(std::move(responder), reply, 0);
        return true;
    }
    // Recorded before any rule is applied, so requests answered by a rule or with an error are
    // listed too.
    m_requests.append(
        {methodName(request.method()), request.url().toString(QUrl::FullyEncoded), request.headers(), request.body()});

    const QString rawPath = request.url().path(QUrl::FullyEncoded);
    const QByteArray method = methodName(request.method());
    // A rule that only delays passes the request on, late, to the next matching rule or to the
    // normal answer; any other rule answers it.
    int delayMs = 0;
    // The index advances in the body, because removing a used-up rule moves the next one into the
    // same position.
    for (qsizetype i = 0; i < m_rules.size();) {
        InjectRule &rule = m_rules[i];
        const bool pathMatches = rawPath == rule.path || rawPath.endsWith(rule.path) ||
                                 QUrl::fromPercentEncoding(rawPath.toUtf8()).endsWith(rule.path);
        if (!pathMatches || (!rule.method.isEmpty() && rule.method != method)) {
            ++i;
            continue;
        }
        // A copy, because removeAt below ends the life of the element that the reference names.
        const InjectRule applied = rule;
        // The count is the number of matching requests the rule still serves. With 2 it stays
        // after the first and goes at the second; 1 or less serves a single request.
        if (--rule.count <= 0)
            m_rules.removeAt(i);
        else
            ++i;
        // Delays add up along the list: a 200 ms rule and a 300 ms rule that only delay put the
        // normal answer off by 500 ms, and each uses up one of its counts.
        delayMs += applied.delayMs;
        const bool delayOnly =
            !applied.malformed && applied.bodyBytes <= 0 && !applied.body && !applied.status && !applied.contentType;
        if (delayOnly)
            continue;
        // The first kind that applies wins: malformed, then a generated large body, then a given
        // body or status. A status alone sends an empty body. A rule that sets just the content
        // type keeps the normal answer and relabels it.
        SandboxReply reply;
        if (applied.malformed)
            reply = SandboxReply{applied.status.value_or(200), QByteArray("{\"data\": [{\"_id\": \"x\", "), {}};
        else if (applied.bodyBytes > 0)
            reply = SandboxReply{applied.status.value_or(200), largeText(applied.bodyBytes), {}};
        else if (applied.body || applied.status)
            reply = SandboxReply{applied.status.value_or(200), applied.body.value_or(QByteArray()), {}};
        else
            reply = route(request, segments);
        if (applied.contentType) {
            // The old header is removed first so that the reply carries one content type. An empty
            // replacement makes respond send none at all.
            reply.headers.removeIf(
                [](const auto &h) { return h.first.compare("Content-Type", Qt::CaseInsensitive) == 0; });
            reply.headers.append({"Content-Type", *applied.contentType});
        }
        respond(std::move(responder), reply, delayMs);
        // Returning here leaves later matching rules untouched for the next request.
        return true;
    }
    // The route runs at once and only its reply waits, so a delayed request has already changed
    // the back end's state before the client hears of it.
    respond(std::move(responder), route(request, segments), delayMs);
    return true;
}

SandboxReply SandboxServer::route(const QHttpServerRequest &request, const QStringList &segments)
{
    if (!segments.isEmpty() && segments.first() == QLatin1String(kPictureMount)) {
        if (request.method() != QHttpServerRequest::Method::Get)
            return SandboxReply::error(405, QStringLiteral("Pictures are read with GET"));
        return staticPicture(segments.mid(1));
    }
    SandboxRequest r{methodName(request.method()), segments, queryOf(request.url()), request.headers(), request.body()};
    // Environments put services under mount prefixes ("/gw/stg/...", "/ride/..."): try the path
    // as it is, then without up to three leading segments.
    for (int strip = 0; strip <= 3 && strip < segments.size(); ++strip) {
        r.segments = segments.mid(strip);
        try {
            if (auto reply = m_backend->handle(r)) {
                reply->body = withLocalPictures(std::move(reply->body), baseUrl());
                return *reply;
            }
        } catch (const std::exception &e) {
            // An exception from a handler ends the search as a 500 instead of leaving the event
            // loop; shorter forms of the path are not tried.
            return SandboxReply::error(500, QStringLiteral("Sandbox failure: ") + QString::fromUtf8(e.what()));
        }
    }
    return SandboxReply::error(404, QStringLiteral("No such endpoint: ") + request.url().path());
}

std::optional<SandboxReply> SandboxServer::control(const QHttpServerRequest &request, const QStringList &segments)
{
    const QString what = segments.value(1);
    const auto method = request.method();
    // Parsing without exceptions turns an empty or broken body into a discarded value, so controls
    // that need no body still work. Those that do need one test its type first.
    const Json body = Json::parse(request.body().toStdString(), nullptr, false);
    if (what == QLatin1String("expire-tokens") && method == QHttpServerRequest::Method::Post)
        return SandboxReply::json({{"expired", m_backend->expireTokens()}});
    if (what == QLatin1String("tokens"))
        return SandboxReply::json({{"token", m_backend->currentToken().toStdString()},
                                   {"refresh_token", m_backend->currentRefreshToken().toStdString()},
                                   {"user_id", m_backend->userMobile().toStdString()}});
    if (what == QLatin1String("reset") && method == QHttpServerRequest::Method::Post) {
        reset();
        return SandboxReply::json({{"reset", true}});
    }
    if (what == QLatin1String("requests")) {
        if (method == QHttpServerRequest::Method::Delete) {
            m_requests.clear();
            return SandboxReply::json({{"cleared", true}});
        }
        Json list = Json::array();
        for (const RecordedRequest &r : m_requests)
            list.push_back(recordJson(r));
        return SandboxReply::json(list);
    }
    if (what == QLatin1String("inject") && method == QHttpServerRequest::Method::Post) {
        // The object test must come first, since value() throws on any other type.
        if (!body.is_object() || !body.value("path", Json()).is_string())
            return SandboxReply::error(400, QStringLiteral("inject needs a path"));
        InjectRule rule;
        rule.path = QString::fromStdString(body["path"].get<std::string>());
        rule.method = QByteArray::fromStdString(body.value("method", std::string()));
        // value() throws when the key holds the wrong type, such as a text for the count, and
        // handleRequest turns that into a 400. A status or content type of the wrong type is
        // ignored instead.
        rule.count = body.value("count", 1);
        if (body.contains("status") && body["status"].is_number_integer())
            rule.status = body["status"].get<int>();
        // The body is sent as JSON text, so a string keeps its quotes. The raw body sends the
        // string's bare characters and, being read later, wins when both are given.
        if (body.contains("body"))
            rule.body = QByteArray::fromStdString(body["body"].dump());
        if (body.contains("raw_body") && body["raw_body"].is_string())
            rule.body = QByteArray::fromStdString(body["raw_body"].get<std::string>());
        if (body.contains("content_type") && body["content_type"].is_string())
            rule.contentType = QByteArray::fromStdString(body["content_type"].get<std::string>());
        rule.malformed = body.value("malformed", false);
        rule.delayMs = body.value("delay_ms", 0);
        rule.bodyBytes = body.value("body_bytes", qint64(0));
        inject(rule);
        return SandboxReply::json({{"injected", true}});
    }
    // The path is "/__sandbox/orders/<id>/status". A missing or non-text status gets the same 404
    // as an unknown order, and the back end is then not called.
    if (what == QLatin1String("orders") && segments.size() == 4 && segments[3] == QLatin1String("status")) {
        const bool ok =
            body.is_object() && body.value("status", Json()).is_string() &&
            m_backend->setOrderStatus(segments[2], QString::fromStdString(body["status"].get<std::string>()));
        return ok ? SandboxReply::json({{"updated", true}})
                  : SandboxReply::error(404, QStringLiteral("Order not found"));
    }
    if (what == QLatin1String("redirect") && segments.size() == 3) {
        // Each hop lowers the number by one: "redirect/2" leads to 1, then 0, which answers with
        // JSON. Text that is not a number reads as 0 and ends the chain at once.
        const int left = segments[2].toInt();
        if (left <= 0)
            return SandboxReply::json({{"redirected", true}});
        SandboxReply reply{302, {}, {{"Location", QStringLiteral("/__sandbox/redirect/%1").arg(left - 1).toUtf8()}}};
        return reply;
    }
    if (what == QLatin1String("large")) {
        // A missing or unreadable size reads as 0, which largeText raises to an empty JSON string
        // of two bytes.
        const qsizetype bytes = QUrlQuery(request.url()).queryItemValue(QStringLiteral("bytes")).toLongLong();
        return SandboxReply{200, largeText(bytes), {}};
    }
    return std::nullopt;
}

void SandboxServer::respond(QHttpServerResponder &&responder, const SandboxReply &reply, int delayMs)
{
    // The responder can only be moved, while the callback must be copyable and may run after this
    // call has returned; shared ownership allows both. The reply is captured by value for the same
    // reason, as the caller's own is gone by then.
    auto held = std::make_shared<QHttpServerResponder>(std::move(responder));
    // Becomes null if the socket is deleted during the delay, so the callback can test it.
    const QPointer<QTcpSocket> socket = held->socket();
    const auto send = [held, socket, reply] {
        // A client that gave up (time-out) closed its socket: nothing to answer.
        if (!socket || socket->state() != QAbstractSocket::ConnectedState)
            return;
        held->writeStatusLine(QHttpServerResponder::StatusCode(reply.status));
        bool hasType = false;
        for (const auto &[k, v] : reply.headers) {
            if (!v.isEmpty()) // an empty value leaves the header out
                held->writeHeader(k, v);
            // Set even when the value is empty and the header was skipped, so that the JSON
            // default does not replace a type left out on purpose.
            hasType = hasType || k.compare("Content-Type", Qt::CaseInsensitive) == 0;
        }
        if (!hasType)
            held->writeHeader("Content-Type", "application/json");
        held->writeHeader("Content-Length", QByteArray::number(reply.body.size()));
        held->writeBody(reply.body);
    };
    if (delayMs > 0)
        QTimer::singleShot(delayMs, this, send);
    else
        send();
}

} // namespace corvela::sandbox
