#pragma once
// Shows a bit of QML in a window of its own, as the development host shows the module, for the
// tests of what reads a window (the audits, the window driver).

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickView>
#include <QTest>

namespace corvela::test {

// Loads `qml` into `view` (made on `engine`) and shows it. Empty once the window is exposed,
// else what went wrong.
inline QString showScene(QQuickView &view, QQmlEngine &engine, const QByteArray &qml)
{
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("memory:/Scene.qml")));
    if (!QTest::qWaitFor([&component] { return !component.isLoading(); }))
        return QStringLiteral("the scene is still loading");
    if (!component.isReady())
        return component.errorString();
    view.setContent(QUrl(), &component, component.create());
    view.show();
    return QTest::qWaitForWindowExposed(&view) ? QString() : QStringLiteral("the window was never shown");
}

} // namespace corvela::test
