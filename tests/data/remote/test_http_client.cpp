// The shared HTTP client against the sandbox over loopback: credentials, the one-refresh retry,
// pass-through failures, redirects, time-outs, transport failures, the body limit and masking;
// and against a raw server that breaks answers on purpose.

#include "data/datasources/remote/api_service.h"
#include "data/datasources/remote/http_client.h"
#include "support/json_text.h"
#include "support/log_capture.h"
#include "support/sandbox_fixture.h"

#include <QCoroTask>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

using namespace corvela;
// Needed because the transport tables below use the error kind as a column: QTest stores each cell
// by its meta-type, so the type must be known to that system before addColumn and QFETCH can carry
// it.
Q_DECLARE_METATYPE(corvela::HttpClientError::Kind)
using corvela::sandbox::InjectRule;
using corvela::test::j;

namespace {

// Outcome of one call, so that a test can check success and failure without its own try block.
// After run() returns, at most one of the two is set: the answer if send() returned, the error if
// it threw.
struct Result
{
    std::optional<HttpResponse> response;
    std::optional<HttpClientError> error;
};

// Drives one call to its end. waitFor spins an event loop while the coroutine is suspended, which
// is what lets a RawServer living on this same thread accept and answer meanwhile. The request is
// taken by value, so a caller can change its own copy and send again.
Result run(HttpClient &client, HttpRequest request)
{
    Result result;
    // Client, request and result come in as parameters, not captures: a coroutine keeps its
    // parameters in its own frame, while captures live in the lambda object and are lost if that
    // goes first.
    QCoro::waitFor([](HttpClient &c, HttpRequest r, Result &out) -> QCoro::Task<> {
        try {
            auto reply = c.send(std::move(r));
            out.response = co_await reply;
        } catch (const HttpClientError &e) {
            // Only this type becomes a Result. Any other exception is not handled here, so it
            // cannot pass for an ordinary failed call.
            out.error = e;
        }
    }(client, std::move(request), result));
    return result;
}

HttpRequest get(const QString &path)
{
    HttpRequest r;
    r.path = path;
    return r;
}

// Both paths are relative to the API base URL. With the sandbox's configuration that base ends in
// /ride, so the server records /ride/api/v3/private/user-place.
const QString savedPlacesPath = QStringLiteral("/api/v3/private/user-place");
const QString refreshPath = QStringLiteral("/api/v3/public/user/token/refresh");

// A loopback port held, bound but never listening, for as long as this object lives: connecting
// to it is refused at once, and no other program can take the port meanwhile (a port merely
// freed could be handed straight to another test's server on a busy machine).
class RefusingPort
{
public:
    // Binds to port 0, which leaves the choice of a free port to the system, then asks which one
    // it was. There is no listen() call, and that is what makes the system refuse connections to
    // the port.
    RefusingPort()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        // The conditions run left to right and stop at the first failure, so bind() never gets a
        // bad descriptor and getsockname() runs only on a bound socket. getsockname() overwrites
        // the address with the port really given. Without a port the refusal tests would mean
        // nothing, hence the abort.
        if (m_socket < 0 || ::bind(m_socket, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
            ::getsockname(m_socket, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            qFatal("no loopback port to refuse connections on");
        // The system reports the port in network byte order; it has to be turned round before it
        // can go into a URL.
        m_port = ntohs(address.sin_port);
    }
    ~RefusingPort() { ::close(m_socket); }
    // Copying is ruled out because two objects would close the same descriptor, and the port would
    // be free again while one of them still named it.
    RefusingPort(const RefusingPort &) = delete;
    RefusingPort &operator=(const RefusingPort &) = delete;

    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

private:
    int m_socket = -1;
    quint16 m_port = 0;
};

// Builds a canned answer for a path. The count is how many matching requests it serves: with the
// default of 1 the first request gets the injected status and a retry reaches the sandbox's real
// handler; with 2 the retry is caught as well.
InjectRule rule(const QString &path, int status, const QByteArray &body = "{}", int count = 1)
{
    InjectRule r;
    r.path = path;
    r.status = status;
    r.body = body;
    r.count = count;
    return r;
}

// Time-outs short enough for answers that never end: the whole exchange is over within 900 ms.
HttpClient::Options quickOptions()
{
    HttpClient::Options options;
    options.connectTimeoutMs = 300;
    options.receiveTimeoutMs = 300;
    options.deadlineMarginMs = 300;
    return options;
}

// A bare HTTP/1.1 server on 127.0.0.1 whose answers the test writes byte by byte: bodies cut
// short, endless drips, redirects elsewhere. Requests may share a connection.
class RawServer
{
public:
    // One request as it came off the wire. The head holds the request line and the headers without
    // the blank line that ends them; the body holds exactly the announced number of bytes.
    struct Request
    {
        QByteArray method;
        QByteArray path;
        QByteArray head;
        QByteArray body;
        // Looks a header up by name, ignoring case; the first match wins and a missing header
        // gives an empty array. Splitting at the line feed leaves a carriage return on each line,
        // which trimmed() removes: "Content-Length: 12\r" gives "12".
        QByteArray header(const QByteArray &name) const
        {
            for (const QByteArray &line : head.split('\n')) {
                const qsizetype colon = line.indexOf(':');
                if (colon > 0 && line.left(colon).trimmed().compare(name, Qt::CaseInsensitive) == 0)
                    return line.mid(colon + 1).trimmed();
            }
            return {};
        }
    };
    using Answer = std::function<void(QTcpSocket &socket, const Request &request)>;

    // The handlers capture this object, so it has to stay in place while the server runs. Using
    // the server as the connection's context ends that connection with it.
    explicit RawServer(Answer answer)
        : m_answer(std::move(answer))
    {
        // No port is given, so the system picks a free one; baseUrl() reads it back. That allows
        // several of these servers to run side by side in one test.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            // One signal may stand for several waiting connections, so they are drained until
            // nextPendingConnection() returns null.
            while (QTcpSocket *socket = m_server.nextPendingConnection())
                accept(socket);
        });
    }

    QString baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }
    // Requests of all connections in the order they were completed. Each is added before its
    // answer is written, so a test that has seen the answer also finds the request here.
    QList<Request> requests;

    // Ends the connection with a TCP reset rather than an orderly close.
    static void reset(QTcpSocket &socket)
    {
        // abort() throws away what Qt still holds in its write buffer, so the bytes written so far
        // are first handed to the system.
        socket.flush();
        // Lingering switched on with a time of zero makes the close that follows send a reset
        // instead of the usual closing handshake.
        const linger now{1, 0};
        ::setsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_LINGER, &now, sizeof now);
        socket.abort();
    }

