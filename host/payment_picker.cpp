/*
 * Shows a small QML window with one button per payment option and turns the click into JSON.
 * pick() is a coroutine: it compiles the embedded QML, opens the window, relays the window's
 * chosen signal to the picker's own finished signal and sleeps until that fires. The index it
 * carries selects an entry of m_options.
 */
#include "payment_picker.h"

#include <QCoroSignal>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>
#include <memory>

namespace corvela::host {

namespace {

const char *pickerQml = R"(
import QtQuick
import QtQuick.Window
Window {
    id: win
    property var labels: []
    property string heading: ""
    signal chosen(int index)
    width: 320; height: 80 + labels.length * 48
    visible: true
    Column {
        anchors.fill: parent; anchors.margins: 12; spacing: 8
        Text { text: win.heading; font.bold: true; font.pixelSize: 16 }
        Repeater {
            model: win.labels
            Rectangle {
                required property int index
                required property string modelData
                width: parent.width; height: 40; radius: 6; color: "#FE5F00"
                Text { anchors.centerIn: parent; color: "white"; text: parent.modelData }
                MouseArea { anchors.fill: parent; onClicked: win.chosen(parent.index) }
            }
        }
    }
    onClosing: win.chosen(-1)
}
)";

} // namespace

PaymentPicker::PaymentPicker(QList<PaymentOption> options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
{}

QCoro::Task<Json> PaymentPicker::pick(QString title)
{
    // The picker may be destroyed while the coroutine sleeps, so self is tested after each
    // co_await before a member is touched.
    QPointer self(this);
    auto engine = std::make_unique<QQmlEngine>();
    QQmlComponent component(engine.get());
    component.setData(pickerQml, QUrl(QStringLiteral("memory:/PaymentPicker.qml")));
    // An address of an unknown scheme counts as remote: its imports may still be loading.
    while (component.isLoading()) {
        auto loaded = qCoro(&component, &QQmlComponent::statusChanged);
        co_await loaded;
        if (!self)
            co_return Json(nullptr);
    }
    if (!component.isReady()) {
        std::fprintf(stderr, "corvela-host: the payment picker cannot be shown: %s\n",
                     qPrintable(component.errorString()));
        co_return Json(nullptr);
    }
    QStringList labels;
    for (const PaymentOption &o : m_options)
        labels.append(o.label);
    std::unique_ptr<QObject> window(component.createWithInitialProperties(
        {{QStringLiteral("labels"), labels}, {QStringLiteral("heading"), title}}));
    if (!window)
        co_return Json(nullptr);
    // chosen is declared in QML and has no C++ member pointer, which leaves the string-based
    // connect.
    connect(window.get(), SIGNAL(chosen(int)), this, SIGNAL(finished(int)));
    auto finished = qCoro(this, &PaymentPicker::finished);
    const int index = co_await finished;
    if (!self)
        co_return Json(nullptr);
    // The QML handler that emitted chosen may still be on the stack, so both objects are deleted
    // from the event loop instead of here; the window is posted first because it depends on the
    // engine.
    window.release()->deleteLater();
    engine.release()->deleteLater();
    // Closing the window sends -1 and ends here; with three options the valid indexes are 0 to 2.
    if (index < 0 || index >= m_options.size())
        co_return Json(nullptr);
    const PaymentOption &o = m_options.at(index);
    co_return Json{{"code", o.code.toStdString()},
                   {"method_id", o.methodId ? Json(o.methodId->toStdString()) : Json(nullptr)}};
}

} // namespace corvela::host
