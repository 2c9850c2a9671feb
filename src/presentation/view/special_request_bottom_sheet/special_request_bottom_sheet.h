#pragma once
// Raises the special-requests sheet over the current screen:
//     SpecialRequestBottomSheet::show(navigator, currency, [](const QList<SpecialRequest> &chosen) {...},
//                                     service.specialRequests, orderInfo.specialRequests);
// `onApply` runs only when the rider presses "apply_request", after the sheet has closed, with the
// selection in order; closing the sheet any other way runs nothing.

#include "presentation/view/special_request_bottom_sheet/special_requests_widget.h"

namespace corvela {

class Navigator;

namespace SpecialRequestBottomSheet {

// The name of the sheet's route on the stack.
inline const QString routeName = QStringLiteral("sheet/special-requests");

// Returns the sheet's controller (owned by its route; gone once the sheet closes).
SpecialRequestsWidget *show(Navigator &navigator, const QString &currency, SpecialRequestsWidget::ApplyAction onApply,
                            const QList<SpecialRequest> &availableRequests,
                            const QList<SpecialRequest> &selectedRequests);

} // namespace SpecialRequestBottomSheet
} // namespace corvela
