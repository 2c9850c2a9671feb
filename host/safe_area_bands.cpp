/*
 * Draws imitation phone bars over the module's window, from QML text held in this code. The
 * constructor only starts a timer that asks a callback for the window; once that gives a
 * QQuickView with an engine and a content item, the timer stops and the bars are created and
 * attached there. From then on the window's item tree owns them.
 */
#include "safe_area_bands.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>

namespace corvela::host {

namespace {

// A light status bar (the clock and a battery) and a dark home indicator bar.
constexpr char kBands[] = R"(
import QtQuick
Item {
    id: bands
    property int topInset
    property int bottomInset
    anchors.fill: parent
    z: 1000000
    Rectangle {
        objectName: "safeAreaBand"
        width: parent.width
        height: bands.topInset
        visible: height > 0
        color: "#E6FFFFFF"
        Accessible.ignored: true
        Text {
            x: 28
            anchors.verticalCenter: parent.verticalCenter
            text: "9:41"
            font.pixelSize: 15
            font.bold: true
            color: "black"
        }
        Rectangle {
            anchors.right: parent.right
            anchors.rightMargin: 24
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 11
            radius: 3
            color: "black"
        }
    }
    Item {
        objectName: "safeAreaBand"
        anchors.bottom: parent.bottom
        width: parent.width
        height: bands.bottomInset
        visible: height > 0
        Accessible.ignored: true
        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 8
            width: 134
            height: 5
            radius: 2.5
            color: "black"
        }
    }
}
)";

} // namespace

SafeAreaBands::SafeAreaBands(int top, int bottom, std::function<QQuickWindow *()> window)
    : m_top(top)
    , m_bottom(bottom)
    , m_window(std::move(window))
{
    // The callback is asked every 20 ms, so it must not be empty and must stay callable until a
    // view turns up.
    m_windowWait.setInterval(20);
    connect(&m_windowWait, &QTimer::timeout, this, &SafeAreaBands::lookForWindow);
    m_windowWait.start();
}

void SafeAreaBands::lookForWindow()
{
    auto *view = qobject_cast<QQuickView *>(m_window());
    if (!view || !view->engine() || !view->contentItem())
        return;
    // Stopped before anything is created: there is one attempt, and a QML failure warns once
    // instead of every 20 ms.
    m_windowWait.stop();
    QQmlComponent component(view->engine());
    component.setData(kBands, QUrl());
    // An inset of 0 gives its band height 0, which the QML hides.
    auto *bands = qobject_cast<QQuickItem *>(component.createWithInitialProperties(
        {{QStringLiteral("topInset"), m_top}, {QStringLiteral("bottomInset"), m_bottom}}));
    if (!bands) {
        qWarning("corvela-host: cannot draw the safe area: %s", qPrintable(component.errorString()));
        return;
    }
    // The window's content item owns the bands from now on and deletes them with itself.
    bands->setParent(view->contentItem());
    // The QObject parent only governs lifetime; the visual parent makes the bands appear and gives
    // `anchors.fill: parent` its size.
    bands->setParentItem(view->contentItem());
}

} // namespace corvela::host
