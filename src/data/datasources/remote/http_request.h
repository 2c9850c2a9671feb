#pragma once
// One HTTP exchange as the typed clients describe it, and the answer the client hands back.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace corvela {

using HttpHeader = std::pair<QByteArray, QByteArray>;
using QueryItem = std::pair<QString, QString>;

struct HttpRequest
{
    // Which step of the credentials flow a request is: a refresh never refreshes, a retry is
    // never retried.
    enum class Role { Normal, TokenRefresh, Retry };

    QByteArray method = "GET";
    // Replaces the client's base URL when set. Ignored when `path` is a complete address.
    std::optional<QString> baseUrl;
    // Appended to the base URL as it is: path parameters must already be percent-encoded.
    QString path;
    // Sent in this order; keys and values are percent-encoded by the client.
    QList<QueryItem> query;
    QList<HttpHeader> headers;
    std::optional<QByteArray> body; // JSON text
    Role role = Role::Normal;

    QByteArray header(const QByteArray &name) const;
    // Replaces every header of the same name (case-insensitive).
    void setHeader(const QByteArray &name, const QByteArray &value);
};

struct HttpResponse
{
    int status = 0;
    QString url; // the address that answered, after redirects
    QList<HttpHeader> headers;
    QByteArray body;
    // False when only the connection's close or a chunk-size line marked the end of the body:
    // the network layer takes either for the end, even when the transfer broke off (a malformed
    // chunk-size line included). A length, a compressed stream's end mark or HTTP/2 framing
    // confirm the end.
    bool endConfirmed = true;
};

// A path parameter as ONE percent-encoded segment: "A/../x" can never change the path.
// Throws PlainError for "", "." and "..", which no encoding keeps inside the segment.
QString pathSegment(const QString &value);

// The text a JSON number takes on the wire: 10.0 stays "10.0", 10.77 stays "10.77".
QString jsonNumberText(double value);

} // namespace corvela
