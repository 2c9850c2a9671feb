// The floor that bench_startup measures the module against: a bare Qt Quick window with one
// rectangle and one text, the size of the host's phone window. Prints "first frame" once its
// first frame is shown and stays open until it is stopped.

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(R"(
import QtQuick
Window {
    width: 390
    height: 844
    visible: true
    Rectangle {
        anchors.fill: parent
        color: "#F5F5F5"
        Text { anchors.centerIn: parent; text: "Where to?"; font.pixelSize: 20 }
    }
}
)");
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return 1;
    QObject::connect(
        window, &QQuickWindow::frameSwapped, &app,
        [] {
            static bool reported = false;
            if (reported)
                return;
            reported = true;
            std::printf("first frame\n");
            std::fflush(stdout);
        },
        Qt::QueuedConnection);
    return app.exec();
}