private:
    // Reads requests from one connection. The buffer belongs to the lambda, so each connection has
    // its own and a request split over several reads is gathered there until it is complete.
    void accept(QTcpSocket *socket)
    {
        // Deletion is put off to the event loop because the signal is emitted from within the
        // socket's own code, which still uses the object after the handlers return.
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer = QByteArray()]() mutable {
            buffer += socket->readAll();
            // One read can hold more than one request, so parsing goes on until the buffer no
            // longer holds a whole one.
            for (;;) {
                const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
                if (headEnd < 0)
                    return;
                Request request;
                request.head = buffer.left(headEnd);
                const QList<QByteArray> line = request.head.left(request.head.indexOf('\r')).split(' ');
                // value() gives an empty array for a missing part, so a malformed request line
                // leads to an empty method or path and not to an access past the end of the list.
                request.method = line.value(0);
                request.path = line.value(1);
                // A missing header reads as an empty text and converts to 0, so a GET is complete
                // as soon as its head is.
                const qsizetype length = request.header("Content-Length").toLongLong();
                // The 4 is the blank-line separator. While body bytes are missing the buffer is
                // left untouched, and the next read parses the same head again from the start.
                if (buffer.size() < headEnd + 4 + length)
                    return;
                request.body = buffer.mid(headEnd + 4, length);
                // Taken out before the answer is written, so what remains begins with the next
                // request. A head of 80 bytes with a body of 15 removes 80 + 4 + 15 = 99.
                buffer.remove(0, headEnd + 4 + length);
                requests.append(request);
                m_answer(*socket, request);
                // The answer may have closed or reset the connection itself; nothing more can be
                // answered on it then, even if the buffer holds another request.
                if (socket->state() != QAbstractSocket::ConnectedState)
                    return;
            }
        });
    }

    // Sockets from nextPendingConnection() are children of this server, so connections still open
    // at the end of a test are deleted with it.
    QTcpServer m_server;
    Answer m_answer;
};

// Builds the status line and headers. Every header passed in must end in CR LF, because the CR LF
// added here is the blank line that closes the head; a header without its own would swallow it and
// the answer would never seem to start its body.
QByteArray answerHead(int status, const QByteArray &headers)
{
    return "HTTP/1.1 " + QByteArray::number(status) + " Answer\r\n" + headers + "\r\n";
}

// An answer with a whole JSON body.
QByteArray wholeAnswer(int status, const QByteArray &body, const QByteArray &headers = {})
{
    // The length counts the body's bytes as sent, so text outside ASCII is measured correctly.
    // Extra headers go first and need their own CR LF.
    return answerHead(status, headers + "Content-Type: application/json\r\nContent-Length: " +
                                  QByteArray::number(body.size()) + "\r\n") +
           body;
}

// A deflate body as HTTP carries it: a zlib stream.
QByteArray deflated(const QByteArray &text)
{
    // qCompress puts the uncompressed size in four bytes ahead of the zlib stream. HTTP knows no
    // such prefix, so it is cut off.
    return qCompress(text).mid(4);
}

