#pragma once
// The root view in a Qt Quick window of the module's own: the shell (navigator, translations,
// toasts) in the run's language with the home screen at the bottom of the stack. Whoever embeds
// the module makes it with the registry the shell's services are added to.

#include "core/platform/root_view.h"

#include <QSize>

#include <memory>

class QQmlEngine;
class QQuickView;
class QQuickWindow;

namespace corvela {

class AppShell;
class Injector;

class QuickRootView : public RootView
{
public:
    // `size` in logical points; empty keeps the view's own size.
    explicit QuickRootView(Injector &registry, QSize size = {});
    ~QuickRootView() override;

    void show(const QLocale &locale) override;

    // The window once shown (screenshots, a host that places it), else null.
    QQuickWindow *window() const;
    // The window's size in logical points, now and for a window shown later; empty keeps it.
    void resize(QSize size);
    // What the phone covers of the window at the top and bottom, in logical points.
    void setSafeArea(qreal top, qreal bottom);
    // The system back action: whether the module did something with it (closed a screen or a
    // sheet, or is leaving from its first screen).
    bool handleBack();
    AppShell *shell() const { return m_shell.get(); }

private:
    Injector &m_registry;
    QSize m_size;
    qreal m_topInset = 0;
    qreal m_bottomInset = 0;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<AppShell> m_shell;
    std::unique_ptr<QQuickView> m_view;
};

} // namespace corvela
