// Overhead of the module's HTTP client over a bare QNetworkAccessManager: 1,000 sequential GETs
// of a small JSON answer from an in-process server on loopback, through each. The client runs
// with its credentials stage and traffic log (written to a null sink). Several alternating
// rounds; the best round of each counts. The last line is "client/bare ratio: R".

#include "data/datasources/remote/http_client.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <algorithm>
#include <cstdio>

using namespace corvela;

namespace {

constexpr int requestsPerRound = 1000;
constexpr int rounds = 5;

// `url` is taken by value, so the coroutine keeps its own copy while suspended and callers may
// pass a temporary. `network` is a reference and must outlive the task. Returns the round's time
// in nanoseconds.
QCoro::Task<qint64> bareRound(QNetworkAccessManager &network, QUrl url)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < requestsPerRound; ++i) {
        QNetworkRequest request(url);
        request.setRawHeader("Authorization", "Bearer bench-token");
        QNetworkReply *reply = network.get(request);
        // Waiting here before the next request keeps the calls sequential, so the total divides
        // evenly into a time per request.
        co_await reply;
        if (reply->error() != QNetworkReply::NoError || reply->readAll().isEmpty())
            std::fprintf(stderr, "bare request failed: %s\n", qPrintable(reply->errorString()));
        // Deletion is left to the event loop, because the coroutine may have been resumed from
        // within one of the reply's own signals.
        reply->deleteLater();
    }
    co_return clock.nsecsElapsed();
}

// Mirrors bareRound through the client: same count, one request at a time, body checked. `request`
// lives in the coroutine frame until its answer has arrived.
QCoro::Task<qint64> clientRound(HttpClient &client)
{
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < requestsPerRound; ++i) {
        HttpRequest request;
        request.path = QStringLiteral("/ping");
        auto reply = client.send(request);
        const HttpResponse response = co_await reply;
        if (response.body.isEmpty())
            std::fprintf(stderr, "client request failed\n");
    }
    co_return clock.nsecsElapsed();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QHttpServer server;
    server.route(QStringLiteral("/ping"), [] {
        return QHttpServerResponse("application/json", QByteArray("{\"ok\":true,\"eta\":4,\"source\":\"bench\"}"));
    });
    // Port 0 lets the system pick a free port; a returned 0 means that listening failed.
    const quint16 port = server.listen(QHostAddress::LocalHost, 0);
    if (port == 0) {
        std::fprintf(stderr, "cannot listen on loopback\n");
        return 1;
    }
    const QString base = QStringLiteral("http://127.0.0.1:%1").arg(port);

    // The client gets the same base address and token value as the bare side, so both ask the same
    // route for the same answer.
    auto env = std::make_shared<EnvironmentConfig>();
    env->apiBaseUrl = base;
    auto config = std::make_shared<AppConfig>();
    config->envConfig = env;
    config->token = QStringLiteral("bench-token");
    config->userAgent = QStringLiteral("CorvelaBench/1.0");
    HttpClient client(config);
    client.setTrafficSink([](const QString &) {});
    QNetworkAccessManager bare;

    // Warm both paths (connections, caches) before measuring.
    QCoro::waitFor(bareRound(bare, QUrl(base + QStringLiteral("/ping"))));
    QCoro::waitFor(clientRound(client));

    qint64 bestBare = std::numeric_limits<qint64>::max(), bestClient = bestBare;
    // Server and both clients share this thread, and QCoro::waitFor runs the event loop that
    // serves them. The server's time is therefore part of both figures.
    for (int r = 0; r < rounds; ++r) {
        const qint64 b = QCoro::waitFor(bareRound(bare, QUrl(base + QStringLiteral("/ping"))));
        const qint64 c = QCoro::waitFor(clientRound(client));
        bestBare = std::min(bestBare, b);
        bestClient = std::min(bestClient, c);
        std::printf("round %d: bare %.1f ms, client %.1f ms\n", r + 1, b / 1e6, c / 1e6);
    }
    // Nanoseconds become microseconds and are then split over the round: 250 ms is 250,000 us, or
    // 250.0 us for each of 1,000 requests.
    std::printf("bare:   %.1f us per request\n", bestBare / 1e3 / requestsPerRound);
    std::printf("client: %.1f us per request\n", bestClient / 1e3 / requestsPerRound);
    // The two best times may come from different rounds.
    std::printf("client/bare ratio: %.2f\n", double(bestClient) / double(bestBare));
    return 0;
}
