#include "platform_channel/module_host.h"

#include "core/platform/root_view.h"
#include "platform_channel/host_connection.h"
#include "utils/logger.h"

namespace corvela {

namespace {
struct Attached
{
    std::shared_ptr<HostConnection> connection;
    std::shared_ptr<RootView> rootView;
};

Attached &attached()
{
    static Attached host;
    return host;
}
} // namespace

void ModuleHost::attach(std::shared_ptr<HostConnection> connection, std::shared_ptr<RootView> rootView)
{
    attached() = Attached{std::move(connection), std::move(rootView)};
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
    // A copy keeps the connection alive while the host tears the module down.
    if (const auto connection = attached().connection)
        connection->closeModule();
    else
        Logger::error(QStringLiteral("Error"), QStringLiteral("close requested without a host"));
}

} // namespace corvela
