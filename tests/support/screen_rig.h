#pragma once
// Where a screen controller is tested: the shell's services (navigator, English texts, toasts,
// dialogs) over a route table in which every name opens an empty page, and a fake host. The
// controller is made as the route table makes it and opened on top of "/"; taps are calls of its
// methods; the test checks its properties, `names()`, host calls, and what its route returned.
//
//     ScreenRig rig;
//     auto *screen = rig.open<ListSavePlaceScreen>(RouteNames::savePlaceList, [&](auto context, Route &) {
//         return std::make_unique<ListSavePlaceScreen>(context, cubit, addLocation);
//     });
//     screen->addPlace();
//     QCOMPARE(rig.names(), QStringList({"/", "/save-place-list", "/add-save-place"}));
//     rig.finishTop(QVariant::fromValue(place));   // the add screen hands back a place

#include "presentation/app_shell.h"
#include "presentation/view/screen_route.h"
#include "support/fake_host.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace corvela::test {

class ScreenRig
{
public:
    explicit ScreenRig(Language language = Language::en);
    ~ScreenRig();
    ScreenRig(const ScreenRig &) = delete;
    ScreenRig &operator=(const ScreenRig &) = delete;

    // Opens the route `name` with the controller `make(context, route)` makes (the route keeps
    // the state holders `make` adds to it) and returns the controller, already started.
    template<typename Screen, typename Make> Screen *open(const QString &name, Make make, const QVariant &argument = {})
    {
        auto route = makeScreenRoute<Screen>(m_shell->context(), name, argument, std::move(make));
        auto *screen = static_cast<Screen *>(route->screen());
        watch(std::move(route));
        return screen;
    }

    AppShell &shell() { return *m_shell; }
    Navigator &navigator() { return m_shell->navigator(); }
    ToastUtil &toasts() { return m_shell->toasts(); }
    FakeHost &host() { return *m_host; }

    // The names on the stack, bottom first ("dialog/loading" while the indicator shows).
    QStringList names() const;
    // What the opened screen's route handed back; nothing while it is on the stack.
    std::optional<QVariant> result() const { return *m_result; }
    // Pops the top route with `result`, as the screen the controller opened would; then lets the
    // controller's waiting code run.
    void finishTop(const QVariant &result = {});
    // The "action" of every analytics event the host received, oldest first.
    QStringList trackedActions() const;

private:
    void watch(std::unique_ptr<Route> route);

    std::unique_ptr<FakeHost> m_host;
    std::unique_ptr<AppShell> m_shell;
    std::shared_ptr<std::optional<QVariant>> m_result = std::make_shared<std::optional<QVariant>>();
};

} // namespace corvela::test
