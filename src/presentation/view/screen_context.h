#pragma once
// What every screen controller is given: the navigator, the texts of the run's language, toasts,
// dialogs and the loading indicator, the host app, and the screen's own route. Controllers reach
// nothing else; the route table makes one per screen (docs/screens.md).

#include "config/routes/navigator.h"
#include "presentation/first_frame.h"
#include "presentation/localization.h"
#include "presentation/safe_area.h"
#include "presentation/utils/dialog_utils.h"
#include "presentation/utils/toast_util.h"
#include "presentation/widget/bloc_listener_widget.h"

#include <QPointer>

#include <memory>

namespace corvela {

struct AnalyticsEvent;

class ScreenContext
{
public:
    // `firstFrame`: the window's first frame that late work waits for; none runs it at once.
    // `safeArea`: what the phone covers of the window; none covers nothing.
    ScreenContext(Navigator &navigator, Localization &localization, ToastUtil &toasts, FirstFrame *firstFrame = nullptr,
                  SafeArea *safeArea = nullptr);

    // The same services for the screen of `route`.
    ScreenContext forRoute(Route &route) const;

    Navigator &navigator() const { return *m_navigator; }
    const Localization &localization() const { return *m_localization; }
    ToastUtil &toasts() const { return *m_toasts; }
    // The text of a translation key.
    QString tr(const QString &key, const QStringList &args = {}) const;
    // The text of a translation key about a count (Localization::countText).
    QString trCount(const QString &key, qint64 count) const;

    // Runs `action` once the module's window has drawn its first frame (at once when it has, or
    // when no window is on its way), while `context` exists: for what a network answer changes on
    // screen, so that a quick answer does not hold up the first frame.
    void afterFirstFrame(QObject *context, std::function<void()> action) const;

    // What the phone covers at the top and at the bottom of the window, in logical points.
    qreal topInset() const { return m_safeArea ? m_safeArea->top() : 0; }
    qreal bottomInset() const { return m_safeArea ? m_safeArea->bottom() : 0; }
    // The same as an object that tells of changes (for views to bind), or null.
    SafeArea *safeArea() const { return m_safeArea; }

    // The screen's route; null for a context not made for one, or once the route is gone.
    Route *route() const { return m_route; }
    // Whether the screen's route is still on the stack. A screen removed while it awaited a push
    // (one that replaced the stack) is resumed before it is deleted: it checks this and stops.
    bool onStack() const { return m_route && m_route->navigator(); }
    // Whether the screen's route is the top of the stack: nothing (not even a dialog) covers it.
    bool onTop() const { return onStack() && m_route->navigator()->top() == m_route; }
    // Closes the screen's route, handing `result` to whoever opened it; nothing unless it is on top.
    void close(const QVariant &result = {}) const;

    // Feeds `onState` every new state of `cubit` after the general feedback (an error state's
    // toast, a loading state's indicator). Keep the listener as long as the screen.
    template<typename CubitT>
    std::unique_ptr<BlocListenerWidget<CubitT>> listen(CubitT &cubit,
                                                       typename BlocListenerWidget<CubitT>::Listener onState) const
    {
        return std::make_unique<BlocListenerWidget<CubitT>>(cubit, *m_navigator, *m_toasts, std::move(onState));
    }

    // Like `listen`, without the general feedback: for a screen that shows the loading indicator
    // only in some cases and calls showLoading/hideLoading itself.
    template<typename CubitT>
    std::unique_ptr<BlocListenerWidget<CubitT>>
    listenQuietly(CubitT &cubit, typename BlocListenerWidget<CubitT>::Listener onState) const
    {
        return std::make_unique<BlocListenerWidget<CubitT>>(cubit, *m_navigator, *m_toasts, std::move(onState), false);
    }

    // Dialogs (closed by their own buttons, which then run the action).
    PrimaryDialog *showPrimaryDialog(const QString &message, std::function<void()> onPositiveTap,
                                     const QString &positiveTitle,
                                     DialogUtils::PrimaryDialogOptions options = {}) const;
    PrimaryDialog *showServiceNotSupportDialog(std::function<void()> onChangeLocation) const;
    PrimaryDialog *showOnGoingOrderDialog(std::function<void()> onConfirm) const;
    void showLoading() const;
    void hideLoading() const;

    // The host app: an analytics event, and handing control back (the module closes). Other host
    // calls are PlatformChannel's, which reach the same host.
    void track(const AnalyticsEvent &event) const;
    void closeModule() const;

private:
    QPointer<Navigator> m_navigator;
    QPointer<Localization> m_localization;
    QPointer<ToastUtil> m_toasts;
    QPointer<Route> m_route;
    QPointer<FirstFrame> m_firstFrame;
    QPointer<SafeArea> m_safeArea;
};

} // namespace corvela
