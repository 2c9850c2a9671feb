#include "presentation/view/special_request_bottom_sheet/special_request_bottom_sheet.h"

#include "config/routes/navigator.h"

namespace corvela::SpecialRequestBottomSheet {

SpecialRequestsWidget *show(Navigator &navigator, const QString &currency, SpecialRequestsWidget::ApplyAction onApply,
                            const QList<SpecialRequest> &availableRequests,
                            const QList<SpecialRequest> &selectedRequests)
{
    auto sheet =
        std::make_unique<SpecialRequestsWidget>(availableRequests, selectedRequests, currency, std::move(onApply));
    SpecialRequestsWidget *raw = sheet.get();
    // A tap outside the sheet and the back action close it without applying.
    auto route = std::make_unique<Route>(
        routeName, QVariant(),
        moduleView(QStringLiteral("presentation/view/special_request_bottom_sheet/SpecialRequestsWidget.qml")),
        Route::Options{Route::Kind::Dialog, true, true});
    raw->setRoute(route.get());
    route->setScreen(std::move(sheet));
    navigator.pushRoute(std::move(route));
    return raw;
}

} // namespace corvela::SpecialRequestBottomSheet
