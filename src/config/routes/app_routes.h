#pragma once
// The route table: every screen of the module is opened by name through it. Names are compared
// exactly, in table order; the first match wins. A name without a route opens nothing.
// The table is the one place where screens meet the registry: it makes each screen's state
// holders (screenRoute) and hands them to the controller with the screen's context.

#include "config/routes/route.h"
#include "injector/injector.h"
#include "presentation/view/screen_route.h"

#include <memory>

namespace corvela {

class AppRoutes
{
public:
    // `services` are the shell's; each screen gets them with its own route.
    static std::unique_ptr<Route> onGenerateRoutes(const ScreenContext &services, const QString &name,
                                                   const QVariant &argument);

    // The route of `Screen`, made as Screen(context, holders..., args...): one new state holder
    // of each type in `StateHolders` from the registry, kept and closed by the route.
    template<typename Screen, typename... StateHolders, typename... Args>
    static std::unique_ptr<Route> screenRoute(const ScreenContext &services, const QString &name,
                                              const QVariant &argument, Args &&...args)
    {
        return makeScreenRoute<Screen>(services, name, argument, [&](const ScreenContext &context, Route &route) {
            return std::make_unique<Screen>(context, route.addStateHolder(injector().get<StateHolders>())...,
                                            std::forward<Args>(args)...);
        });
    }

    // The order id of a booking link: a name containing "/booking" with an "order_id" query
    // parameter (e.g. /booking?order_id=123). Empty when the name is no such link.
    static std::optional<QString> bookingLinkOrderId(const QString &name);
};

} // namespace corvela
