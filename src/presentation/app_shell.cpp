/*
 * Holds the translations, toasts and screen stack that the QML views share, and builds the window
 * that draws them. The shell reaches QML through a property of the engine: install() writes its
 * pointer there and create() reads it back when QML asks for the singleton, so installing must
 * come before loading. createWindow() keeps that order and ties the load to the first-frame wait.
 */
#include "presentation/app_shell.h"

#include "config/routes/route_names.h"
#include "core/logger.h"
#include "injector/injector.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QQmlEngine>
#include <QQuickView>

namespace corvela {

namespace {
constexpr auto kEngineProperty = "_corvela_shell";
}

// Members are built in the header's order: the toasts need the translations, and the context needs
// the navigator and both of these.
AppShell::AppShell(Language language, Routes routes, QObject *parent)
    : QObject(parent)
    , m_localization(std::make_shared<Localization>(language))
    , m_toasts(std::make_shared<ToastUtil>(*m_localization))
    // The registry shares the navigator, which may outlive the shell: it opens nothing then.
    , m_navigator(std::make_shared<Navigator>([shell = QPointer<AppShell>(this), routes = std::move(routes)](
                                                  const QString &name, const QVariant &argument) {
        return shell && routes ? routes(shell->m_context, name, argument) : nullptr;
    }))
    , m_context(*m_navigator, *m_localization, *m_toasts, &m_firstFrame, &m_safeArea)
{}

AppShell::~AppShell() = default;

void AppShell::registerServices(Injector &injector) const
{
    injector.registerSingleton<Navigator>(m_navigator);
    injector.registerSingleton<Localization>(m_localization);
    injector.registerSingleton<ToastUtil>(m_toasts);
}

void AppShell::setLocationService(std::shared_ptr<LocationService> service)
{
    // The same service again sends no change signal, so bindings are not evaluated for nothing.
    if (service == m_locationService)
        return;
    m_locationService = std::move(service);
    Q_EMIT locationServiceChanged();
}

void AppShell::install(QQmlEngine &engine)
{
    // The module's qmldir sits at the root of the resources; its QML views are found through it.
    if (!engine.importPathList().contains(QStringLiteral("qrc:/")))
        engine.addImportPath(QStringLiteral("qrc:/"));
    engine.setProperty(kEngineProperty, QVariant::fromValue<QObject *>(this));
}

AppShell *AppShell::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    auto *shell = qobject_cast<AppShell *>(qmlEngine->property(kEngineProperty).value<QObject *>());
    if (!shell) {
        Logger::error(QStringLiteral("Error"), QStringLiteral("the view engine has no shell installed"));
        return nullptr;
    }
    // The engine would otherwise own the returned singleton and delete a shell that belongs to C++
    // code.
    QJSEngine::setObjectOwnership(shell, QJSEngine::CppOwnership);
    return shell;
}

std::unique_ptr<QQuickView> AppShell::createWindow(QQmlEngine &engine)
{
    install(engine);
    // The first screen starts its work as it opens; what the network answers waits for the
    // window's first frame.
    m_firstFrame.expect();
    // Screens opened earlier stay; home is added only to an empty stack.
    if (m_navigator->depth() == 0)
        m_navigator->open(RouteNames::home);
    auto view = std::make_unique<QQuickView>(&engine, nullptr);
    view->setTitle(QStringLiteral("Corvela"));
    view->setColor(Qt::white);
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    // Toasts at the bottom make way for the on-screen keyboard.
    QInputMethod *keyboard = QGuiApplication::inputMethod();
    // The signal reports later changes only, so the present state is set by hand.
    m_toasts->setKeyboardVisible(keyboard->isVisible());
    // With the view as context, the connection ends when the window is deleted.
    connect(keyboard, &QInputMethod::visibleChanged, view.get(),
            [toasts = m_toasts, keyboard] { toasts->setKeyboardVisible(keyboard->isVisible()); });
    view->setSource(moduleView(QStringLiteral("presentation/App.qml")));
    if (view->status() != QQuickView::Ready) {
        for (const auto &e : view->errors())
            Logger::error(QStringLiteral("Error"), e.toString());
        // This view will draw no frame, so the wait begun above is called off.
        m_firstFrame.cancel();
        return nullptr;
    }
    m_firstFrame.watch(*view);
    return view;
}

void AppShell::openQuickBooking(const QVariant &routeStops)
{
    m_navigator->open(RouteNames::quickBooking, routeStops);
}

} // namespace corvela
