#pragma once
// Where the module sits in its host app: the connection its method channels speak over and the
// request to close the module. One per process, attached by whoever embeds the module.

#include <memory>

namespace corvela {

class HostConnection;
class RootView;

class ModuleHost
{
public:
    // Binds the module to its host; empty pointers detach it.
    static void attach(std::shared_ptr<HostConnection> connection, std::shared_ptr<RootView> rootView = {});
    // The attached connection, or nothing.
    static std::shared_ptr<HostConnection> connection();
    // Where the root view is shown, or nothing.
    static std::shared_ptr<RootView> rootView();
    // Hands control back to the host app: its close callback runs on the next turn of the event
    // loop, outside whatever view asked, so that the host may destroy the module there. Requests
    // made before then count once. Without a host, only logged.
    static void requestClose();
};

} // namespace corvela
