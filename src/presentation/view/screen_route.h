#pragma once
// How a screen's route is put together, the same in the route table and in tests: the route,
// then the controller made with the route's own context, started once the route is on the stack.

#include "config/routes/navigator.h"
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

// Pushes `overlay` (a dialog or a bottom sheet) over the stack as the controller of a new route
// `name` showing `view`, and returns it (its route owns it). A controller with `setRoute` is told
// its route first, so that it can close it.
template<typename Overlay>
Overlay *pushOverlay(Navigator &navigator, std::unique_ptr<Overlay> overlay, const QString &name, const QUrl &view,
                     Route::Options options)
{
    Overlay *raw = overlay.get();
    auto route = std::make_unique<Route>(name, QVariant(), view, options);
    if constexpr (requires(Overlay & o) { o.setRoute(route.get()); })
        raw->setRoute(route.get());
    route->setScreen(std::move(overlay));
    navigator.pushRoute(std::move(route));
    return raw;
}

} // namespace corvela
