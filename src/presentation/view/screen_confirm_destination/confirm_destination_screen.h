#pragma once
// The last step before booking: the pickup of the route shown on the map to be confirmed, with
// a note for the driver. Confirming puts the pickup (with the note) into the route and opens the
// booking screen; "change" goes back to route editing. Either way only the module's first screen
// stays below.

#include "domain/entities/booking_params.h"
#include "presentation/view/screen_pick_address/map_address_screen.h"

namespace corvela {

class ConfirmDestinationScreen : public MapAddressScreen
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route table")
public:
    ConfirmDestinationScreen(ScreenContext context, std::shared_ptr<PickAddressCubit> cubit, BookingParams params);

    const BookingParams &params() const { return m_params; }

    // The stop the screen confirms: the first of the route, else of the pending order.
    static std::optional<RouteStop> shownStop(const BookingParams &params);

protected:
    void onConfirmTap(const std::optional<RouteStop> &routeStop, const QString &note) override;
    void onChangeTap() override;

private:
    BookingParams m_params;
};

} // namespace corvela
