#include "platform_channel/module_host.h"

#include "core/logger.h"
#include "core/platform/root_view.h"
#include "platform_channel/host_connection.h"

#include <QCoreApplication>

namespace corvela {

namespace {
struct Attached
{
    std::shared_ptr<HostConnection> connection;
    std::shared_ptr<RootView> rootView;
    bool closeQueued = false;
};

Attached &attached()
{
    static Attached host;
    return host;
}
} // namespace

void ModuleHost::attach(std::shared_ptr<HostConnection> connection, std::shared_ptr<RootView> rootView)
{
    attached() = Attached{std::move(connection), std::move(rootView), false};
}

std::shared_ptr<HostConnection> ModuleHost::connection()
{
    return attached().connection;
}

std::shared_ptr<RootView> ModuleHost::rootView()
{
    return attached().rootView;
}

void ModuleHost::requestClose()
{
    Attached &host = attached();
    if (!host.connection) {
        Logger::error(QStringLiteral("Error"), QStringLiteral("close requested without a host"));
        return;
    }
    // The request usually comes from inside a view's signal handler (a tapped back button), and the
    // host answers it by destroying the module: the host hears it on the next loop turn, when no
    // view of the module is on the stack. Requests before that turn are one request.
    if (host.closeQueued)
        return;
    if (!QCoreApplication::instance()) {
        host.connection->closeModule();
        return;
    }
    host.closeQueued = true;
    const std::weak_ptr<HostConnection> asked = host.connection;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [asked] {
            Attached &now = attached();
            const auto connection = asked.lock();
            // Detached or replaced meanwhile: the host closed this module already.
            if (!connection || connection != now.connection)
                return;
            now.closeQueued = false;
            // A copy keeps the connection alive while the host tears the module down.
            connection->closeModule();
        },
        Qt::QueuedConnection);
}

} // namespace corvela
