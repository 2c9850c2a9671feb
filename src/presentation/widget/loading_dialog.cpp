#include "presentation/widget/loading_dialog.h"

#include "config/routes/navigator.h"
#include "core/async/detached.h"

namespace corvela {

namespace {

// The single slot: where the indicator was opened and its route.
struct Slot
{
    QPointer<Navigator> navigator;
    QPointer<Route> route;
};

Slot &slot()
{
    static Slot s;
    return s;
}

} // namespace

void LoadingDialog::show(Navigator &navigator)
{
    if (isShowing())
        return;
    auto route = std::make_unique<Route>(QStringLiteral("dialog/loading"), QVariant(),
                                         moduleView(QStringLiteral("presentation/widget/LoadingDialogView.qml")),
                                         Route::Options{Route::Kind::Dialog, false, false});
    slot() = Slot{&navigator, route.get()};
    startDetached(navigator.pushRoute(std::move(route)));
}

void LoadingDialog::hide()
{
    Slot &s = slot();
    if (s.navigator && s.route)
        s.navigator->removeRoute(s.route);
    s = Slot{};
}

bool LoadingDialog::isShowing()
{
    const Slot &s = slot();
    // A navigator that went away took the indicator with it.
    return s.navigator && s.route && s.route->navigator();
}

} // namespace corvela
