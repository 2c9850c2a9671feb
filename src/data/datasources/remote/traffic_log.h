#pragma once
// The HTTP traffic trace: every request, answer and failure, written to the logging category
// "corvela.ride.traffic" (on in development builds; the host app switches it), with credentials
// masked: the "Authorization" and "Api-Key" header values, "token",
// "refresh_token", "access_token" (and their camel-case forms) in bodies, the "token",
// "refresh_token" and "api_key" query parameters of an address; card numbers ("card_number" in
// bodies) keep only their last four characters. Besides, every occurrence of a credential the
// module holds is masked wherever it stands (a token echoed in an HTML page, under another key):
// as it is, JSON-escaped and percent-encoded. A masked key whose value is null stays null.

#include "data/datasources/remote/http_request.h"

#include <QUrl>

#include <functional>

namespace corvela {

class HttpClientError;

class TrafficLog
{
public:
    using Sink = std::function<void(const QString &text)>;
    static inline const QString mask = QStringLiteral("***");

    // Writes to the logging category "corvela.ride.traffic".
    static Sink consoleSink();

    void setSink(Sink sink) { m_sink = std::move(sink); }
    // The credentials the module holds now (asked at each line written). Every one seen stays
    // masked for the log's life: a token replaced by a refresh is still a secret.
    void setCredentials(std::function<QStringList()> held) { m_held = std::move(held); }

    void onRequest(const HttpRequest &request, const QUrl &url) const;
    void onResponse(const HttpResponse &response) const;
    void onError(const HttpRequest &request, const QUrl &url, const HttpClientError &error) const;

    // Masking, shared with error messages that may carry an address.
    static QString maskUrl(const QUrl &url);
    static QString maskBody(const QByteArray &body);

private:
    static QString headerLines(const QList<HttpHeader> &headers);
    void write(QString text) const;

    Sink m_sink = consoleSink();
    std::function<QStringList()> m_held;
    mutable QStringList m_seen; // every credential held so far, longest first
};

} // namespace corvela
