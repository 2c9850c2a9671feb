#include "presentation/quick_root_view.h"

#include "core/logger.h"
#include "core/platform/location_service.h"
#include "injector/injector.h"
#include "native_channel/native_channel.h"
#include "presentation/app_shell.h"

#include <QPointer>
#include <QQmlEngine>
#include <QQuickView>

namespace corvela {

QuickRootView::QuickRootView(Injector &registry, QSize size)
    : m_registry(registry)
    , m_size(size)
{}

QuickRootView::~QuickRootView()
{
    // The view goes before the shell its QML binds to, and both before the engine.
    m_view.reset();
    m_shell.reset();
    m_engine.reset();
}

void QuickRootView::show(const QLocale &locale)
{
    const Language language = locale.language() == QLocale::Vietnamese ? Language::vi : Language::en;
    m_view.reset();
    m_shell = std::make_unique<AppShell>(language);
    m_engine = std::make_unique<QQmlEngine>();
    m_shell->registerServices(m_registry);
    m_shell->safeArea().setInsets(m_topInset, m_bottomInset);
    if (m_registry.isRegistered<LocationService>())
        m_shell->setLocationService(m_registry.get<LocationService>());

    // The host may ask for a quick booking as soon as the module shows; the home screen installs
    // its own handler again when it starts.
    // The host keeps the handler after this view is gone: it must not reach a destroyed shell.
    QPointer<AppShell> shell = m_shell.get();
    try {
        NativeChannel([shell](const QString &, const QVariant &argument) {
            if (shell)
                shell->openQuickBooking(argument);
        }).channelMethodFromNative();
    } catch (const std::exception &e) {
        Logger::error(QStringLiteral("Error"), QString::fromUtf8(e.what()));
    }

    m_view = m_shell->createWindow(*m_engine);
    if (!m_view)
        return;
    if (!m_size.isEmpty())
        m_view->resize(m_size);
    m_view->show();
}

QQuickWindow *QuickRootView::window() const
{
    return m_view.get();
}

void QuickRootView::resize(QSize size)
{
    if (size.isEmpty())
        return;
    m_size = size;
    if (m_view)
        m_view->resize(size);
}

void QuickRootView::setSafeArea(qreal top, qreal bottom)
{
    m_topInset = top;
    m_bottomInset = bottom;
    if (m_shell)
        m_shell->safeArea().setInsets(top, bottom);
}

bool QuickRootView::handleBack()
{
    return m_shell && m_view && m_shell->navigator().handleBack();
}

} // namespace corvela
