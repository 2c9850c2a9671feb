#pragma once
// Whether the app the module lives in is in the foreground: the platform's application state,
// unless the host app reports it itself (a native host learns it from its own platform and
// passes it on). Screens that refresh on returning to the foreground listen here.

#include <QObject>

#include <optional>

namespace corvela {

class AppLifecycle : public QObject
{
    Q_OBJECT
public:
    // The one of this process (made on first use, following the Qt application when one exists).
    static AppLifecycle &instance();

    Qt::ApplicationState state() const;
    // The host's report; from then on the platform's own state is ignored.
    void setHostState(Qt::ApplicationState state);
    // Back to following the platform (a module destroyed by its host).
    void clearHostState();

Q_SIGNALS:
    void stateChanged(Qt::ApplicationState state);

private:
    AppLifecycle();
    void follow();
    Qt::ApplicationState platformState() const;

    std::optional<Qt::ApplicationState> m_hostState;
    Qt::ApplicationState m_last = Qt::ApplicationActive;
};

} // namespace corvela
