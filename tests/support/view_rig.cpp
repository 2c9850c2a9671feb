/*
 * Shows one QML item at a time in a window and inspects it by walking the visible item tree. Both
 * load and place end in show, which replaces the window and with it the item shown before. The
 * lookups, taps and pictures work on whatever window is current, and before the first show they
 * give null, an empty list or false.
 */
#include "support/view_rig.h"

#include "config/routes/route.h"
#include "presentation/app_shell.h"
#include "presentation/app_theme.h"

#include <QQmlComponent>
#include <QQuickItem>
#include <QTest>

namespace corvela::test {

namespace {

// The accessible name an item was given in QML (its Accessible attached object is a child).
QString accessibleName(const QQuickItem *item)
{
    // The attached type is private to Qt Quick, so it is matched by class name and read through
    // its property.
    for (const QObject *child : item->children()) {
        if (qstrcmp(child->metaObject()->className(), "QQuickAccessibleAttached") == 0)
            return child->property("name").toString();
    }
    return {};
}

// Every item under `root` that is visible, parents before children.
QList<QQuickItem *> visibleItems(QQuickItem *root)
{
    QList<QQuickItem *> out;
    QList<QQuickItem *> todo{root};
    while (!todo.isEmpty()) {
        QQuickItem *item = todo.takeFirst();
        // Skipping a hidden item skips its whole subtree, because its children are never queued.
        if (!item->isVisible())
            continue;
        out.append(item);
        // Children go in front of the waiting siblings, which makes the walk depth first: a root
        // holding A and B, with A1 inside A, gives root, A, A1, B.
        todo = item->childItems() + todo;
    }
    return out;
}

} // namespace

ViewRig::ViewRig(AppShell &shell, QSize size)
    : m_engine(std::make_unique<QQmlEngine>())
    , m_size(size)
{
    // Comes before any component is created, so that views find Shell from their first binding on.
    shell.install(*m_engine);
    // CORVELA_TEXT_SCALE=1.5 shows the views with the phone's text half as large again.
    if (const QByteArray scale = qgetenv("CORVELA_TEXT_SCALE");
        !scale.isEmpty() && !AppTheme::setTextScale(scale.toDouble()))
        qWarning("CORVELA_TEXT_SCALE=%s is not a factor from 0.5 to 3", scale.constData());
}

ViewRig::~ViewRig()
{
    // The window and its items go before the engine they were made by.
    m_window.reset();
    m_engine.reset();
}

QQuickItem *ViewRig::show(QObject *object, QQmlComponent &component)
{
    // Null both when creation failed and when the root object is not an item; deleting a null
    // object does nothing.
    auto *item = qobject_cast<QQuickItem *>(object);
    if (!item) {
        qWarning() << component.errors();
        delete object;
        return nullptr;
    }
    // The previous window and its item are destroyed here, so item pointers from an earlier load
    // or place must not be used afterwards.
    m_window = std::make_unique<QQuickWindow>();
    m_window->resize(m_size);
    // The visual parent makes the item appear in the window; the QObject parent makes the window
    // own and delete it.
    item->setParentItem(m_window->contentItem());
    item->setParent(m_window.get());
    m_window->show();
    if (!QTest::qWaitForWindowExposed(m_window.get()))
        return nullptr;
    return item;
}

QQuickItem *ViewRig::load(Route *route)
{
    QQmlComponent component(m_engine.get(), route->view());
    // Passed at creation rather than set afterwards, so required properties are satisfied and the
    // first bindings already see the controller.
    const QVariantMap properties{{QStringLiteral("screen"), QVariant::fromValue(route->screen())},
                                 {QStringLiteral("route"), QVariant::fromValue<QObject *>(route)}};
    QQuickItem *page = show(component.createWithInitialProperties(properties), component);
    if (!page)
        return nullptr;
    // A screen fills the window, and its view goes with its route, as in the root view.
    page->setSize(m_size);
    // With page as the context object, the connection ends if the window deletes the page first.
    // Hiding takes effect at once, so find and texts stop seeing the page before the deferred
    // delete runs.
    QObject::connect(route, &Route::removed, page, [page] {
        page->setVisible(false);
        page->deleteLater();
    });
    return page;
}

QQuickItem *ViewRig::place(const QByteArray &qml)
{
    QQmlComponent component(m_engine.get());
    component.setData("import QtQuick\nimport Corvela.Ride\n" + qml, QUrl(QStringLiteral("file:///placed.qml")));
    return show(component.create(), component);
}

QQuickItem *ViewRig::find(const QString &name) const
{
    if (!m_window)
        return nullptr;
    for (QQuickItem *item : visibleItems(m_window->contentItem())) {
        if (accessibleName(item) == name)
            return item;
    }
    return nullptr;
}

QStringList ViewRig::texts() const
{
    QStringList out;
    if (!m_window)
        return out;
    for (QQuickItem *item : visibleItems(m_window->contentItem())) {
        if (item->inherits("QQuickText"))
            out.append(item->property("text").toString());
    }
    return out;
}

QQuickItem *ViewRig::findText(const QString &text) const
{
    if (!m_window)
        return nullptr;
    for (QQuickItem *item : visibleItems(m_window->contentItem())) {
        if (item->inherits("QQuickText") && item->property("text").toString() == text)
            return item;
    }
    return nullptr;
}

bool ViewRig::tap(QQuickItem *item)
{
    if (!item || !m_window)
        return false;
    const QPoint center = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    // The right and bottom edges are outside: in a window 390 wide, a centre at x 389 is clicked
    // and one at 390 is refused.
    if (!QRect(QPoint(0, 0), m_window->size()).contains(center))
        return false;
    QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, center);
    return true;
}

void ViewRig::type(const QString &text)
{
    if (!m_window)
        return;
    for (const QChar c : text)
        QTest::keyClick(m_window.get(), c.toLatin1());
}

void ViewRig::settle(int ms)
{
    QTest::qWait(ms);
}

bool ViewRig::grab(const QString &path)
{
    return m_window && m_window->grabWindow().save(path);
}

bool ViewRig::saveIfAsked(const QString &name)
{
    const QString prefix = qEnvironmentVariable("CORVELA_SCREEN_PNG");
    // The prefix is joined as it stands, so a folder needs its trailing slash: "out/" and "home"
    // give out/home.png.
    return prefix.isEmpty() || grab(prefix + name + QStringLiteral(".png"));
}

} // namespace corvela::test
