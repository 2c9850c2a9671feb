/*
 * Creates the ride chooser's controller, pushes it as a dialog route and then starts its requests,
 * leaving ownership with the route.
 */
#include "presentation/view/service_chooser_bottom_sheet/service_chooser_bottom_sheet.h"

#include "presentation/view/screen_route.h"

namespace corvela::ServiceChooserBottomSheet {

ServiceChooserWidget *show(const ScreenContext &context, const QList<ServiceProvider> &services,
                           const QString &currentServiceId, std::optional<double> currentEta,
                           ServiceChooserWidget::Sources sources, ServiceChooserWidget::ChooseAction onChoose)
{
    // A tap outside the sheet and the back action close it without choosing.
    ServiceChooserWidget *raw = pushOverlay(
        context.navigator(),
        std::make_unique<ServiceChooserWidget>(context, services, currentServiceId, currentEta, std::move(sources),
                                               std::move(onChoose)),
        routeName,
        moduleView(QStringLiteral("presentation/view/service_chooser_bottom_sheet/ServiceChooserWidget.qml")),
        Route::Options{Route::Kind::Dialog, true, true});
    // pushOverlay does not start a controller, unlike makeScreenRoute, so it is done here. By now
    // the controller knows its route and is on the stack, so it can close itself.
    raw->start();
    return raw;
}

} // namespace corvela::ServiceChooserBottomSheet
