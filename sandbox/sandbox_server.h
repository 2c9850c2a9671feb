#pragma once
// corvela-sandbox: one HTTP server on 127.0.0.1 in front of SandboxBackend, with control
// endpoints under /__sandbox/ so tests can stage failures:
//   POST   /__sandbox/expire-tokens           every issued access token stops working
//   POST   /__sandbox/inject                  {"path", "method"?, "count"?, "status"?, "body"?,
//                                             "raw_body"?, "content_type"?, "malformed"?, "delay_ms"?}
//                                             for the next calls
//   GET    /__sandbox/requests                the requests received (method, url, headers, body)
//   DELETE /__sandbox/requests                forget them
//   POST   /__sandbox/reset                   fresh back-end state, no rules, no requests
//   GET    /__sandbox/tokens                  the token pair a host should hand over now
//   POST   /__sandbox/orders/<id>/status      {"status"} moves an order along
//   GET    /__sandbox/redirect/<n>            n redirects, then 200
//   GET    /__sandbox/large?bytes=N           a JSON text body of N bytes
// and serves the pictures its answers point at under /static/ (static_pictures.h).

#include "sandbox_backend.h"

#include <QAbstractHttpServer>
#include <QHostAddress>

#include <memory>

namespace corvela::sandbox {

struct RecordedRequest
{
    QByteArray method;
    QString url; // as received, percent-encoded
    QList<std::pair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const;
    QString path() const;
    QList<std::pair<QString, QString>> query() const; // decoded, in order
};

// What the next `count` calls of a path get instead of (or before) the normal answer.
struct InjectRule
{
    QString path;      // matched against the path as received and after mount prefixes
    QByteArray method; // empty = any
    int count = 1;
    std::optional<int> status;
    std::optional<QByteArray> body;        // sent as is (status defaults to 200)
    std::optional<QByteArray> contentType; // instead of "application/json"; empty: none
    bool malformed = false;                // a truncated JSON body
    qint64 bodyBytes = 0;                  // > 0: a JSON text of this many bytes as the body
    int delayMs = 0;
};

class SandboxServer : public QAbstractHttpServer
{
    Q_OBJECT
public:
    explicit SandboxServer(const QString &fixtureDir = {}, QObject *parent = nullptr);
    ~SandboxServer() override;

    // Listens on 127.0.0.1; port 0 picks a free one. Returns the port, 0 on failure.
    quint16 start(quint16 port = 0);
    quint16 port() const { return m_port; }
    QString baseUrl() const;

    // The settings file content that points every environment of the module at this server
    // (each service under its own mount, so recorded URLs show which base a call used).
    QByteArray settingsJson() const;

    SandboxBackend &backend() { return *m_backend; }
    void inject(const InjectRule &rule);
    void expireTokens() { m_backend->expireTokens(); }
    const QList<RecordedRequest> &requests() const { return m_requests; }
    QList<RecordedRequest> requestsTo(const QString &pathSuffix) const;
    void clearRequests() { m_requests.clear(); }
    void reset();

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    std::optional<SandboxReply> control(const QHttpServerRequest &request, const QStringList &segments);
    SandboxReply route(const QHttpServerRequest &request, const QStringList &segments);
    void respond(QHttpServerResponder &&responder, const SandboxReply &reply, int delayMs);

    QString m_fixtureDir;
    std::unique_ptr<SandboxBackend> m_backend;
    QList<InjectRule> m_rules;
    QList<RecordedRequest> m_requests;
    quint16 m_port = 0;
};

} // namespace corvela::sandbox
