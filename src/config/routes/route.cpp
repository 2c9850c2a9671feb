/*
 * Ends a route once, whether its navigator removes it or it is destroyed first; pop and tapOutside
 * only ask the navigator, which calls back into dispose.
 */
#include "config/routes/route.h"

#include "config/routes/navigator.h"

namespace corvela {

Route::Route(QString name, QVariant argument, QUrl view, Options options)
    : m_name(std::move(name))
    , m_argument(std::move(argument))
    , m_view(std::move(view))
    , m_options(options)
{}

Route::~Route()
{
    dispose({});
}

void Route::setScreen(std::unique_ptr<QObject> screen)
{
    m_screen = std::move(screen);
}

void Route::pop(const QVariant &result)
{
    if (m_navigator && m_navigator->top() == this)
        m_navigator->pop(result);
}

void Route::tapOutside()
{
    if (isDialog() && m_options.barrierDismissible && m_navigator)
        m_navigator->removeRoute(this);
}

void Route::dispose(const QVariant &result)
{
    if (m_disposed)
        return;
    // Set before holders close and removed() is emitted, so a nested call returns at once and the
    // destructor's later call changes nothing.
    m_disposed = true;
    m_navigator = nullptr;
    for (auto &holder : m_stateHolders)
        holder->close();
    Q_EMIT removed();
    m_result->complete(result);
}

} // namespace corvela
