#pragma once
// Raises the ride chooser over the booking screen:
//     ServiceChooserBottomSheet::show(context, services, currentId, eta, sources, [](const QString &id) {...});
// `onChoose` runs only when the rider picks a service that can be had, after the sheet has closed.

#include "presentation/view/service_chooser_bottom_sheet/service_chooser_widget.h"

namespace corvela::ServiceChooserBottomSheet {

// The name of the sheet's route on the stack.
inline const QString routeName = QStringLiteral("sheet/service-chooser");

// Returns the sheet's controller (owned by its route; gone once the sheet closes), its figures
// already asked for.
ServiceChooserWidget *show(const ScreenContext &context, const QList<ServiceProvider> &services,
                           const QString &currentServiceId, std::optional<double> currentEta,
                           ServiceChooserWidget::Sources sources, ServiceChooserWidget::ChooseAction onChoose);

} // namespace corvela::ServiceChooserBottomSheet
