#include "presentation/view/screen_pick_address/pick_address_screen.h"

namespace corvela {

namespace {

MapAddressScreen::Settings pickerSettings(const ScreenContext &context, PickAddressArguments arguments)
{
    MapAddressScreen::Settings settings;
    settings.arguments = std::move(arguments);
    settings.title = context.tr(QStringLiteral("drag_location_title"));
    settings.titlePixelSize = 16;
    settings.titleBold = true;
    return settings;
}

} // namespace

PickAddressScreen::PickAddressScreen(ScreenContext context, std::shared_ptr<PickAddressCubit> cubit,
                                     PickAddressArguments arguments)
    : MapAddressScreen(context, std::move(cubit), pickerSettings(context, std::move(arguments)))
{}

void PickAddressScreen::onConfirmTap(const std::optional<RouteStop> &routeStop, const QString &)
{
    // The route editor takes the point as it is; a note belongs to the confirmation screen.
    context().close(routeStop ? QVariant::fromValue(*routeStop) : QVariant());
}

} // namespace corvela
