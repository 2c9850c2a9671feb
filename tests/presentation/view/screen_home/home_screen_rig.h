#pragma once
// The home screen over fake use cases, opened in a screen rig as the route table opens it: no
// ongoing order and no create-order request waiting unless a test says otherwise.

#include "config/routes/route_names.h"
#include "presentation/blocs/place_use_case_fakes.h"
#include "presentation/view/screen_home/home_screen.h"
#include "support/screen_rig.h"

#include <QCoreApplication>

namespace corvela::test {

struct HomeScreenRig
{
    explicit HomeScreenRig(Language language = Language::en)
        : rig(language)
    {
        onGoing->succeed({});
        rig.host().answer(QStringLiteral("createOrderDeeplink"), QVariant());
    }

    void open()
    {
        screen = rig.open<HomeScreen>(RouteNames::home, [this](const ScreenContext &context, Route &route) {
            HomeCubit::Dependencies deps{
                savePlaces, localStops, pending, onGoing, config, location, std::make_shared<EventBus>()};
            return std::make_unique<HomeScreen>(context, route.addStateHolder(std::make_shared<HomeCubit>(deps)),
                                                storeKept);
        });
        QCoreApplication::processEvents();
    }

    Route &top() { return *rig.navigator().top(); }

    ScreenRig rig;
    std::shared_ptr<FakeSavePlaces> savePlaces = std::make_shared<FakeSavePlaces>();
    std::shared_ptr<FakeLocalStops> localStops = std::make_shared<FakeLocalStops>();
    std::shared_ptr<FakePendingOrder> pending = std::make_shared<FakePendingOrder>();
    std::shared_ptr<FakeOnGoingOrders> onGoing = std::make_shared<FakeOnGoingOrders>();
    std::shared_ptr<FakeCurrentLocation> location = std::make_shared<FakeCurrentLocation>();
    std::shared_ptr<AppConfig> config = std::make_shared<AppConfig>();
    bool storeKept = true; // false: the record store could not be opened
    HomeScreen *screen = nullptr;
};

} // namespace corvela::test
