#pragma once
// The map picker of the route editor ("/pick-address"): the rider moves the map under the pin
// and the confirmed point goes back to the caller as a RouteStop.

#include "presentation/view/screen_pick_address/map_address_screen.h"

namespace corvela {

class PickAddressScreen : public MapAddressScreen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route table")
public:
    PickAddressScreen(ScreenContext context, std::shared_ptr<PickAddressCubit> cubit, PickAddressArguments arguments);

protected:
    void onConfirmTap(const std::optional<RouteStop> &routeStop, const QString &note) override;
    // The picker has no change button.
    void onChangeTap() override {}
};

} // namespace corvela
