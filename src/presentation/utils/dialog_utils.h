#pragma once
// The module's modal dialogs, pushed as dialog routes on the navigator.

#include <QString>

#include <functional>

namespace corvela {

class Localization;
class Navigator;
class PrimaryDialog;

namespace DialogUtils {

struct PrimaryDialogOptions
{
    // Whether a tap outside the dialog and the system back action close it; when false only the
    // buttons do.
    bool dismissible = true;
    QString headerImage;
    QString negativeTitle;
    std::function<void()> onNegativeTap;
    QString title;
};

// Shows the dialog and returns its controller (owned by its route; gone once it closes).
PrimaryDialog *showPrimaryDialog(Navigator &navigator, const QString &message, std::function<void()> onPositiveTap,
                                 const QString &positiveTitle, PrimaryDialogOptions options = {});

// No ride service at the chosen pickup. A tap outside does not close it; the back action closes
// it without running `onChangeLocation`; its one button closes it and runs it.
PrimaryDialog *showServiceNotSupportDialog(Navigator &navigator, const Localization &localization,
                                           std::function<void()> onChangeLocation);

// The user already has an order in progress; only "got_it" closes it, then runs `onConfirm`.
PrimaryDialog *showOnGoingOrderDialog(Navigator &navigator, const Localization &localization,
                                      std::function<void()> onConfirm);

} // namespace DialogUtils
} // namespace corvela
