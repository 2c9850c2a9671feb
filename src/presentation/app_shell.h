#pragma once
// The root of the module's interface: the translations of the run's language, the screen stack
// with its route table, and the toast queue, plus the root view App.qml that draws them.
//
// Start-up (and the development host) shows the module with:
//     AppShell shell(config.language);
//     shell.registerServices(registry);          // the registry start-up filled
//     auto window = shell.createWindow(engine);   // App.qml with the home screen "/" at the bottom
//     window->show();
// and the host's "quickBooking" call lands in shell.openQuickBooking(stops).

#include "config/language.h"
#include "config/routes/app_routes.h"
#include "config/routes/navigator.h"
#include "core/platform/location_service.h"
#include "presentation/localization.h"
#include "presentation/safe_area.h"
#include "presentation/utils/toast_util.h"
#include "presentation/view/screen_context.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QQmlEngine;
class QJSEngine;
class QQuickView;

namespace corvela {

class Injector;

class AppShell : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Shell)
    QML_SINGLETON
    Q_PROPERTY(corvela::Navigator *navigator READ navigatorPtr CONSTANT FINAL)
    Q_PROPERTY(corvela::Localization *localization READ localizationPtr CONSTANT FINAL)
    Q_PROPERTY(corvela::ToastUtil *toasts READ toastsPtr CONSTANT FINAL)
    // What the phone covers of the window (the host's safe-area insets).
    Q_PROPERTY(corvela::SafeArea *safeArea READ safeAreaPtr CONSTANT FINAL)
    // The device's location facility, for the maps' device-location dot; null when none is set.
    Q_PROPERTY(corvela::LocationService *locationService READ locationService NOTIFY locationServiceChanged FINAL)
public:
    // Builds the route for a name and argument with the shell's screen services, or nothing.
    using Routes = std::function<std::unique_ptr<Route>(const ScreenContext &services, const QString &name,
                                                        const QVariant &argument)>;

    // `routes` builds every route by name (the app's table unless a test gives its own).
    explicit AppShell(Language language, Routes routes = &AppRoutes::onGenerateRoutes, QObject *parent = nullptr);
    ~AppShell() override;

    Navigator &navigator() const { return *m_navigator; }
    Localization &localization() const { return *m_localization; }
    ToastUtil &toasts() const { return *m_toasts; }
    SafeArea &safeArea() { return m_safeArea; }
    // The services every screen is given (without a route of its own).
    const ScreenContext &context() const { return m_context; }
    LocationService *locationService() const { return m_locationService.get(); }
    // Start-up hands over the registry's location facility; the shell keeps it alive.
    void setLocationService(std::shared_ptr<LocationService> service);

    // Makes the navigator, the translations and the toasts the single ones of the registry.
    void registerServices(Injector &injector) const;
    // Makes this shell the `Shell` of every view that `engine` loads.
    void install(QQmlEngine &engine);
    // Installs into `engine`, opens the first screen "/" when the stack is empty and loads the root
    // view into a window of its own, titled "Corvela". Null when the view fails to load (logged).
    std::unique_ptr<QQuickView> createWindow(QQmlEngine &engine);

    // The host's quick booking: a null argument opens the route editor with an empty route, a list
    // of RouteStop opens destination confirmation for it.
    void openQuickBooking(const QVariant &routeStops);

    // The engine's shell (the QML singleton).
    static AppShell *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

Q_SIGNALS:
    void locationServiceChanged();

private:
    Navigator *navigatorPtr() const { return m_navigator.get(); }
    Localization *localizationPtr() const { return m_localization.get(); }
    ToastUtil *toastsPtr() const { return m_toasts.get(); }
    SafeArea *safeAreaPtr() { return &m_safeArea; }

    std::shared_ptr<Localization> m_localization;
    std::shared_ptr<ToastUtil> m_toasts;
    std::shared_ptr<Navigator> m_navigator;
    FirstFrame m_firstFrame;
    SafeArea m_safeArea;
    ScreenContext m_context;
    std::shared_ptr<LocationService> m_locationService;
};

} // namespace corvela
