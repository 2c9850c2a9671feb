#include "config/routes/navigator.h"

#include "core/async/detached.h"
#include "core/logger.h"

namespace corvela {

Navigator::Navigator(RouteFactory factory, QObject *parent)
    : QAbstractListModel(parent)
    , m_factory(std::move(factory))
{}

Navigator::~Navigator()
{
    m_closing = true;
    // Top first, like popping them one by one: every waiting caller gets its null result.
    while (!m_stack.empty()) {
        auto route = std::move(m_stack.back());
        m_stack.pop_back();
        route->dispose({});
        m_ended.push_back(route->result());
    }
    // No loop turn may come for a navigator that is gone: the waiting pushes continue now, or
    // their coroutines would stay suspended (and allocated) for good.
    resumeEnded();
}

std::unique_ptr<Route> Navigator::build(const QString &name, const QVariant &argument) const
{
    auto route = m_factory ? m_factory(name, argument) : nullptr;
    if (!route)
        Logger::debug(QStringLiteral("No route for ") + name);
    return route;
}

QCoro::Task<QVariant> Navigator::push(const QString &name, const QVariant &argument)
{
    auto route = build(name, argument);
    if (!route)
        co_return QVariant();
    auto pushing = pushRoute(std::move(route));
    co_return co_await pushing;
}

QCoro::Task<QVariant> Navigator::pushRoute(std::unique_ptr<Route> route)
{
    // The awaiter is a named local: g++ 12 destroys an aggregate temporary inside a co_await
    // expression twice (here: one shared_ptr release too many, and the result is freed under
    // the route). Never co_await a brace-initialised temporary that owns something.
    const QPointer<Route> pushed = route.get();
    RouteResult::Awaiter completion{append(std::move(route))};
    announce(pushed);
    co_return co_await completion;
}

QCoro::Task<QVariant> Navigator::pushAndRemoveUntilFirst(const QString &name, const QVariant &argument)
{
    auto route = build(name, argument);
    if (!route)
        co_return QVariant();
    const QPointer<Route> pushed = route.get();
    RouteResult::Awaiter completion{append(std::move(route))};
    // The new route is on top before the ones below it go, so the view never shows them in between.
    while (depth() > 2)
        removeAt(depth() - 2, {});
    announce(pushed);
    co_return co_await completion;
}

std::shared_ptr<RouteResult> Navigator::append(std::unique_ptr<Route> route)
{
    auto result = route->result();
    if (m_closing) {
        // A caller resumed by the destructor pushed again: nothing opens, its push ends at once.
        route->dispose({});
        return result;
    }
    route->m_navigator = this;
    const int row = depth();
    beginInsertRows({}, row, row);
    m_stack.push_back(std::move(route));
    endInsertRows();
    Q_EMIT stackChanged();
    return result;
}

void Navigator::announce(Route *route)
{
    if (route && route->navigator() == this)
        Q_EMIT route->pushed();
}

bool Navigator::pop(const QVariant &result)
{
    if (depth() <= 1)
        return false;
    removeAt(depth() - 1, result);
    return true;
}

void Navigator::removeRoute(Route *route, const QVariant &result)
{
    for (int i = 0; i < depth(); ++i) {
        if (m_stack[std::size_t(i)].get() == route) {
            removeAt(i, result);
            return;
        }
    }
}

bool Navigator::handleBack()
{
    Route *route = top();
    if (!route || !route->backDismissible())
        return false;
    if (const auto &action = route->backAction()) {
        // A copy: the action may remove the route.
        const auto run = action;
        run();
        return true;
    }
    return pop();
}

void Navigator::open(const QString &name, const QVariant &argument)
{
    startDetached(push(name, argument));
}

void Navigator::removeAt(int index, const QVariant &result)
{
    beginRemoveRows({}, index, index);
    std::unique_ptr<Route> route = std::move(m_stack[std::size_t(index)]);
    m_stack.erase(m_stack.begin() + index);
    endRemoveRows();
    Q_EMIT stackChanged();
    route->dispose(result);
    // The caller continues on the next loop turn, never inside the removal that ended its route.
    m_ended.push_back(route->result());
    if (m_ended.size() == 1)
        QMetaObject::invokeMethod(this, &Navigator::resumeEnded, Qt::QueuedConnection);
    // The view of the route may still be unwinding from the tap that removed it.
    route.release()->deleteLater();
}

void Navigator::resumeEnded()
{
    // A resumed caller may push, pop or even destroy this navigator: nothing of it is used after.
    const auto ended = std::exchange(m_ended, {});
    for (const auto &result : ended)
        result->resumeWaiter();
}

QStringList Navigator::names() const
{
    QStringList out;
    for (const auto &r : m_stack)
        out.append(r->name());
    return out;
}

int Navigator::firstVisibleIndex() const
{
    for (int i = depth() - 1; i >= 0; --i) {
        if (!m_stack[std::size_t(i)]->isDialog())
            return i;
    }
    return 0;
}

int Navigator::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : depth();
}

QVariant Navigator::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= depth())
        return {};
    Route *route = routeAt(index.row());
    switch (role) {
    case RouteRole:
        return QVariant::fromValue<QObject *>(route);
    case ViewRole:
        return route->view();
    case ScreenRole:
        return QVariant::fromValue(route->screen());
    case IsDialogRole:
        return route->isDialog();
    default:
        return {};
    }
}

QHash<int, QByteArray> Navigator::roleNames() const
{
    return {{RouteRole, "route"}, {ViewRole, "view"}, {ScreenRole, "screen"}, {IsDialogRole, "isDialog"}};
}

} // namespace corvela
