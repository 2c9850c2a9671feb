/*
 * Sends JSON requests to the sandbox server and turns any answer other than HTTP 200 into an
 * exception. The public calls only choose verb, path and body; `send` builds the URL from the
 * stored root, awaits the reply without blocking the event loop and parses the body. The object
 * must outlive its running tasks, because its network manager owns the replies.
 */
#include "sandbox_control.h"

#include "config/settings.h"

#include <QCoroNetworkReply>
#include <QNetworkReply>

#include <memory>
#include <stdexcept>

namespace corvela::host {

SandboxControl::SandboxControl(QUrl root)
    : m_root(std::move(root))
{}

QUrl SandboxControl::rootOf(const Settings &settings)
{
    QUrl root(settings.gatewayHost);
    root.setPath({});
    return root;
}

QCoro::Task<Json> SandboxControl::post(QString path, Json body)
{
    return send("POST", std::move(path), QByteArray::fromStdString(body.dump()));
}

QCoro::Task<Json> SandboxControl::requests()
{
    return send("GET", QStringLiteral("/__sandbox/requests"), {});
}

QCoro::Task<Json> SandboxControl::send(QByteArray verb, QString path, QByteArray body)
{
    QUrl url(m_root);
    // Strict mode takes the path as already percent-encoded; the default mode would turn a `%`
    // into `%25`.
    url.setPath(path, QUrl::StrictMode);
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    request.setTransferTimeout(5000);
    // The coroutine may resume inside the reply's finished signal, where Qt forbids deleting the
    // reply directly.
    const auto later = [](QNetworkReply *r) { r->deleteLater(); };
    const std::unique_ptr<QNetworkReply, decltype(later)> reply(m_network.sendCustomRequest(request, verb, body),
                                                                later);
    // The reply's wrapper and its task are named locals: g++ 12 miscounts what a temporary owns
    // inside co_await.
    auto awaitedReply = qCoro(reply.get());
    auto finishing = awaitedReply.waitForFinished();
    co_await finishing;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray answer = reply->isOpen() ? reply->readAll() : QByteArray();
    // Status 0 means that no HTTP answer came at all. A 404 also sets `error()`, but falls through
    // to the next check, whose message carries the body.
    if (reply->error() != QNetworkReply::NoError && status == 0)
        throw std::runtime_error(QStringLiteral("sandbox %1 %2: %3")
                                     .arg(QString::fromLatin1(verb), url.toString(), reply->errorString())
                                     .toStdString());
    // Other success codes, such as 204, are refused too.
    if (status != 200)
        throw std::runtime_error(QStringLiteral("sandbox %1 %2: HTTP %3 %4")
                                     .arg(QString::fromLatin1(verb), path)
                                     .arg(status)
                                     .arg(QString::fromUtf8(answer))
                                     .toStdString());
    co_return parseJson(answer);
}

} // namespace corvela::host
