// The shared HTTP client against the sandbox over loopback: credentials, the one-refresh retry,
// pass-through failures, redirects, time-outs, transport failures, the body limit and masking.

#include "data/datasources/remote/http_client.h"
#include "support/json_text.h"
#include "support/log_capture.h"
#include "support/sandbox_fixture.h"

#include <QCoroTask>
#include <QTcpServer>
#include <QTest>

using namespace corvela;
Q_DECLARE_METATYPE(corvela::HttpClientError::Kind)
using corvela::sandbox::InjectRule;
using corvela::test::j;

namespace {

struct Result
{
    std::optional<HttpResponse> response;
    std::optional<HttpClientError> error;
};

Result run(HttpClient &client, HttpRequest request)
{
    Result result;
    QCoro::waitFor([](HttpClient &c, HttpRequest r, Result &out) -> QCoro::Task<> {
        try {
            out.response = co_await c.send(std::move(r));
        } catch (const HttpClientError &e) {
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

const QString savedPlacesPath = QStringLiteral("/api/v3/private/user-place");
const QString refreshPath = QStringLiteral("/api/v3/public/user/token/refresh");

// A loopback address nobody listens on: connecting is refused at once, without any name lookup.
QString refusedBase()
{
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 port = closed.serverPort();
    closed.close();
    return QStringLiteral("http://127.0.0.1:%1").arg(port);
}

InjectRule rule(const QString &path, int status, const QByteArray &body = "{}", int count = 1)
{
    InjectRule r;
    r.path = path;
    r.status = status;
    r.body = body;
    r.count = count;
    return r;
}

} // namespace

class HttpClientTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<test::SandboxFixture> sandbox;
    std::shared_ptr<AppConfig> config;
    std::unique_ptr<HttpClient> client;
    QStringList traffic;

    sandbox::SandboxServer &server() { return sandbox->server(); }

private Q_SLOTS:
    void init()
    {
        sandbox = std::make_unique<test::SandboxFixture>();
        config = sandbox->appConfig();
        client = std::make_unique<HttpClient>(config);
        traffic.clear();
        client->setTrafficSink([this](const QString &text) { traffic.append(text); });
    }
    void cleanup()
    {
        client.reset();
        sandbox.reset();
    }

    void stampsCredentialsAndProtocolHeaders()
    {
        config->userAgent = QStringLiteral("CorvelaApp/7.2 (iPhone; iOS 17.4)");
        HttpRequest post;
        post.method = "POST";
        post.path = savedPlacesPath;
        post.body = j("{'name':'Gym','address':'Hoa Sen Gym, 3 Le Loi','type':'favorite_location','location':[106.7,10.77]}");
        post.setHeader("Authorization", "Bearer stale"); // replaced, not duplicated
        const Result r = run(*client, post);
        QVERIFY(r.response);
        QCOMPARE(r.response->status, 200);

        const auto received = server().requests();
        QCOMPARE(received.size(), 1);
        QCOMPARE(received[0].header("Authorization"), "Bearer " + config->token.toUtf8());
        QCOMPARE(received[0].header("Accepts-Version"), QByteArray("2"));
        QCOMPARE(received[0].header("User-Agent"), QByteArray("CorvelaApp/7.2 (iPhone; iOS 17.4)"));
        QCOMPARE(received[0].header("Content-Type"), QByteArray("application/json; charset=utf-8"));
        QCOMPARE(received[0].path(), QStringLiteral("/ride/api/v3/private/user-place"));
    }

    void withoutUserAgentTheModuleSetsNone()
    {
        config->userAgent.reset();
        QVERIFY(run(*client, get(savedPlacesPath)).response);
        const QByteArray agent = server().requests().value(0).header("User-Agent");
        // Whatever the platform sends by itself, never a value of ours.
        QVERIFY2(agent.isEmpty() || agent.startsWith("Mozilla/"), agent.constData());
    }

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
        QCOMPARE(received.size(), 3);
        QCOMPARE(received[1].path(), QStringLiteral("/ride") + refreshPath);
        QCOMPARE(received[1].body, j("{'refresh_token':'sbx-refresh-0001','mobile':'0901234567','type':'ios'}"));
        QCOMPARE(received[1].header("Authorization"), "Bearer " + oldToken.toUtf8()); // the refresh carries headers too

        QVERIFY(config->token != oldToken);
        QCOMPARE(config->token, server().backend().currentToken());
        QCOMPARE(config->refreshToken, std::optional(server().backend().currentRefreshToken()));
        QCOMPARE(received[2].url, received[0].url);
        QCOMPARE(received[2].header("Authorization"), "Bearer " + config->token.toUtf8());
        QCOMPARE(received[2].header("User-Agent"), QByteArray("UA/1"));
    }

    void refreshWithoutRefreshTokenSendsNulls()
    {
        config->refreshToken.reset();
        config->userId.reset();
        server().inject(rule(savedPlacesPath, 401));
        const Result r = run(*client, get(savedPlacesPath));
        QVERIFY(r.error);
        QCOMPARE(server().requestsTo(refreshPath).value(0).body, j("{'refresh_token':null,'mobile':null,'type':'ios'}"));
    }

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
    }
    void failedRefreshPassesOnTheFirst401()
    {
        QFETCH(int, refreshStatus);
        QFETCH(QByteArray, refreshBody);
        const QString token = config->token;
        const auto refresh = config->refreshToken;
        server().inject(rule(savedPlacesPath, 401, j("{'message':'first'}")));
        server().inject(rule(refreshPath, refreshStatus, refreshBody));

        const Result r = run(*client, get(savedPlacesPath));
        QVERIFY(r.error);
        QCOMPARE(r.error->kind(), HttpClientError::Kind::BadResponse);
        QCOMPARE(r.error->status(), 401);
        QCOMPARE(r.error->response()->body, j("{'message':'first'}"));
        QCOMPARE(server().requestsTo(refreshPath).size(), 1); // a refresh never refreshes
        QCOMPARE(server().requestsTo(savedPlacesPath).size(), 1);
        QCOMPARE(config->token, token);
        QCOMPARE(config->refreshToken, refresh);
    }

    void refreshAnswerWithoutRefreshTokenClearsIt()
    {
        server().inject(rule(savedPlacesPath, 401));
        server().inject(rule(refreshPath, 200, j("{'token':'sbx-access-0001'}")));
        QVERIFY(run(*client, get(savedPlacesPath)).response);
        QCOMPARE(config->token, QStringLiteral("sbx-access-0001"));
        QCOMPARE(config->refreshToken, std::nullopt);
    }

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
        server().inject(rule(savedPlacesPath, 500, j("{'message':'retry broke'}")));
        const Result r = run(*client, get(savedPlacesPath));
        QVERIFY(r.error);
        QCOMPARE(r.error->status(), 500);
        QCOMPARE(r.error->serverMessage(), std::optional(QStringLiteral("retry broke")));
    }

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

