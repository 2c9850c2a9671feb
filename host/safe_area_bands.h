#pragma once
// What a phone draws over an app that reaches edge to edge: the status bar band at the top (the
// clock and battery) and the home indicator at the bottom, drawn into the module's window once it
// shows, over everything the module draws. They take no taps and are nothing a screen reader
// reads; the accessibility audit finds controls that stand under them.

#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QTimer>

#include <functional>

namespace corvela::host {

class SafeAreaBands : public QObject
{
    Q_OBJECT
public:
    // The object name of the two bands' items, by which the audit tells them.
    static constexpr const char *kObjectName = "safeAreaBand";

    SafeAreaBands(int top, int bottom, std::function<QQuickWindow *()> window);

private:
    void lookForWindow();

    int m_top;
    int m_bottom;
    std::function<QQuickWindow *()> m_window;
    QTimer m_windowWait;
};

} // namespace corvela::host
