#include "data/datasources/remote/traffic_log.h"

#include "core/logger.h"

#include "core/json/json_reader.h"
#include "data/datasources/remote/http_client_error.h"

#include <QUrlQuery>

#include <algorithm>
#include <optional>
#include <string_view>

namespace corvela {

namespace {

bool isSecretKey(std::string_view key)
{
    return key == "token" || key == "refresh_token" || key == "access_token" || key == "refreshToken" ||
           key == "accessToken";
}

// A held credential shorter than this is masked only where its key names it: masking every
// occurrence of two letters would leave nothing of the trace to read, and protect nothing.
constexpr qsizetype shortestMaskedValue = 4;

// A card number keeps its last four characters, enough to tell cards apart; anything shorter or
// not a text is masked whole.
bool isCardNumberKey(std::string_view key)
{
    return key == "card_number";
}

QString lastFour(const QString &number)
{
    return number.size() > 4 ? TrafficLog::mask + number.right(4) : TrafficLog::mask;
}

void maskJson(Json &value)
{
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (isSecretKey(it.key())) {
                if (!it.value().is_null())
                    it.value() = TrafficLog::mask.toStdString();
            } else if (isCardNumberKey(it.key()))
                it.value() = (it.value().is_string() ? lastFour(QString::fromStdString(it.value().get<std::string>()))
                                                     : TrafficLog::mask)
                                 .toStdString();
            else
                maskJson(it.value());
        }
    } else if (value.is_array()) {
        for (auto &element : value)
            maskJson(element);
    }
}

// Just past the string literal whose opening quote is at `open`, or the end of an unclosed one.
qsizetype stringEnd(const QByteArray &text, qsizetype open)
{
    for (qsizetype i = open + 1; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i + 1;
    }
    return text.size();
}

qsizetype skipSpace(const QByteArray &text, qsizetype i)
{
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r'))
        ++i;
    return i;
}

enum class Secret { None, Whole, CardNumber };

// Which secret the string literal [open, end) names once its escapes are resolved.
Secret namesSecret(const QByteArray &text, qsizetype open, qsizetype end)
{
    static constexpr std::size_t longest = sizeof("refresh_token") - 1;
    std::string key;
    for (qsizetype i = open + 1; i < end - 1 && key.size() <= longest; ++i) {
        if (text[i] != '\\') {
            key += text[i];
            continue;
        }
        if (++i >= end - 1)
            return Secret::None;
        if (text[i] == 'u') {
            bool ok = false;
            const uint code = text.mid(i + 1, 4).toUInt(&ok, 16);
            if (!ok || code >= 0x80) // every secret key is ASCII
                return Secret::None;
            key += char(code);
            i += 4;
        } else {
            key += text[i]; // \" \\ \/ stand for themselves; \n and the like are in no secret key
        }
    }
    if (isSecretKey(key))
        return Secret::Whole;
    return isCardNumberKey(key) ? Secret::CardNumber : Secret::None;
}

// Just past the value that starts at `i`: a string, a nested list or object, or a bare word.
qsizetype valueEnd(const QByteArray &text, qsizetype i)
{
    if (i >= text.size())
        return i;
    if (text[i] == '"')
        return stringEnd(text, i);
    if (text[i] == '{' || text[i] == '[') {
        int depth = 0;
        while (i < text.size()) {
            const char c = text[i];
            if (c == '"') {
                i = stringEnd(text, i);
                continue;
            }
            if (c == '{' || c == '[')
                ++depth;
            else if ((c == '}' || c == ']') && --depth == 0)
                return i + 1;
            ++i;
        }
        return i;
    }
    while (i < text.size() && std::string_view(",}] \t\n\r").find(text[i]) == std::string_view::npos)
        ++i;
    return i;
}

// The masked form of a card number value [start, stop) that may be cut short or no text at all.
QString cardNumberText(const QByteArray &text, qsizetype start, qsizetype stop)
{
    const bool closedText = stop - start >= 2 && text[start] == '"' && text[stop - 1] == '"';
    if (!closedText)
        return TrafficLog::mask;
    const QByteArray inner = text.mid(start + 1, stop - start - 2);
    // Escapes and non-ASCII bytes cannot be cut safely: such a value is masked whole.
    const bool plain =
        std::all_of(inner.begin(), inner.end(), [](char c) { return c >= 0x20 && c < 0x7f && c != '\\'; });
    return plain ? lastFour(QString::fromLatin1(inner)) : TrafficLog::mask;
}

