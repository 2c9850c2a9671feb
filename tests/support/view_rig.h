#pragma once
// Where a QML view is tested offscreen, in a phone-sized Qt Quick window of the module: load a
// view with its controller (or place a bit of QML), find items by their accessible name, tap
// them, read what they show, save a picture.
//
//     ScreenRig rig;                       // the controller's services, shared with the view
//     ViewRig views(rig.shell());
//     QQuickItem *page = views.load(rig.navigator().routeAt(1));
//     views.tap(views.find(QStringLiteral("Add new")));

#include <QQmlEngine>
#include <QQuickWindow>
#include <QSize>

#include <memory>

class QQuickItem;

namespace corvela {
class AppShell;
class Route;
} // namespace corvela

namespace corvela::test {

class ViewRig
{
public:
    // The views see `shell` as their `Shell` (texts, navigator, toasts).
    explicit ViewRig(AppShell &shell, QSize size = QSize(390, 844));
    ~ViewRig();
    ViewRig(const ViewRig &) = delete;
    ViewRig &operator=(const ViewRig &) = delete;

    // Shows the view of `route` with its controller as the root view does; null (and the QML
    // errors logged) when it does not load.
    QQuickItem *load(Route *route);
    // Shows a bit of QML that imports QtQuick and the module; null when it does not load.
    QQuickItem *place(const QByteArray &qml);

    // The visible item whose accessible name is `name`; null when there is none.
    QQuickItem *find(const QString &name) const;
    // The texts of the visible Text items, in item order (what the screen shows).
    QStringList texts() const;
    // The visible Text item that shows `text`; null when there is none.
    QQuickItem *findText(const QString &text) const;
    // A click in the middle of `item`; false when it is missing or outside the window.
    bool tap(QQuickItem *item);
    // Types `text` (Latin-1) key by key into whatever has the keyboard focus.
    void type(const QString &text);
    // Waits for the scene to settle (bindings, loaders, images).
    void settle(int ms = 50);
    // Saves the window as a PNG.
    bool grab(const QString &path);
    // Saves the window as <CORVELA_SCREEN_PNG>`name`.png when that variable is set, for a person to
    // look at; true when saved or not asked for.
    bool saveIfAsked(const QString &name);

    QQuickWindow *window() const { return m_window.get(); }
    QQmlEngine &engine() { return *m_engine; }

private:
    QQuickItem *show(QObject *object, QQmlComponent &component);

    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    QSize m_size;
};

} // namespace corvela::test
