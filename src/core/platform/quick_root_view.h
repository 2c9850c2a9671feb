#pragma once
// The root view in a Qt Quick window of the module's own: the shell (navigator, translations,
// toasts) in the run's language with the home screen at the bottom of the stack.

#include "core/platform/root_view.h"

#include <QSize>

#include <memory>

class QQmlEngine;
class QQuickView;
class QQuickWindow;

namespace corvela {

class AppShell;

class QuickRootView : public RootView
{
public:
    // `size` in logical points; empty keeps the view's own size.
    explicit QuickRootView(QSize size = {});
    ~QuickRootView() override;

    void show(const QLocale &locale) override;

    // The window once shown (screenshots), else null.
    QQuickWindow *window() const;
    AppShell *shell() const { return m_shell.get(); }

private:
    QSize m_size;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<AppShell> m_shell;
    std::unique_ptr<QQuickView> m_view;
};

} // namespace corvela
