#include "data/datasources/remote/traffic_log.h"

#include "core/json/json_reader.h"
#include "data/datasources/remote/http_client_error.h"

#include <QRegularExpression>
#include <QUrlQuery>

#include <cstdio>

namespace corvela {

namespace {

bool isSecretKey(const std::string &key)
{
    return key == "token" || key == "refresh_token";
}

void maskJson(Json &value)
{
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (isSecretKey(it.key()))
                it.value() = TrafficLog::mask.toStdString();
            else
                maskJson(it.value());
        }
    } else if (value.is_array()) {
        for (auto &element : value)
            maskJson(element);
    }
}

} // namespace

TrafficLog::Sink TrafficLog::consoleSink()
{
    return [](const QString &text) {
        const QByteArray utf8 = text.toUtf8();
        std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stderr);
        std::fputc('\n', stderr);
    };
}

QString TrafficLog::maskUrl(const QUrl &url)
{
    if (!url.hasQuery() || !url.query(QUrl::FullyEncoded).contains(QLatin1String("token")))
        return url.toString(QUrl::FullyEncoded);
    // Rebuilt item by item so the rest of the query stays exactly as sent.
    QStringList items = url.query(QUrl::FullyEncoded).split(QLatin1Char('&'));
    for (QString &item : items) {
        const qsizetype eq = item.indexOf(QLatin1Char('='));
        const QString key = QUrl::fromPercentEncoding(item.left(eq < 0 ? item.size() : eq).toUtf8());
        if (key == QLatin1String("token") || key == QLatin1String("refresh_token"))
            item = item.left(eq < 0 ? item.size() : eq) + QLatin1Char('=') + mask;
    }
    QUrl masked = url;
    masked.setQuery(items.join(QLatin1Char('&')), QUrl::TolerantMode);
    return masked.toString(QUrl::FullyEncoded);
}

QString TrafficLog::maskBody(const QByteArray &body)
{
    // Only the quoted members are secrets: the many "sessiontoken" answers are logged as received.
    if (!body.contains("\"token\"") && !body.contains("\"refresh_token\""))
        return QString::fromUtf8(body);
    try {
        Json json = parseJson(body);
        maskJson(json);
        return QString::fromStdString(json.dump());
    } catch (const JsonReadError &) {
        // Not JSON: mask anything that looks like a token member.
        static const QRegularExpression member(
            QStringLiteral("(\"(?:refresh_)?token\"\\s*:\\s*)(\"(?:[^\"\\\\]|\\\\.)*\"?|[^,}\\]\\s]*)"));
        QString text = QString::fromUtf8(body);
        text.replace(member, QStringLiteral("\\1\"") + mask + QLatin1Char('"'));
        return text;
    }
}

QString TrafficLog::headerLines(const QList<HttpHeader> &headers)
{
    QString out;
    for (const auto &[name, value] : headers) {
        const bool secret = name.compare("Authorization", Qt::CaseInsensitive) == 0;
        out += QLatin1Char(' ') + QString::fromLatin1(name) + QLatin1String(": ")
             + (secret ? mask : QString::fromLatin1(value)) + QLatin1Char('\n');
    }
    return out;
}

void TrafficLog::write(const QString &text) const
{
    if (m_sink)
        m_sink(text);
}

void TrafficLog::onRequest(const HttpRequest &request, const QUrl &url) const
{
    if (!m_sink)
        return;
    write(QLatin1String("*** Request ***\n") + QString::fromLatin1(request.method) + QLatin1Char(' ') + maskUrl(url)
          + QLatin1String("\nheaders:\n") + headerLines(request.headers)
          + QLatin1String("body: ") + (request.body ? maskBody(*request.body) : QString()));
}

void TrafficLog::onResponse(const HttpResponse &response) const
{
    if (!m_sink)
        return;
    write(QLatin1String("*** Response ***\n") + maskUrl(QUrl(response.url)) + QLatin1String("\nstatus: ")
          + QString::number(response.status) + QLatin1String("\nheaders:\n") + headerLines(response.headers)
          + QLatin1String("body: ") + maskBody(response.body));
}

void TrafficLog::onError(const HttpRequest &request, const QUrl &url, const HttpClientError &error) const
{
    if (!m_sink)
        return;
    write(QLatin1String("*** Failure ***\n") + QString::fromLatin1(request.method) + QLatin1Char(' ') + maskUrl(url)
          + QLatin1Char('\n') + error.message());
    if (error.response())
        onResponse(*error.response());
}

} // namespace corvela
