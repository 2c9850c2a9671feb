/*
 * Forwards a screen's requests to the shared services. The object holds nothing but guarded
 * pointers, so copies are cheap and reach the same navigator, texts and toasts. forRoute makes the
 * copy that belongs to one screen, and close acts only on such a copy. Dialogs and the loading
 * indicator are shown through the navigator, while analytics and closing the module use none of
 * the members.
 */
#include "presentation/view/screen_context.h"

#include "platform_channel/module_host.h"
#include "presentation/localization.h"
#include "presentation/utils/toast_util.h"
#include "presentation/widget/loading_dialog.h"
#include "utils/analytics/analytics_event.h"

namespace corvela {

// QPointer does not own, so the navigator, localization and toasts must outlive every call that
// uses them. The first frame and the safe area may be null.
ScreenContext::ScreenContext(Navigator &navigator, Localization &localization, ToastUtil &toasts,
                             FirstFrame *firstFrame, SafeArea *safeArea)
    : m_navigator(&navigator)
    , m_localization(&localization)
    , m_toasts(&toasts)
    , m_firstFrame(firstFrame)
    , m_safeArea(safeArea)
{}

ScreenContext ScreenContext::forRoute(Route &route) const
{
    // Only the copy gets the route, so one context can serve as the source for many screens.
    ScreenContext context = *this;
    context.m_route = &route;
    return context;
}

QString ScreenContext::tr(const QString &key, const QStringList &args) const
{
    return m_localization->text(key, args);
}

QString ScreenContext::trCount(const QString &key, qint64 count) const
{
    return m_localization->countText(key, count);
}

void ScreenContext::afterFirstFrame(QObject *context, std::function<void()> action) const
{
    // Without a first frame the action has already run when this returns, and `context` plays no
    // part.
    if (m_firstFrame)
        m_firstFrame->whenDrawn(context, std::move(action));
    else
        action();
}

void ScreenContext::close(const QVariant &result) const
{
    // The pointer turns null when the route is deleted, so a late close does nothing.
    if (m_route)
        m_route->pop(result);
}

PrimaryDialog *ScreenContext::showPrimaryDialog(const QString &message, std::function<void()> onPositiveTap,
                                                const QString &positiveTitle,
                                                DialogUtils::PrimaryDialogOptions options) const
{
    return DialogUtils::showPrimaryDialog(*m_navigator, message, std::move(onPositiveTap), positiveTitle,
                                          std::move(options));
}

PrimaryDialog *ScreenContext::showServiceNotSupportDialog(std::function<void()> onChangeLocation) const
{
    return DialogUtils::showServiceNotSupportDialog(*m_navigator, *m_localization, std::move(onChangeLocation));
}

PrimaryDialog *ScreenContext::showOnGoingOrderDialog(std::function<void()> onConfirm) const
{
    return DialogUtils::showOnGoingOrderDialog(*m_navigator, *m_localization, std::move(onConfirm));
}

void ScreenContext::showLoading() const
{
    LoadingDialog::show(*m_navigator);
}

void ScreenContext::hideLoading() const
{
    LoadingDialog::hide();
}

void ScreenContext::track(const AnalyticsEvent &event) const
{
    event.send();
}

void ScreenContext::closeModule() const
{
    // Needs no route, so a copy captured by a delayed call, as in reportCreatedOrder, still works
    // after its screen is gone.
    ModuleHost::requestClose();
}

} // namespace corvela
