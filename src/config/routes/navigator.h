#pragma once
// The screen stack of the module. Screens are opened by name through a route factory (the app's
// route table); the QML root view mirrors this stack as a list model and keeps none of its own.

#include "config/routes/route.h"

#include <QAbstractListModel>
#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace corvela {

class Navigator : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int depth READ depth NOTIFY stackChanged FINAL)
    Q_PROPERTY(int firstVisibleIndex READ firstVisibleIndex NOTIFY stackChanged FINAL)
    Q_PROPERTY(QObject *top READ topObject NOTIFY stackChanged FINAL)
public:
    // Builds the route for a name and argument, or nothing when the name has no route.
    using RouteFactory = std::function<std::unique_ptr<Route>(const QString &name, const QVariant &argument)>;

    enum Roles { RouteRole = Qt::UserRole + 1, ViewRole, ScreenRole, IsDialogRole };

    explicit Navigator(RouteFactory factory, QObject *parent = nullptr);
    ~Navigator() override;

    // Opens the route named `name` on top. Completes with the result the route is popped with
    // (null when it hands none back, or at once when the name has no route: nothing opens then),
    // on the loop turn after the pop. A navigator that is destroyed completes every waiting push
    // at once with null: a caller resumed that way must check that its owner still exists.
    QCoro::Task<QVariant> push(const QString &name, const QVariant &argument = {});
    // Puts a route built elsewhere (a dialog) on top; completes like push.
    QCoro::Task<QVariant> pushRoute(std::unique_ptr<Route> route);
    // Opens `name` like push and completes with its result when that is a `T`, else with nothing.
    template<typename T> QCoro::Task<std::optional<T>> pushFor(QString name, QVariant argument = {})
    {
        auto pending = push(name, argument);
        const QVariant result = co_await pending;
        co_return routeResult<T>(result);
    }
    // Opens `name` and removes every route between it and the first one of the stack.
    QCoro::Task<QVariant> pushAndRemoveUntilFirst(const QString &name, const QVariant &argument = {});

    // Removes the top route, handing `result` back to its caller. The first route is never popped:
    // returns false then.
    Q_INVOKABLE bool pop(const QVariant &result = {});
    // Removes `route` wherever it is, leaving the routes above it as they are.
    void removeRoute(Route *route, const QVariant &result = {});
    // The system back action: runs the top route's back action when it has one, else closes it
    // unless it refuses (a non-dismissible dialog, the loading indicator) or it is the first route.
    // Returns whether it did either.
    Q_INVOKABLE bool handleBack();
    // For views: opens a route without waiting for its result.
    Q_INVOKABLE void open(const QString &name, const QVariant &argument = {});

    int depth() const { return int(m_stack.size()); }
    Route *top() const { return m_stack.empty() ? nullptr : m_stack.back().get(); }
    Route *routeAt(int index) const { return m_stack.at(std::size_t(index)).get(); }
    QStringList names() const;
    // The lowest route the view must draw: the topmost page (dialogs show what lies below them).
    int firstVisibleIndex() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void stackChanged();

private:
    QObject *topObject() const { return top(); }
    // The route the factory makes for `name`; null (and logged) when there is none.
    std::unique_ptr<Route> build(const QString &name, const QVariant &argument) const;
    std::shared_ptr<RouteResult> append(std::unique_ptr<Route> route);
    // Tells a route that was just put on the stack (and is still on it) that its push is done.
    void announce(Route *route);
    void removeAt(int index, const QVariant &result);
    // Continues the pushes of the routes removed since the last call.
    void resumeEnded();

    RouteFactory m_factory;
    std::vector<std::unique_ptr<Route>> m_stack;
    // Results handed back whose pushes have not continued yet.
    std::vector<std::shared_ptr<RouteResult>> m_ended;
    bool m_closing = false; // in the destructor
};

} // namespace corvela
