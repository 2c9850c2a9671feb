#include "presentation/view/service_chooser_bottom_sheet/service_chooser_bottom_sheet.h"

#include "config/routes/navigator.h"

namespace corvela::ServiceChooserBottomSheet {

ServiceChooserWidget *show(const ScreenContext &context, const QList<ServiceProvider> &services,
                           const QString &currentServiceId, std::optional<double> currentEta,
                           ServiceChooserWidget::Sources sources, ServiceChooserWidget::ChooseAction onChoose)
{
    auto sheet = std::make_unique<ServiceChooserWidget>(context, services, currentServiceId, currentEta,
                                                        std::move(sources), std::move(onChoose));
    ServiceChooserWidget *raw = sheet.get();
    // A tap outside the sheet and the back action close it without choosing.
    auto route = std::make_unique<Route>(
        routeName, QVariant(),
        moduleView(QStringLiteral("presentation/view/service_chooser_bottom_sheet/ServiceChooserWidget.qml")),
        Route::Options{Route::Kind::Dialog, true, true});
    raw->setRoute(route.get());
    route->setScreen(std::move(sheet));
    context.navigator().pushRoute(std::move(route));
    raw->start();
    return raw;
}

} // namespace corvela::ServiceChooserBottomSheet