// The text with the value of every secret member masked, or nothing when it has none. Works on
// text that is not valid JSON too, scanning it once, whatever the length of the values.
std::optional<QByteArray> maskMembers(const QByteArray &text)
{
    QByteArray out;
    qsizetype copied = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        if (text[i] != '"') {
            ++i;
            continue;
        }
        const qsizetype end = stringEnd(text, i);
        const qsizetype colon = skipSpace(text, end);
        const Secret secret = colon < text.size() && text[colon] == ':' ? namesSecret(text, i, end) : Secret::None;
        if (secret != Secret::None) {
            const qsizetype start = skipSpace(text, colon + 1);
            const qsizetype stop = valueEnd(text, start);
            if (secret == Secret::Whole && QByteArrayView(text).sliced(start, stop - start) == "null") {
                i = stop; // nothing to hide: null stays null
                continue;
            }
            out += QByteArrayView(text).sliced(copied, start - copied);
            out += '"' +
                   (secret == Secret::CardNumber ? cardNumberText(text, start, stop) : TrafficLog::mask).toUtf8() + '"';
            copied = i = stop;
        } else {
            i = end;
        }
    }
    if (copied == 0)
        return std::nullopt;
    out += QByteArrayView(text).sliced(copied);
    return out;
}

} // namespace

TrafficLog::Sink TrafficLog::consoleSink()
{
    return [](const QString &text) { qCDebug(trafficLog).noquote() << text; };
}

QString TrafficLog::maskUrl(const QUrl &url)
{
    const QString query = url.query(QUrl::FullyEncoded);
    if (!url.hasQuery() || !(query.contains(QLatin1String("token")) || query.contains(QLatin1String("api_key"))))
        return url.toString(QUrl::FullyEncoded);
    // Rebuilt item by item so the rest of the query stays exactly as sent.
    QStringList items = url.query(QUrl::FullyEncoded).split(QLatin1Char('&'));
    for (QString &item : items) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        const QString key = QUrl::fromPercentEncoding(item.left(eq < 0 ? item.size() : eq).toUtf8());
        if (key == QLatin1String("token") || key == QLatin1String("refresh_token") || key == QLatin1String("api_key"))
            item = item.left(eq < 0 ? item.size() : eq) + QLatin1Char('=') + mask;
    }
    QUrl masked = url;
    masked.setQuery(items.join(QLatin1Char('&')), QUrl::TolerantMode);
    return masked.toString(QUrl::FullyEncoded);
}

QString TrafficLog::maskBody(const QByteArray &body)
{
    // One pass finds the secret members, escaped keys included; a body without any is logged as
    // received (the many "sessiontoken" answers among them).
    const std::optional<QByteArray> members = maskMembers(body);
    if (!members)
        return QString::fromUtf8(body);
    try {
        Json json = parseJson(body);
        maskJson(json);
        return QString::fromStdString(json.dump());
    } catch (const JsonReadError &) {
        return QString::fromUtf8(*members);
    }
}

QString TrafficLog::headerLines(const QList<HttpHeader> &headers)
{
    QString out;
    for (const auto &[name, value] : headers) {
        const bool secret = name.compare("Authorization", Qt::CaseInsensitive) == 0 ||
                            name.compare("Api-Key", Qt::CaseInsensitive) == 0;
        out += QLatin1Char(' ') + QString::fromLatin1(name) + QLatin1String(": ") +
               (secret ? mask : QString::fromLatin1(value)) + QLatin1Char('\n');
    }
    return out;
}

void TrafficLog::write(QString text) const
{
    if (!m_sink)
        return;
    if (m_held) {
        for (const QString &credential : m_held()) {
            if (credential.size() >= shortestMaskedValue && !m_seen.contains(credential))
                m_seen.append(credential);
        }
        // Longest first, so that a credential holding another is masked whole.
        std::sort(m_seen.begin(), m_seen.end(), [](const QString &a, const QString &b) { return a.size() > b.size(); });
    }
    for (const QString &credential : std::as_const(m_seen)) {
        const QString escaped = QString::fromStdString(Json(credential.toStdString()).dump()).mid(1).chopped(1);
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(credential));
        for (const QString &form : {credential, escaped, encoded})
            text.replace(form, mask);
    }
    m_sink(text);
}

void TrafficLog::onRequest(const HttpRequest &request, const QUrl &url) const
{
    if (!m_sink)
        return;
    write(QLatin1String("*** Request ***\n") + QString::fromLatin1(request.method) + QLatin1Char(' ') + maskUrl(url) +
          QLatin1String("\nheaders:\n") + headerLines(request.headers) + QLatin1String("body: ") +
          (request.body ? maskBody(*request.body) : QString()));
}

void TrafficLog::onResponse(const HttpResponse &response) const
{
    if (!m_sink)
        return;
    write(QLatin1String("*** Response ***\n") + maskUrl(QUrl(response.url)) + QLatin1String("\nstatus: ") +
          QString::number(response.status) + QLatin1String("\nheaders:\n") + headerLines(response.headers) +
          QLatin1String("body: ") + maskBody(response.body));
}

void TrafficLog::onError(const HttpRequest &request, const QUrl &url, const HttpClientError &error) const
{
    if (!m_sink)
        return;
    write(QLatin1String("*** Failure ***\n") + QString::fromLatin1(request.method) + QLatin1Char(' ') + maskUrl(url) +
          QLatin1Char('\n') + error.message());
    if (error.response())
        onResponse(*error.response());
}

} // namespace corvela
