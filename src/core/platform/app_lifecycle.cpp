/*
 * Merges the host's report and Qt's own application state into one signal, sent only when the
 * effective state differs from the last one recorded. A change from either side ends in follow(),
 * which makes that comparison.
 */
#include "core/platform/app_lifecycle.h"

#include <QGuiApplication>

namespace corvela {

AppLifecycle &AppLifecycle::instance()
{
    static AppLifecycle lifecycle;
    return lifecycle;
}

AppLifecycle::AppLifecycle()
{
    m_last = platformState();
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, [this] { follow(); });
}

Qt::ApplicationState AppLifecycle::platformState() const
{
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return app->applicationState();
    return Qt::ApplicationActive;
}

Qt::ApplicationState AppLifecycle::state() const
{
    return m_hostState.value_or(platformState());
}

void AppLifecycle::setHostState(Qt::ApplicationState state)
{
    m_hostState = state;
    follow();
}

void AppLifecycle::clearHostState()
{
    m_hostState.reset();
    follow();
}

void AppLifecycle::follow()
{
    const Qt::ApplicationState now = state();
    if (now == m_last)
        return;
    // Stored before emitting, so a slot that reports a host state again is compared with the new
    // value.
    m_last = now;
    Q_EMIT stateChanged(now);
}

} // namespace corvela
