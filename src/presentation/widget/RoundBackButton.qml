// A small white disc with a soft shadow holding the back arrow, named "Back" for screen readers
// unless the screen names it otherwise; taps land a little around the disc too (44 by 44).
import QtQuick
import Corvela.Ride

Item {
    id: button
    signal tapped
    width: 40
    height: 40
    Accessible.role: Accessible.Button
    Accessible.name: Shell.localization.tr("back")

    Rectangle {
        anchors.fill: parent
        anchors.topMargin: 2
        radius: width / 2
        color: "#1F0A3263"
    }
    Rectangle {
        anchors.fill: parent
        anchors.bottomMargin: 1
        radius: width / 2
        color: mouse.pressed ? "#F1F3F5" : "white"
        border.color: "#E6E9ED"
        Image {
            anchors.centerIn: parent
            width: 22
            height: 22
            source: "qrc:/res/image/ic_back.png"
            sourceSize.width: 44
            sourceSize.height: 44
        }
    }
    MouseArea {
        id: mouse
        anchors.fill: parent
        anchors.margins: -2
        onClicked: button.tapped()
    }
}
