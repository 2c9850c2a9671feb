/*
 * Builds each dialog as a PrimaryDialog controller and pushes it as an overlay route on the
 * navigator. The public functions all end in push(), the ongoing-order one by way of
 * showPrimaryDialog(). The controller is handed over in a unique_ptr, so the pointer a caller gets
 * back does not own it.
 */
#include "presentation/utils/dialog_utils.h"

#include "config/routes/navigator.h"
#include "presentation/localization.h"
#include "presentation/view/screen_route.h"
#include "presentation/widget/primary_dialog.h"

namespace corvela::DialogUtils {

namespace {

const QUrl kDialogView = moduleView(QStringLiteral("presentation/widget/PrimaryDialogView.qml"));

PrimaryDialog *push(Navigator &navigator, const QString &name, PrimaryDialog::Content content,
                    std::function<void()> onPositive, std::function<void()> onNegative, Route::Options options)
{
    return pushOverlay(
        navigator, std::make_unique<PrimaryDialog>(std::move(content), std::move(onPositive), std::move(onNegative)),
        name, kDialogView, options);
}

} // namespace

PrimaryDialog *showPrimaryDialog(Navigator &navigator, const QString &message, std::function<void()> onPositiveTap,
                                 const QString &positiveTitle, PrimaryDialogOptions options)
{
    PrimaryDialog::Content content{message, positiveTitle, options.title, options.headerImage, options.negativeTitle};
    // The first flag governs a tap outside, the second the back action. One option sets both here;
    // a dialog where they differ goes to push() itself, as showServiceNotSupportDialog() does.
    return push(navigator, QStringLiteral("dialog"), std::move(content), std::move(onPositiveTap),
                std::move(options.onNegativeTap),
                Route::Options{Route::Kind::Dialog, options.dismissible, options.dismissible});
}

PrimaryDialog *showServiceNotSupportDialog(Navigator &navigator, const Localization &localization,
                                           std::function<void()> onChangeLocation)
{
    // The two empty entries are the header image and the negative title, which leaves the dialog
    // its one button.
    PrimaryDialog::Content content{localization.text(QStringLiteral("content_popup_support_service")),
                                   localization.text(QStringLiteral("change_location")),
                                   localization.text(QStringLiteral("title_popup_support_service")),
                                   {},
                                   {}};
    // A tap outside is ignored while back still closes; the negative callback is empty.
    return push(navigator, QStringLiteral("dialog/service-not-supported"), std::move(content),
                std::move(onChangeLocation), {}, Route::Options{Route::Kind::Dialog, false, true});
}

PrimaryDialog *showOnGoingOrderDialog(Navigator &navigator, const Localization &localization,
                                      std::function<void()> onConfirm)
{
    PrimaryDialogOptions options;
    // The default is true, which would let an outside tap or the back action close the dialog.
    options.dismissible = false;
    options.title = localization.text(QStringLiteral("cannot_book_order_this_time"));
    return showPrimaryDialog(navigator, localization.text(QStringLiteral("please_complete_current_order")),
                             std::move(onConfirm), localization.text(QStringLiteral("got_it")), std::move(options));
}

} // namespace corvela::DialogUtils