// A body compressed with zlib's framing: 31 for gzip, -15 for a raw deflate stream.
QByteArray compressed(const QByteArray &text, int windowBits)
{
    // The zeroed structure makes zlib use its default memory functions. The window bits choose the
    // framing: 31 is 15 plus 16, where 16 asks for a gzip wrapper, and a negative value leaves out
    // header and checksum.
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives the largest size the output can reach for this stream's settings, so the
    // one deflate() call below can finish without running out of room. It has to be asked after
    // deflateInit2, which fixes those settings.
    QByteArray out(int(deflateBound(&stream, uLong(text.size()))) + 32, '\0');
    // zlib declares its input pointer without const but does not write through it, which is why
    // the cast does no harm to the shared text.
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.constData()));
    stream.avail_in = uInt(text.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    // The buffer was made for the worst case; only the bytes really written belong to the stream,
    // and the zeros behind them would count as trailing bytes.
    out.truncate(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// An answer carrying `body` as sent under the coding named, its length counting those bytes.
QByteArray codedAnswer(const QByteArray &coding, const QByteArray &body)
{
    return answerHead(200, "Content-Type: application/json\r\nContent-Encoding: " + coding +
                               "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n") +
           body;
}

} // namespace

// Runs the client against a sandbox that init() builds afresh for every test row. Tests shape the
// server's behaviour by injecting rules or expiring tokens, make calls through run(), and then
// check three things: the result, the requests the server recorded, and the configuration the
// client may have updated.
class HttpClientTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::SandboxFixture> sandbox;
    // The same object the client holds, not a copy. Tests change it after the client is built and
    // expect the next call to follow, and they read refreshed tokens back from it.
    std::shared_ptr<AppConfig> config;
    std::unique_ptr<HttpClient> client;
    // Made once for the whole class and not by init(), because QTest runs a data function before
    // init(): transportFailures_data() asks for this address at a time when no sandbox exists.
    const RefusingPort m_refusing;
    // Every text the client hands to its traffic sink during one test, in order.
    QStringList traffic;

    sandbox::SandboxServer &server() { return sandbox->server(); }

private Q_SLOTS:
    void init()
    {
        // The order matters: the configuration comes from the sandbox, and the client is built on
        // that configuration.
        sandbox = std::make_unique<test::SandboxFixture>();
        config = sandbox->appConfig();
        client = std::make_unique<HttpClient>(config);
        traffic.clear();
        client->setTrafficSink([this](const QString &text) { traffic.append(text); });
    }
    void cleanup()
    {
        // The client goes first, so that it never outlives the server it talks to.
        client.reset();
        sandbox.reset();
    }

    // Checks what the client adds by itself to a plain POST: bearer token, protocol version, user
    // agent and content type, plus the base path in front of the request's own.
    void stampsCredentialsAndProtocolHeaders()
    {
        config->userAgent = QStringLiteral("CorvelaApp/7.2 (iPhone; iOS 17.4)");
        HttpRequest post;
        post.method = "POST";
        post.path = savedPlacesPath;
        post.body =
            j("{'name':'Gym','address':'Hoa Sen Gym, 3 Le Loi','type':'favorite_location','location':[106.7,10.77]}");
        post.setHeader("Authorization", "Bearer stale"); // replaced, not duplicated
        const Result r = run(*client, post);
        QVERIFY(r.response);
        QCOMPARE(r.response->status, 200);

        const auto received = server().requests();
        // One request means the token was accepted at once; a refresh would have added two more.
        QCOMPARE(received.size(), 1);
        QCOMPARE(received[0].header("Authorization"), "Bearer " + config->token.toUtf8());
        QCOMPARE(received[0].header("Accepts-Version"), QByteArray("2"));
        QCOMPARE(received[0].header("User-Agent"), QByteArray("CorvelaApp/7.2 (iPhone; iOS 17.4)"));
        QCOMPARE(received[0].header("Content-Type"), QByteArray("application/json; charset=utf-8"));
        QCOMPARE(received[0].path(), QStringLiteral("/ride/api/v3/private/user-place"));
    }

    void withoutUserAgentTheModuleSetsNone()
    {
        // Cleared after the client was built, so this also shows that the user agent is looked up
        // when sending.
        config->userAgent.reset();
        QVERIFY(run(*client, get(savedPlacesPath)).response);
        const QByteArray agent = server().requests().value(0).header("User-Agent");
        // Whatever the platform sends by itself, never a value of ours.
        QVERIFY2(agent.isEmpty() || agent.startsWith("Mozilla/"), agent.constData());
    }

    // The whole refresh cycle. The expected traffic is the rejected call, the refresh, then the
    // same call again with the new token.
    void expiredTokenIsRefreshedAndTheRequestRetriedWithTheNewOne()
    {
        const QString oldToken = config->token;
        config->userAgent = QStringLiteral("UA/1");
        server().expireTokens();
        const Result r = run(*client, get(savedPlacesPath));
        QVERIFY(r.response);
        QCOMPARE(r.response->status, 200);
        QVERIFY(r.response->body.startsWith('['));

        const auto received = server().requests();
        // Index 0 is the call answered 401, 1 the refresh and 2 the retry. The checks below depend
        // on this order.
        QCOMPARE(received.size(), 3);
        QCOMPARE(received[1].path(), QStringLiteral("/ride") + refreshPath);
        QCOMPARE(received[1].body, j("{'refresh_token':'sbx-refresh-0001','mobile':'0901234567','type':'ios'}"));
        QCOMPARE(received[1].header("Authorization"), "Bearer " + oldToken.toUtf8()); // the refresh carries headers too

        QVERIFY(config->token != oldToken);
        // Both tokens must end up equal to what the server now holds, otherwise the next refresh
        // would be sent with a token already replaced.
        QCOMPARE(config->token, server().backend().currentToken());
        QCOMPARE(config->refreshToken, std::optional(server().backend().currentRefreshToken()));
        QCOMPARE(received[2].url, received[0].url);
        QCOMPARE(received[2].header("Authorization"), "Bearer " + config->token.toUtf8());
        QCOMPARE(received[2].header("User-Agent"), QByteArray("UA/1"));
    }

    // Missing values are sent as JSON null and their keys stay in the body. The rule covers just
    // the first call, so the error comes from the refresh being turned down and not from a second
    // injected 401.
    void refreshWithoutRefreshTokenSendsNulls()
    {
        config->refreshToken.reset();
        config->userId.reset();
        server().inject(rule(savedPlacesPath, 401));
        const Result r = run(*client, get(savedPlacesPath));
        QVERIFY(r.error);
        QCOMPARE(server().requestsTo(refreshPath).value(0).body,
                 j("{'refresh_token':null,'mobile':null,'type':'ios'}"));
    }

    // Answers that must not count as a refresh. Only status 200 with a usable text token does: a
    // 201 fails despite its token, and so does a token that is missing, is a number, or holds a
    // control character.
    void failedRefreshPassesOnTheFirst401_data()
    {
        QTest::addColumn<int>("refreshStatus");
        QTest::addColumn<QByteArray>("refreshBody");
        QTest::newRow("refresh 401") << 401 << j("{'message':'expired'}");
        QTest::newRow("refresh 201 with token") << 201 << j("{'token':'new','refresh_token':'r2'}");
        QTest::newRow("200 without token") << 200 << j("{'refresh_token':'r2'}");
        QTest::newRow("200 token not text") << 200 << j("{'token':42}");
        QTest::newRow("200 not JSON") << 200 << QByteArray("<html>ok</html>");
        QTest::newRow("500") << 500 << j("{'message':'down'}");
        // A header value ends at a control character: what follows would pose as headers.
        QTest::newRow("token with CR LF") << 200 << j("{'token':'tok\\r\\nX-Injected: yes'}");
        QTest::newRow("token with LF") << 200 << j("{'token':'tok\\nX-Injected: yes'}");
        QTest::newRow("token with NUL") << 200 << j("{'token':'tok\\u0000'}");
        QTest::newRow("token with DEL") << 200 << j("{'token':'tok\\u007f'}");
    }
    void failedRefreshPassesOnTheFirst401()
    {
        QFETCH(int, refreshStatus);
        QFETCH(QByteArray, refreshBody);
        const QString token = config->token;
        const auto refresh = config->refreshToken;
        // The two answers carry different bodies, so the test can tell which one was passed on.
        server().inject(rule(savedPlacesPath, 401, j("{'message':'first'}")));
        server().inject(rule(refreshPath, refreshStatus, refreshBody));

        const Result r = run(*client, get(savedPlacesPath));
        QVERIFY(r.error);
        QCOMPARE(r.error->kind(), HttpClientError::Kind::BadResponse);
        QCOMPARE(r.error->status(), 401);
        // The caller gets the original answer, body included, not the refresh's failure.
        QCOMPARE(r.error->response()->body, j("{'message':'first'}"));
        QCOMPARE(server().requestsTo(refreshPath).size(), 1); // a refresh never refreshes
        // One request only: without a new token there is no retry. The stored tokens must also be
        // as they were, so a refused refresh leaves nothing half-written.
        QCOMPARE(server().requestsTo(savedPlacesPath).size(), 1);
        QCOMPARE(config->token, token);
        QCOMPARE(config->refreshToken, refresh);
    }

    // A good refresh replaces both tokens together. If the answer has no refresh token, the old
    // one is dropped and not kept beside an access token it does not belong to.
    void refreshAnswerWithoutRefreshTokenClearsIt()
    {
        server().inject(rule(savedPlacesPath, 401));
        // The retry is not injected, so the token given here has to be one the sandbox accepts;
        // otherwise it would answer 401 and the call would fail.
        server().inject(rule(refreshPath, 200, j("{'token':'sbx-access-0001'}")));
        QVERIFY(run(*client, get(savedPlacesPath)).response);
        QCOMPARE(config->token, QStringLiteral("sbx-access-0001"));
        QCOMPARE(config->refreshToken, std::nullopt);
    }

    // The rule serves two requests, so the call and its retry are both rejected while the refresh
    // in between succeeds. One refresh and two calls show that the cycle stops there.
    void retryIsNeverRefreshedAgain()
    {
        server().inject(rule(savedPlacesPath, 401, "{}", 2));
        const Result r = run(*client, get(savedPlacesPath));
        QVERIFY(r.error);
        QCOMPARE(r.error->status(), 401);
        QCOMPARE(server().requestsTo(refreshPath).size(), 1);
        QCOMPARE(server().requestsTo(savedPlacesPath).size(), 2);
    }

    void retryFailureIsPassedOn()
    {
        server().inject(rule(savedPlacesPath, 401));
        // Rules for the same path are used up in the order they were injected: the 401 meets the
        // first call, the 500 its retry.
        server().inject(rule(savedPlacesPath, 500, j("{'message':'retry broke'}")));
        const Result r = run(*client, get(savedPlacesPath));
        QVERIFY(r.error);
        QCOMPARE(r.error->status(), 500);
        QCOMPARE(r.error->serverMessage(), std::optional(QStringLiteral("retry broke")));
    }

    // A request with its own base URL must be retried there and not at the API base. The key
    // header set by the caller has to survive into the retry as well.
    void geoRequestIsRetriedAtTheGateway()
    {
        server().expireTokens();
        HttpRequest reverse = get(QStringLiteral("/geo/v2/reverse"));
        reverse.baseUrl = config->envConfig->gatewayBaseUrl;
        reverse.query = {{"lat", "10.7725"}, {"lng", "106.698"}};
        reverse.setHeader("Api-Key", "mobile_ " + sandbox->settings().geocodingKey.toUtf8());
        const Result r = run(*client, reverse);
        QVERIFY(r.response);
        const auto calls = server().requestsTo(QStringLiteral("/geo/v2/reverse"));
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls[1].url, calls[0].url);
        QVERIFY(calls[1].path().startsWith(QLatin1String("/gw/")));
        QCOMPARE(calls[1].header("Api-Key"), calls[0].header("Api-Key"));
    }

    // Pins down that refreshes are not shared: two calls rejected at the same time lead to two
    // refreshes, and both calls still succeed.
    void concurrent401sEachRefresh()
    {
        server().expireTokens();
        Result a, b;
        QCoro::waitFor([](HttpClient &c, Result &a, Result &b) -> QCoro::Task<> {
            // A QCoro task starts running when it is created, so both calls are under way before
            // the first co_await. Awaiting each one directly would run them one after the other,
            // and the second would already find a fresh token.
            auto first = c.send(get(savedPlacesPath));
            auto second = c.send(get(QStringLiteral("/api/v3/private/payment/customers/methods/ride")));
            a.response = co_await std::move(first);
            b.response = co_await std::move(second);
        }(*client, a, b));
        QVERIFY(a.response && b.response);
        QCOMPARE(server().requestsTo(refreshPath).size(), 2);
    }

    // Only a 401 starts a refresh. Other statuses, 403 included, go straight to the caller with
    // the message the server gave.
    void otherRejectionsPassWithoutRefresh_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("403") << 403;
        QTest::newRow("500") << 500;
        QTest::newRow("404") << 404;
    }
    void otherRejectionsPassWithoutRefresh()
    {
        QFETCH(int, status);
        server().inject(rule(savedPlacesPath, status, j("{'description':'nope'}")));
        const Result r = run(*client, get(savedPlacesPath));
        QVERIFY(r.error);
        QCOMPARE(r.error->kind(), HttpClientError::Kind::BadResponse);
        QCOMPARE(r.error->status(), status);
        QCOMPARE(r.error->serverMessage(), std::optional(QStringLiteral("nope")));
        QCOMPARE(server().requestsTo(refreshPath).size(), 0);
    }

    // The number in the path is how many redirects are still to come. Five are followed and end at
    // /redirect/0; a sixth goes past the limit.
    void redirects_data()
    {
        QTest::addColumn<int>("hops");
        QTest::addColumn<bool>("followed");
        QTest::newRow("5 followed") << 5 << true;
        QTest::newRow("6 fail") << 6 << false;
    }
    void redirects()
    {
        QFETCH(int, hops);
        QFETCH(bool, followed);
        HttpRequest r = get(QStringLiteral("/__sandbox/redirect/%1").arg(hops));
        // These paths sit at the server's root, outside the API's /ride prefix, so the base is
        // replaced.
        r.baseUrl = server().baseUrl();
        const Result result = run(*client, r);
        if (followed) {
            QVERIFY(result.response);
            QCOMPARE(result.response->body, j("{'redirected':true}"));
            QVERIFY(result.response->url.endsWith(QLatin1String("/redirect/0")));
        } else {
            QVERIFY(result.error);
            QCOMPARE(result.error->kind(), HttpClientError::Kind::TooManyRedirects);
        }
    }

    // The answer is held back for 1500 ms while the client waits 200. Ending below 1400 ms proves
    // that the time-out ended the call, and not the late answer.
    void receiveTimeout()
    {
        HttpClient::Options fast;
        fast.receiveTimeoutMs = 200;
        HttpClient quick(config, fast);
        quick.setTrafficSink({});
        InjectRule slow;
        slow.path = savedPlacesPath;
        slow.delayMs = 1500;
        server().inject(slow);
        QElapsedTimer clock;
        clock.start();
        const Result r = run(quick, get(savedPlacesPath));
        QVERIFY(r.error);
        QCOMPARE(r.error->kind(), HttpClientError::Kind::ReceiveTimeout);
        QVERIFY(r.error->isTimeout());
        QVERIFY(!r.error->response());
        QVERIFY(clock.elapsed() < 1400);
    }

    void transportFailures_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<HttpClientError::Kind>("kind");
        QTest::newRow("refused") << m_refusing.base() << HttpClientError::Kind::Connection;
    }
    void transportFailures()
    {
        QFETCH(QString, base);
        QFETCH(HttpClientError::Kind, kind);
        HttpRequest r = get(savedPlacesPath);
        r.baseUrl = base;
        const Result result = run(*client, r);
        QVERIFY(result.error);
        QCOMPARE(result.error->kind(), kind);
        // Nothing was received, so there is no response and therefore no server message to take
        // from it.
        QVERIFY(!result.error->response());
        QCOMPARE(result.error->serverMessage(), std::nullopt);
    }

    // What the network layer reports without an answer: an unknown host among them, checked on
    // the mapping itself so that no test depends on this machine's name service.
    void transportFailureKinds_data()
    {
        QTest::addColumn<QNetworkReply::NetworkError>("error");
        QTest::addColumn<HttpClientError::Kind>("kind");
        QTest::newRow("unknown host") << QNetworkReply::HostNotFoundError << HttpClientError::Kind::HostNotFound;
        QTest::newRow("refused") << QNetworkReply::ConnectionRefusedError << HttpClientError::Kind::Connection;
        QTest::newRow("TLS") << QNetworkReply::SslHandshakeFailedError << HttpClientError::Kind::Tls;
        QTest::newRow("redirect loop") << QNetworkReply::TooManyRedirectsError
                                       << HttpClientError::Kind::TooManyRedirects;
        QTest::newRow("insecure redirect")
            << QNetworkReply::InsecureRedirectError << HttpClientError::Kind::TooManyRedirects;
        // A time-out reported by the network layer itself counts as a connect time-out. The
        // receive time-out shows up as a kind of its own in the tests above and below.
        QTest::newRow("time-out") << QNetworkReply::TimeoutError << HttpClientError::Kind::ConnectTimeout;
    }
    void transportFailureKinds()
    {
        QFETCH(QNetworkReply::NetworkError, error);
        QFETCH(HttpClientError::Kind, kind);
        QCOMPARE(HttpClientError::transportKind(error), kind);
    }

    // Goes just past the limit, 16 MiB plus 1 KiB or 16,778,240 bytes, and then checks with 1 MiB
    // that an ordinary large body still arrives whole.
    void bodyOver16MiBIsRefused()
    {
        HttpRequest r = get(QStringLiteral("/__sandbox/large?bytes=%1").arg(16 * 1024 * 1024 + 1024));
        r.path = QStringLiteral("/__sandbox/large");
        r.query = {{"bytes", QString::number(16 * 1024 * 1024 + 1024)}};
        r.baseUrl = server().baseUrl();
        const Result big = run(*client, r);
        QVERIFY(big.error);
        QCOMPARE(big.error->kind(), HttpClientError::Kind::ResponseTooLarge);

        r.query = {{"bytes", QString::number(1024 * 1024)}};
        const Result fine = run(*client, r);
        QVERIFY(fine.response);
        QCOMPARE(fine.response->body.size(), 1024 * 1024);
    }

    // A path segment has its slashes encoded, so "A/../../x" stays one segment, A%2F..%2F..%2Fx,
    // and cannot climb to another path. Query values must survive the trip with &, +, = and
    // accented letters intact, and an empty value must keep its key.
    void queryAndPathAreEncoded()
    {
        HttpRequest r = get(QStringLiteral("/api/v3/private/promotion/") + pathSegment(QStringLiteral("A/../../x")));
        r.query = {{"text", "Bến Thành & co+1=2"}, {"empty", ""}};
        // The result is ignored on purpose: what matters is what the server received, not whether
        // it knows this code.
        run(*client, r);
        const auto received = server().requests().value(0);
        QCOMPARE(received.path(), QStringLiteral("/ride/api/v3/private/promotion/A%2F..%2F..%2Fx"));
        const QList<std::pair<QString, QString>> expected = {{"text", "Bến Thành & co+1=2"}, {"empty", ""}};
        QCOMPARE(received.query(), expected);
    }

    // Feeds the log directly, without any network. The key is present both in the request's query
    // and in the finished URL, and a second one in a header; neither may appear, while the
    // harmless parameters and headers around them stay readable and in order.
    void serviceKeysAreMasked()
    {
        HttpRequest places = get(QStringLiteral("/v2/autocomplete"));
        places.query = {{"text", "Ben Thanh"}, {"api_key", "PlacesKey123"}, {"source", "corvela"}};
        places.headers = {{"Api-Key", "mobile_ GeoKey456"}, {"Accept", "application/json"}};
        TrafficLog log;
        QStringList lines;
        log.setSink([&](const QString &text) { lines.append(text); });
        log.onRequest(places, QUrl(QStringLiteral("http://127.0.0.1:1/v2/autocomplete?text=Ben%20Thanh&api_key="
                                                  "PlacesKey123&source=corvela")));
        const QString logged = lines.join(QLatin1Char('\n'));
        QVERIFY2(!logged.contains(QLatin1String("PlacesKey123")) && !logged.contains(QLatin1String("GeoKey456")),
                 qPrintable(logged));
        QVERIFY(logged.contains(QLatin1String("text=Ben%20Thanh&api_key=***&source=corvela")));
        QVERIFY(logged.contains(QLatin1String("Api-Key: ***")));
        QVERIFY(logged.contains(QLatin1String("Accept: application/json")));
    }

    void trafficLogMasksEverySecret()
    {
        const QString oldToken = config->token;
        const QString oldRefresh = *config->refreshToken;
        server().expireTokens();
        QVERIFY(run(*client, get(savedPlacesPath)).response); // 401, refresh, retry
        HttpRequest nearby = get(QStringLiteral("/v1/order/nearby_suppliers"));
        // Read from the configuration after the refresh, so this is the new token, now placed in a
        // query where no header rule would hide it.
        nearby.query = {{"lat", "10.7725"}, {"lng", "106.698"}, {"service_id", "svc_bike"}, {"token", config->token}};
        QVERIFY(run(*client, nearby).response);
        nearby.baseUrl = m_refusing.base();
        QVERIFY(run(*client, nearby).error); // the failure line names the address

        const QString log = traffic.join(QLatin1Char('\n'));
        // The old pair is checked too: it was logged during the 401 and the refresh, but the
        // configuration no longer holds it when the later lines are written.
        for (const QString &secret : {oldToken, oldRefresh, config->token, *config->refreshToken})
            QVERIFY2(!log.contains(secret), qPrintable(secret + QStringLiteral(" leaked into the traffic log")));
        QVERIFY(log.contains(QLatin1String("Authorization: ***")));
        QVERIFY(log.contains(QLatin1String("\"refresh_token\":\"***\"")));
        QVERIFY(log.contains(QLatin1String("token=***")));
        QVERIFY(log.contains(QLatin1String("status: 401")));
        QVERIFY(log.contains(QLatin1String("ConnectionRefusedError")));
    }

    // A gateway that echoes a credential anywhere (an HTML error page, another key, a header) gets
    // it masked all the same; a refresh token that is absent goes out, and is logged, as null.
    void trafficLogMasksHeldCredentialsWhereverTheyAppear()
    {
        config->refreshToken = std::nullopt;
        const QString token = config->token;
        const QByteArray html = "<html><body>Bad gateway for Bearer " + token.toUtf8() + "</body></html>";
        // The token stands in three places: under two key names, and inside a longer value under a
        // harmless name, percent-encoded together with a slash that becomes %2F. The last cannot
        // be found by key, only by the token's own text.
        const QByteArray json = "{\"data\":{\"access_token\":\"" + token.toUtf8() + "\",\"refreshToken\":\"" +
                                token.toUtf8() + "\",\"echo\":\"?t=" + QUrl::toPercentEncoding(token + "/") + "\"}}";
        // A 502 starts no refresh, so the token stays the same and both bodies really contain the
        // one being searched for.
        for (const QByteArray &body : {html, json}) {
            sandbox::InjectRule rule;
            rule.path = savedPlacesPath;
            rule.status = 502;
            rule.body = body;
            rule.contentType = body == html ? "text/html" : "application/json";
            server().inject(rule);
            QVERIFY(run(*client, get(savedPlacesPath)).error);
        }
        server().expireTokens();
        run(*client, get(savedPlacesPath)); // 401, and a refresh with no refresh token

        const QString log = traffic.join(QLatin1Char('\n'));
        QVERIFY2(!log.contains(token), qPrintable(log));
        QVERIFY2(log.contains(QLatin1String("Bad gateway for Bearer ***")), qPrintable(log));
        QVERIFY2(log.contains(QLatin1String("\"refresh_token\":null")), qPrintable(log));
    }

    // Pairs of a body and how it must be logged. A body that parses may be written out again with
    // its keys decoded, while one cut short is masked in place and keeps its spelling, as the
    // escaped-key rows show. With nothing to mask, the text is unchanged down to its spaces.
    void maskBody_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("logged");
        const QByteArray longValue(30000, 'a');
        // 15,000 pairs of backslash and quote, again 30,000 bytes. None of those quotes ends the
        // value, so the mask has to cover them all; the size shows that long values are handled
        // too.
        const QByteArray longEscapes = QByteArray("\\\"").repeated(15000);
        QTest::newRow("JSON") << j("{'token':'abc','x':1}") << j("{'token':'***','x':1}");
        QTest::newRow("JSON, nested") << j("[{'a':{'refresh_token':'r'}}]") << j("[{'a':{'refresh_token':'***'}}]");
        QTest::newRow("JSON, escaped key") << j("{'tok\\u0065n':'abc'}") << j("{'token':'***'}");
        QTest::newRow("JSON, escaped nested key")
            << j("[{'a':{'refresh\\u005Ftoken':'r'}}]") << j("[{'a':{'refresh_token':'***'}}]");
        QTest::newRow("JSON, object value") << j("{'token':{'v':'abc'}}") << j("{'token':'***'}");
        QTest::newRow("session tokens as received")
            << j("{ 'sessiontoken': 's', 'n': 'token' }") << j("{ 'sessiontoken': 's', 'n': 'token' }");
        QTest::newRow("text") << QByteArray("tokenless text") << QByteArray("tokenless text");
        QTest::newRow("cut short") << j("{'token':'abc','x':1") << j("{'token':'***','x':1");
        QTest::newRow("cut short, escaped key")
            << j("{'a':1,'tok\\u0065n' : 'abc'") << j("{'a':1,'tok\\u0065n' : '***'");
        // A value without quotes is replaced as well, and the mask brings its own quotes.
        QTest::newRow("cut short, bare value") << j("{'token':abc,'x':1") << j("{'token':'***','x':1");
        // The value has no closing quote yet, but what did arrive is still secret. The mask
        // supplies the quote.
        QTest::newRow("cut short, inside the value")
            << j("{'x':1,'refresh_token':'ab") << j("{'x':1,'refresh_token':'***'");
        QTest::newRow("cut short, object value") << j("{'token':{'v':'abc'},'x':[1") << j("{'token':'***','x':[1");
        QTest::newRow("cut short, long value")
            << "{\"token\":\"" + longValue + "\",\"x\":1" << j("{'token':'***','x':1");
        QTest::newRow("cut short, long escaped value")
            << "{\"token\":\"" + longEscapes + "\",\"x\":1" << j("{'token':'***','x':1");
        // Both occurrences must remain and both be masked; reading the body into a map would have
        // kept only one.
        QTest::newRow("repeated key") << j("{'token':'a','token':'b'}") << j("{'token':'***','token':'***'}");
        QTest::newRow("other names of tokens") << j("{'access_token':'a','refreshToken':'b','accessToken':'c'}")
                                               << j("{'access_token':'***','refreshToken':'***','accessToken':'***'}");
        QTest::newRow("null stays null") << j("{'token':'a','refresh_token':null}")
                                         << j("{'token':'***','refresh_token':null}");
        QTest::newRow("null stays null, cut short")
            << j("{'refresh_token':null,'token':'a'") << j("{'refresh_token':null,'token':'***'");
        QTest::newRow("card number keeps its last four")
            << j("[{'extra_data':{'card_type':'VISA','card_number':'4111111111111111'}}]")
            << j("[{'extra_data':{'card_type':'VISA','card_number':'***1111'}}]");
        QTest::newRow("card number, escaped key")
            << j("{'card\\u005Fnumber':'4111111111111111'}") << j("{'card_number':'***1111'}");
        // Four digits or fewer would be shown completely by a rule that keeps the last four, so
        // they are masked outright. So is a number that is not a text.
        QTest::newRow("card number, short or not a text")
            << j("[{'card_number':'1234'},{'card_number':4111111111111111}]")
            << j("[{'card_number':'***'},{'card_number':'***'}]");
        QTest::newRow("card number, cut short")
            << j("{'card_number':'4111111111111111','x':[1") << j("{'card_number':'***1111','x':[1");
        // The digits seen last are not the card's last four, since the rest never came, so none of
        // them are shown.
        QTest::newRow("card number, cut short inside the value")
            << j("{'x':1,'card_number':'41111111") << j("{'x':1,'card_number':'***'");
        // With an escape inside, the raw characters are not the digits themselves; the value is
        // masked whole.
        QTest::newRow("card number, cut short, escapes in the value")
            << j("{'card_number':'4111\\u00311111','x':[1") << j("{'card_number':'***','x':[1");
    }
    void maskBody()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, logged);
        QCOMPARE(TrafficLog::maskBody(body), QString::fromUtf8(logged));
    }

    // A body that did not arrive whole fails the call as a transport failure, whatever its status;
    // a whole one passes however its end is marked.
    void bodiesCutShortFail_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("ending"); // after the answer: "close", "reset" or "stay" (open)
        QTest::addColumn<bool>("whole");
        const QByteArray json = "Content-Type: application/json\r\n";
        const QByteArray chunked = answerHead(200, json + "Transfer-Encoding: chunked\r\n");
        const QByteArray deflate = json + "Content-Encoding: deflate\r\n";
        const QByteArray places = j("[{'name':'Gym'}]");
        const QByteArray packed = deflated(places);
        // Counts the compressed bytes, since that is what travels.
        const QByteArray length = "Content-Length: " + QByteArray::number(packed.size()) + "\r\n";
        QTest::newRow("length") << wholeAnswer(200, places) << "close" << true;
        QTest::newRow("no length, ends at close")
            << answerHead(200, json + "Connection: close\r\n") + places << "close" << true;
        // The size is hexadecimal: 10 means 16, the length of [{"name":"Gym"}] in bytes. Changing
        // that text means changing this number. The connection stays open, so the client has to
        // recognise the end by the final 0 chunk.
        QTest::newRow("chunked") << chunked + "10\r\n" + places + "\r\n0\r\n\r\n"
                                 << "stay" << true;
        QTest::newRow("deflate") << answerHead(200, deflate + length) + packed << "stay" << true;
        // 100 bytes are announced and 2 are sent before the connection closes.
        QTest::newRow("length, closed mid-body") << answerHead(200, json + "Content-Length: 100\r\n") + "[]"
                                                 << "close" << false;
        QTest::newRow("length, reset mid-body") << answerHead(200, json + "Content-Length: 100\r\n") + "[]"
                                                << "reset" << false;
        // The 12 matches the length of the text, so only the decoding can fail here.
        QTest::newRow("broken deflate") << answerHead(200, deflate + "Content-Length: 12\r\n") + "not deflate!"
                                        << "stay" << false;
        // Compressed streams: whole in either framing, or a valid beginning that never ends
        // (announced length and all), or an end followed by other bytes.
        const QByteArray gzip = compressed(places, 31);
        QTest::newRow("gzip") << codedAnswer("gzip", gzip) << "stay" << true;
        QTest::newRow("raw deflate") << codedAnswer("deflate", compressed(places, -15)) << "stay" << true;
        // Takes off the 8-byte gzip trailer and the last 4 bytes of the data before it. What is
        // left is a valid beginning, so no decoding error appears, only an end that never comes.
        QTest::newRow("gzip, cut short") << codedAnswer("gzip", gzip.chopped(12)) << "stay" << false;
        QTest::newRow("gzip, cut short, closed") << codedAnswer("gzip", gzip.chopped(12)) << "close" << false;
        QTest::newRow("deflate, cut short") << codedAnswer("deflate", packed.chopped(6)) << "stay" << false;
        QTest::newRow("gzip, trailing bytes") << codedAnswer("gzip", gzip + "junk") << "stay" << false;
        // Even with an error status a cut-short body counts as a transport failure and not as the
        // server's rejection.
        QTest::newRow("500, closed mid-body") << answerHead(500, json + "Content-Length: 100\r\n") + "{\"mess"
                                              << "close" << false;
    }
    void bodiesCutShortFail()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, ending);
        QFETCH(bool, whole);
        RawServer raw([&](QTcpSocket &socket, const RawServer::Request &) {
            socket.write(answer);
            // a moment later, once the client has read what came
            QTimer::singleShot(50, &socket, [&socket, ending] {
                if (ending == QLatin1String("close"))
                    socket.disconnectFromHost();
                else if (ending == QLatin1String("reset"))
                    RawServer::reset(socket);
            });
        });
        // Short time-outs keep a client that waits for more from stalling the test. It would then
        // report a time-out, which the check on the kind below does not accept.
        HttpClient quick(config, quickOptions());
        quick.setTrafficSink({});
        HttpRequest r = get(savedPlacesPath);
        r.baseUrl = raw.baseUrl();
        const Result result = run(quick, r);
        if (whole) {
            QVERIFY2(result.response, result.error ? qPrintable(result.error->message()) : "");
            QCOMPARE(result.response->body, j("[{'name':'Gym'}]"));
        } else {
            QVERIFY2(result.error, result.response ? result.response->body.constData() : "");
            QCOMPARE(result.error->kind(), HttpClientError::Kind::Connection);
            QVERIFY(!result.error->response());
        }
    }

    // The network layer ends an HTTP/1 body where the connection closes, and at a chunk-size line
    // that is not a size, without reporting an error. Read through a typed client, JSON that then
    // ends early is a transport failure; a whole value reads as sent; JSON cut short inside its
    // announced length is the server's own malformed answer.
    void answersEndingEarlyAtTheirFramingFail_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("outcome"); // "read", "cut short" or "malformed"
        const QByteArray chunked = answerHead(200, "Transfer-Encoding: chunked\r\n");
        const QByteArray places =
            j("[{'address':'3 Le Loi','address_detail':'','code':'p1','contact_name':'','contact_number':'',"
              "'count':1,'created_at':1.5,'location':{'type':'Point','coordinates':[106.7,10.77]},"
              "'type':'favorite_location','name':'Gym','sort':1,'updated_at':1.5,'user_id':'u1'}]");
        // Both parts are needed: 40 bytes are too few to be a whole JSON value, and the rows that
        // break off after the head rely on that.
        const QByteArray head = places.left(40);
        const QByteArray tail = places.mid(40);
        // Frames data as one chunk with its size in hexadecimal: 40 bytes become "28", CR LF, the
        // data, CR LF.
        const auto chunk = [](const QByteArray &data) {
            return QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n";
        };
        QTest::newRow("chunked, whole") << chunked + chunk(head) + chunk(tail) + "0\r\n\r\n"
                                        << "read";
        QTest::newRow("first chunk size not a size") << chunked + "zz\r\n" + places + "\r\n0\r\n\r\n"
                                                     << "cut short";
        // Begins with a valid hexadecimal digit, so a reader that stops at the first wrong
        // character would take it for 2.
        QTest::newRow("later chunk size not a size") << chunked + chunk(head) + "2x\r\n" + tail + "\r\n0\r\n\r\n"
                                                     << "cut short";
        QTest::newRow("chunk size past 64 bits")
            << chunked + chunk(head) + "1ffffffffffffffff\r\n" + tail + "\r\n0\r\n\r\n"
            << "cut short";
        QTest::newRow("negative chunk size") << chunked + chunk(head) + "-2\r\n" + tail + "\r\n0\r\n\r\n"
                                             << "cut short";
        // The list was complete before the bad size line, so the early end costs nothing and the
        // value counts as read.
        QTest::newRow("whole, then a chunk size not a size") << chunked + chunk(places) + "zz\r\n" + "garbage\r\n"
                                                             << "read";
        QTest::newRow("closed mid-body without a length")
            << answerHead(200, "Connection: close\r\n") + head << "cut short";
        // The announced length is exactly the 40 bytes sent, so the transfer itself is complete
        // and the fault lies in the JSON.
        QTest::newRow("cut short within its length") << answerHead(200, "Content-Length: 40\r\n") + head << "malformed";
    }
    void answersEndingEarlyAtTheirFramingFail()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, outcome);
        RawServer raw([&](QTcpSocket &socket, const RawServer::Request &) {
            socket.write(answer);
            QTimer::singleShot(50, &socket, [&socket] { socket.disconnectFromHost(); });
        });
        // The environment and the configuration are both copied before the base URL is changed, so
        // the ones belonging to the sandbox fixture keep pointing at the sandbox.
        auto env = std::make_shared<EnvironmentConfig>(*config->envConfig);
        env->apiBaseUrl = raw.baseUrl();
        auto rawConfig = std::make_shared<AppConfig>(*config);
        rawConfig->envConfig = env;
        auto quick = std::make_shared<HttpClient>(rawConfig, quickOptions());
        quick->setTrafficSink({});
        ApiServices api(quick, rawConfig);

        QString got;
        // Turns the three possible endings into one word that can be compared with the table.
        // Success requires a single place named Gym, so a partly read list does not pass.
        QCoro::waitFor([](ApiServices &api, QString &got) -> QCoro::Task<> {
            try {
                QCoro::Task<QList<SavePlace>> call = api.getSavePlaces();
                const QList<SavePlace> read = co_await call;
                got = read.size() == 1 && read[0].name == QLatin1String("Gym") ? QStringLiteral("read")
                                                                               : QStringLiteral("read wrongly");
            } catch (const HttpClientError &e) {
                // Any other kind yields its message, which then appears in the failed comparison
                // and tells what went wrong.
                got = e.kind() == HttpClientError::Kind::Connection ? QStringLiteral("cut short") : e.message();
            } catch (const JsonReadError &) {
                // Thrown when the body arrived but could not be read as the expected JSON, which
                // keeps the server's mistake apart from a broken transfer.
                got = QStringLiteral("malformed");
            }
        }(api, got));
        QCOMPARE(got, outcome);
    }

    // Silence ends a call after the receive time-out; an answer that keeps dripping ends at the
    // deadline (both time-outs plus the margin).
    void slowAnswers_data()
    {
        // At one byte every 100 ms, 4 bytes take about 400 ms and 40 about 4000, against a
        // deadline of 300 + 300 + 300 = 900. The gaps stay below the receive time-out of 300, so
        // silence alone never ends these calls.
        QTest::addColumn<int>("bytes"); // one every 100 ms
        QTest::addColumn<bool>("timedOut");
        QTest::newRow("drips within the deadline") << 4 << false;
        QTest::newRow("drips past the deadline") << 40 << true;
    }
    void slowAnswers()
    {
        QFETCH(int, bytes);
        QFETCH(bool, timedOut);
        RawServer raw([&](QTcpSocket &socket, const RawServer::Request &) {
            socket.write(answerHead(200, "Content-Length: " + QByteArray::number(bytes) + "\r\n"));
            // A child of the socket, so the dripping stops when the client's disconnect deletes
            // the socket.
            auto *drip = new QTimer(&socket);
            // The remaining count lives in the lambda and goes down with each byte; at zero the
            // announced length has been sent and the timer stops.
            QObject::connect(drip, &QTimer::timeout, &socket, [&socket, drip, left = bytes]() mutable {
                socket.write("x");
                if (--left == 0)
                    drip->stop();
            });
            drip->start(100);
        });
        HttpClient quick(config, quickOptions());
        quick.setTrafficSink({});
        HttpRequest r = get(savedPlacesPath);
        r.baseUrl = raw.baseUrl();
        QElapsedTimer clock;
        clock.start();
        const Result result = run(quick, r);
        if (timedOut) {
            QVERIFY(result.error);
            QCOMPARE(result.error->kind(), HttpClientError::Kind::ReceiveTimeout);
            QVERIFY(result.error->isTimeout());
            // The lower bound shows that the deadline ended the call and not the 300 ms receive
            // time-out; the upper one that it did not wait for the last byte at about 4000 ms.
            QVERIFY2(clock.elapsed() >= 800 && clock.elapsed() < 2500, qPrintable(QString::number(clock.elapsed())));
        } else {
            QVERIFY(result.response);
            QCOMPARE(result.response->body, QByteArray(bytes, 'x'));
        }
    }

    // Credentials never leave the request's origin: a redirect elsewhere, of a call or of the
    // token refresh, is refused before anything reaches the other side; one within the origin is
    // followed, credentials and body included.
    void redirectsStayWithinTheOrigin_data()
    {
        // The 307 and 308 rows matter for POST because those statuses keep the method and body, so
        // following one elsewhere would hand over the body too. Another port on the same host is
        // already another origin.
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("post");
        QTest::addColumn<bool>("onRefresh"); // the refresh call is the one redirected
        QTest::addColumn<bool>("elsewhere"); // to another port of the same host
        QTest::newRow("302 elsewhere") << 302 << false << false << true;
        QTest::newRow("307 POST elsewhere") << 307 << true << false << true;
        QTest::newRow("308 POST elsewhere") << 308 << true << false << true;
        QTest::newRow("refresh 307 elsewhere") << 307 << false << true << true;
        QTest::newRow("302 same origin") << 302 << false << false << false;
        QTest::newRow("307 POST same origin") << 307 << true << false << false;
        QTest::newRow("refresh 307 same origin") << 307 << false << true << false;
    }
    void redirectsStayWithinTheOrigin()
    {
        QFETCH(int, status);
        QFETCH(bool, post);
        QFETCH(bool, onRefresh);
        QFETCH(bool, elsewhere);
        // Must never be asked. Its answer holds a token, so a refresh that did follow the redirect
        // would store it and fail the token check below as well.
        RawServer other([](QTcpSocket &socket, const RawServer::Request &) {
            socket.write(wholeAnswer(200, j("{'token':'stolen'}")));
        });
        // Captured by reference and filled in only once both servers have a port. That is early
        // enough, since the handler first runs when the client calls.
        QString target;
        RawServer home([&](QTcpSocket &socket, const RawServer::Request &request) {
            const auto moved = [&](const QByteArray &path) {
                socket.write(answerHead(status, "Location: " + target.toUtf8() + path + "\r\nContent-Length: 0\r\n"));
            };
            // The order of the branches decides the play. With the refresh redirected, /start
            // answers 401 until it sees the fresh token, and the retry then falls through to the
            // last branch. Otherwise /start redirects at once and /landed reaches that last
            // branch.
            if (request.path == "/start" && onRefresh && request.header("Authorization") != "Bearer fresh")
                socket.write(wholeAnswer(401, j("{'message':'expired'}")));
            else if (request.path == "/start" && !onRefresh)
                moved("/landed");
            else if (request.path.endsWith("/token/refresh"))
                moved("/refreshed");
            else if (request.path == "/refreshed")
                socket.write(wholeAnswer(200, j("{'token':'fresh'}")));
            else
                socket.write(wholeAnswer(200, j("{'landed':true}")));
        });
        target = elsewhere ? other.baseUrl() : home.baseUrl();
        auto env = std::make_shared<EnvironmentConfig>(*config->envConfig);
        env->apiBaseUrl = home.baseUrl();
        // Swapped in the live configuration after the client was built; the following call has to
        // go to the new base.
        config->envConfig = env;
        const QString token = config->token;

        HttpRequest r = get(QStringLiteral("/start"));
        if (post) {
            r.method = "POST";
            r.body = j("{'name':'Gym'}");
        }
        const Result result = run(*client, r);
        // Checked before the result: whatever the client reports, not one request may have reached
        // the other origin.
        QVERIFY2(other.requests.isEmpty(), other.requests.value(0).head.constData());
        if (elsewhere) {
            QVERIFY(result.error);
            if (onRefresh) { // the refresh failed: the first 401 is passed on
                QCOMPARE(result.error->status(), 401);
                QCOMPARE(config->token, token);
            } else {
                QCOMPARE(result.error->kind(), HttpClientError::Kind::CrossOriginRedirect);
                // The refusal names where the redirect led, so the message alone is enough to find
                // a misconfigured server.
                QVERIFY2(result.error->message().contains(other.baseUrl()), qPrintable(result.error->message()));
            }
            return;
        }
        QVERIFY2(result.response, result.error ? qPrintable(result.error->message()) : "");
        QCOMPARE(result.response->body, j("{'landed':true}"));
        const RawServer::Request &last = home.requests.last();
        if (onRefresh) {
            QCOMPARE(config->token, QStringLiteral("fresh"));
            // The sequence is /start with 401, the refresh, /refreshed, then /start again, so the
            // last but one is the redirected refresh. Its body has to have come along.
            QCOMPARE(home.requests.value(home.requests.size() - 2).path, QByteArray("/refreshed"));
            QVERIFY(home.requests.value(home.requests.size() - 2).body.contains("refresh_token"));
            QCOMPARE(last.header("Authorization"), QByteArray("Bearer fresh"));
        } else {
            QCOMPARE(last.path, QByteArray("/landed"));
            QCOMPARE(last.header("Authorization"), "Bearer " + token.toUtf8());
            // A 307 demands the same method and body again at the new address.
            if (post && status == 307)
                QCOMPARE(last.body, j("{'name':'Gym'}"));
        }
    }

    // Which text the server's error message is taken from. A null description falls back to the
    // message, but an empty one does not: it counts as given and leads to no message at all.
    // Bodies that are not a JSON object give none either.
    void serverMessage_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message"); // empty = none
        QTest::newRow("description wins") << j("{'description':'D','message':'M'}") << "D";
        QTest::newRow("message alone") << j("{'message':'M'}") << "M";
        QTest::newRow("null description") << j("{'description':null,'message':'M'}") << "M";
        QTest::newRow("empty description") << j("{'description':'','message':'M'}") << "";
        QTest::newRow("neither") << j("{'title':'T'}") << "";
        QTest::newRow("html page") << QByteArray("<html><body>502 Bad Gateway</body></html>") << "";
        QTest::newRow("list") << j("['M']") << "";
        QTest::newRow("empty") << QByteArray() << "";
    }
    void serverMessage()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        // The error is built by hand around a response, since the message depends only on the body
        // and needs no server.
        const HttpClientError e(HttpClientError::Kind::BadResponse, QStringLiteral("HTTP 400"),
                                HttpResponse{400, {}, {}, body});
        QCOMPARE(e.serverMessage(), message.isEmpty() ? std::nullopt : std::optional(message));
        // What share() returns has to give the same message, so a caller holding that form loses
        // nothing.
        QCOMPARE(e.share()->serverMessage(), e.serverMessage());
    }
};

// Runs the tests with a core application and no GUI: the event loop that networking and waitFor
// need is there, and no display is required.
QTEST_GUILESS_MAIN(HttpClientTest)
#include "test_http_client.moc"
