#pragma once
// The development host's line to the sandbox's control endpoints (/__sandbox/...): staging
// answers and order states, and listing the requests that the module made.

#include "core/json/json_reader.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QUrl>

namespace corvela {
struct Settings;
}

namespace corvela::host {

class SandboxControl
{
public:
    // `root`: the sandbox's address without a path, e.g. http://127.0.0.1:4711.
    explicit SandboxControl(QUrl root);

    // The sandbox behind `settings` (every service of it lives under one server).
    static QUrl rootOf(const Settings &settings);

    // POSTs `body` to the control `path` ("/__sandbox/inject"...). Throws std::runtime_error with
    // the status and answer when the sandbox refuses or cannot be reached.
    QCoro::Task<Json> post(QString path, Json body);
    // The requests received so far: [{"method", "url", "headers", "body"}]. Throws like post.
    QCoro::Task<Json> requests();

private:
    QCoro::Task<Json> send(QByteArray verb, QString path, QByteArray body);

    QUrl m_root;
    QNetworkAccessManager m_network;
};

} // namespace corvela::host
