#pragma once
// How a screen's route is put together, the same in the route table and in tests: the route,
// then the controller made with the route's own context, started once the route is on the stack.

#include "presentation/view/screen_context.h"

#include <memory>

namespace corvela {

// The route `name` showing `Screen::view()`, whose controller is `make(context, route)`: the
// context is the route's own, and `make` adds the state holders the route keeps and closes.
// When the controller has a `start()`, it runs after the push, so that what it opens (the loading
// indicator, a dialog) goes above its own route.
template<typename Screen, typename Make>
std::unique_ptr<Route> makeScreenRoute(const ScreenContext &services, const QString &name, const QVariant &argument,
                                       Make make)
{
    auto route = std::make_unique<Route>(name, argument, Screen::view());
    std::unique_ptr<Screen> screen = make(services.forRoute(*route), *route);
    if constexpr (requires(Screen & s) { s.start(); }) {
        Screen *raw = screen.get();
        QObject::connect(route.get(), &Route::pushed, raw, [raw] { raw->start(); });
    }
    route->setScreen(std::move(screen));
    return route;
}

} // namespace corvela
