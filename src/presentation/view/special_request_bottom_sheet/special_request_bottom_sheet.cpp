/*
 * Builds the sheet's controller and pushes it, paired with its QML view, onto the navigator as a
 * dialog route that then owns it.
 */
#include "presentation/view/special_request_bottom_sheet/special_request_bottom_sheet.h"

#include "presentation/view/screen_route.h"

namespace corvela::SpecialRequestBottomSheet {

// Both lists and the currency are taken over while the controller is constructed, so the caller
// may change or drop its own afterwards.
SpecialRequestsWidget *show(Navigator &navigator, const QString &currency, SpecialRequestsWidget::ApplyAction onApply,
                            const QList<SpecialRequest> &availableRequests,
                            const QList<SpecialRequest> &selectedRequests)
{
    // A tap outside the sheet and the back action close it without applying.
    return pushOverlay(
        navigator,
        std::make_unique<SpecialRequestsWidget>(availableRequests, selectedRequests, currency, std::move(onApply)),
        routeName,
        moduleView(QStringLiteral("presentation/view/special_request_bottom_sheet/SpecialRequestsWidget.qml")),
        Route::Options{Route::Kind::Dialog, true, true});
}

} // namespace corvela::SpecialRequestBottomSheet
