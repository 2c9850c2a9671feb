#pragma once
// One entry of the screen stack: a named page or dialog, the controller of its view, and the
// state holders it owns. Closing the route closes them and hands its result to whoever pushed it.

#include "core/bloc/cubit.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariant>

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace corvela {

class Navigator;

// The address of a QML view of this module by its path under src/ ("presentation/view/...qml").
// The root view gives a route's view its controller as `screen`, which the view declares as a
// typed `required property` (docs/screens.md).
inline QUrl moduleView(const QString &pathUnderSrc)
{
    return QUrl(QStringLiteral("qrc:/Corvela/Ride/") + pathUnderSrc);
}

// What a route handed back, when it is a `T`: a result of another type, or none, is nothing.
template<typename T> std::optional<T> routeResult(const QVariant &result)
{
    if (result.metaType() != QMetaType::fromType<T>())
        return std::nullopt;
    return result.value<T>();
}

// The result a route hands back when it is removed; awaited by the push that opened it. The
// navigator continues the waiting push (see `Navigator`): the result alone never resumes it.
class RouteResult
{
public:
    // The first result counts; later ones are ignored.
    void complete(const QVariant &value)
    {
        if (!m_value)
            m_value = value;
    }
    bool isCompleted() const { return m_value.has_value(); }
    // Continues the push waiting for this completed result, once; nothing when none waits.
    void resumeWaiter()
    {
        if (!m_value)
            return;
        if (const auto waiter = std::exchange(m_waiter, {}))
            waiter.resume();
    }

    struct Awaiter
    {
        std::shared_ptr<RouteResult> state;
        bool await_ready() const noexcept { return state->m_value.has_value(); }
        void await_suspend(std::coroutine_handle<> h) noexcept { state->m_waiter = h; }
        QVariant await_resume() const { return *state->m_value; }
    };

private:
    std::optional<QVariant> m_value;
    std::coroutine_handle<> m_waiter;
};

enum class RouteKind { Page, Dialog };

struct RouteOptions
{
    RouteKind kind = RouteKind::Page;
    bool barrierDismissible = false; // a tap outside a dialog closes it
    bool backDismissible = true;     // the system back action closes the route
};

class Route : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString name READ name CONSTANT FINAL)
    Q_PROPERTY(QUrl view READ view CONSTANT FINAL)
    Q_PROPERTY(QObject *screen READ screen CONSTANT FINAL)
    Q_PROPERTY(bool isDialog READ isDialog CONSTANT FINAL)
    Q_PROPERTY(bool barrierDismissible READ barrierDismissible CONSTANT FINAL)
public:
    using Kind = RouteKind;
    using Options = RouteOptions;

    Route(QString name, QVariant argument, QUrl view, Options options = {});
    ~Route() override;

    const QString &name() const { return m_name; }
    const QVariant &argument() const { return m_argument; }
    QUrl view() const { return m_view; }
    QObject *screen() const { return m_screen.get(); }
    bool isDialog() const { return m_options.kind == Kind::Dialog; }
    bool barrierDismissible() const { return m_options.barrierDismissible; }
    bool backDismissible() const { return m_options.backDismissible; }
    // Set while the route is on a navigator's stack.
    Navigator *navigator() const { return m_navigator; }

    // The route owns its view's controller.
    void setScreen(std::unique_ptr<QObject> screen);
    // What the system back action does on this route instead of closing it (the first screen
    // closes the module); the action must not outlive what it captures.
    void setBackAction(std::function<void()> action) { m_backAction = std::move(action); }
    const std::function<void()> &backAction() const { return m_backAction; }

    // Keeps `holder` until the route is removed, and closes it then. Returns it.
    template<typename T> std::shared_ptr<T> addStateHolder(std::shared_ptr<T> holder)
    {
        m_stateHolders.push_back(holder);
        return holder;
    }

    // Pops this route with `result` when it is the top of its navigator (views call this).
    Q_INVOKABLE void pop(const QVariant &result = {});
    // A tap on the barrier around a dialog.
    Q_INVOKABLE void tapOutside();

    std::shared_ptr<RouteResult> result() const { return m_result; }

Q_SIGNALS:
    // The push that put the route on its navigator's stack is done (a screen starts its work here,
    // so that whatever it opens goes above it).
    void pushed();
    // The route left the stack; its view is going away.
    void removed();

private:
    friend class Navigator;
    // Called by the navigator when the route leaves the stack.
    void dispose(const QVariant &result);

    QString m_name;
    QVariant m_argument;
    QUrl m_view;
    Options m_options;
    std::unique_ptr<QObject> m_screen;
    std::function<void()> m_backAction;
    std::vector<std::shared_ptr<CubitBase>> m_stateHolders;
    std::shared_ptr<RouteResult> m_result = std::make_shared<RouteResult>();
    Navigator *m_navigator = nullptr; // the stack it is on; cleared when removed
    bool m_disposed = false;
};

} // namespace corvela