    void concurrent401sEachRefresh()
    {
        server().expireTokens();
        Result a, b;
        QCoro::waitFor([](HttpClient &c, Result &a, Result &b) -> QCoro::Task<> {
            auto first = c.send(get(savedPlacesPath));
            auto second = c.send(get(QStringLiteral("/api/v3/private/payment/customers/methods/ride")));
            a.response = co_await std::move(first);
            b.response = co_await std::move(second);
        }(*client, a, b));
        QVERIFY(a.response && b.response);
        QCOMPARE(server().requestsTo(refreshPath).size(), 2);
    }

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
        QTest::newRow("refused") << refusedBase() << HttpClientError::Kind::Connection;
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
        QTest::newRow("redirect loop") << QNetworkReply::TooManyRedirectsError << HttpClientError::Kind::TooManyRedirects;
        QTest::newRow("insecure redirect") << QNetworkReply::InsecureRedirectError << HttpClientError::Kind::TooManyRedirects;
        QTest::newRow("time-out") << QNetworkReply::TimeoutError << HttpClientError::Kind::ConnectTimeout;
    }
    void transportFailureKinds()
    {
        QFETCH(QNetworkReply::NetworkError, error);
        QFETCH(HttpClientError::Kind, kind);
        QCOMPARE(HttpClientError::transportKind(error), kind);
    }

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

    void queryAndPathAreEncoded()
    {
        HttpRequest r = get(QStringLiteral("/api/v3/private/promotion/") + pathSegment(QStringLiteral("A/../../x")));
        r.query = {{"text", "Bến Thành & co+1=2"}, {"empty", ""}};
        run(*client, r);
        const auto received = server().requests().value(0);
        QCOMPARE(received.path(), QStringLiteral("/ride/api/v3/private/promotion/A%2F..%2F..%2Fx"));
        const QList<std::pair<QString, QString>> expected = {{"text", "Bến Thành & co+1=2"}, {"empty", ""}};
        QCOMPARE(received.query(), expected);
    }

    void trafficLogMasksEverySecret()
    {
        const QString oldToken = config->token;
        const QString oldRefresh = *config->refreshToken;
        server().expireTokens();
        QVERIFY(run(*client, get(savedPlacesPath)).response); // 401, refresh, retry
        HttpRequest nearby = get(QStringLiteral("/v1/order/nearby_suppliers"));
        nearby.query = {{"lat", "10.7725"}, {"lng", "106.698"}, {"service_id", "svc_bike"}, {"token", config->token}};
        QVERIFY(run(*client, nearby).response);
        nearby.baseUrl = refusedBase();
        QVERIFY(run(*client, nearby).error); // the failure line names the address

        const QString log = traffic.join(QLatin1Char('\n'));
        for (const QString &secret : {oldToken, oldRefresh, config->token, *config->refreshToken})
            QVERIFY2(!log.contains(secret), qPrintable(secret + QStringLiteral(" leaked into the traffic log")));
        QVERIFY(log.contains(QLatin1String("Authorization: ***")));
        QVERIFY(log.contains(QLatin1String("\"refresh_token\":\"***\"")));
        QVERIFY(log.contains(QLatin1String("token=***")));
        QVERIFY(log.contains(QLatin1String("status: 401")));
        QVERIFY(log.contains(QLatin1String("ConnectionRefusedError")));
    }

    void maskBodyWithoutValidJson()
    {
        QCOMPARE(TrafficLog::maskBody(j("{'token':'abc','x':1")), j("{'token':'***','x':1"));
        QCOMPARE(TrafficLog::maskBody(j("[{'a':{'refresh_token':'r'}}]")), j("[{'a':{'refresh_token':'***'}}]"));
        QCOMPARE(TrafficLog::maskBody("tokenless text"), QStringLiteral("tokenless text"));
    }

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
        const HttpClientError e(HttpClientError::Kind::BadResponse, QStringLiteral("HTTP 400"), HttpResponse{400, {}, {}, body});
        QCOMPARE(e.serverMessage(), message.isEmpty() ? std::nullopt : std::optional(message));
        QCOMPARE(e.share()->serverMessage(), e.serverMessage());
    }
};

QTEST_GUILESS_MAIN(HttpClientTest)
#include "test_http_client.moc"
