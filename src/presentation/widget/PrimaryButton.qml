// The module's main button: full width, bold title, orange unless another colour is given;
// grey and deaf to taps while disabled.
import QtQuick
import Corvela.Ride

Rectangle {
    id: button
    property string title
    property color buttonColor: Theme.primary
    property color textColor: "white"
    property string leftIcon
    property real padding: 12
    property bool enabled: true
    signal tapped

    Accessible.role: Accessible.Button
    Accessible.name: title

    implicitWidth: 320
    // Never below the smallest comfortable tap target.
    implicitHeight: Math.max(48, content.implicitHeight + 2 * padding)
    radius: 10
    color: !enabled ? Theme.disabled : mouse.pressed ? Qt.darker(buttonColor, 1.1) : buttonColor

    Row {
        id: content
        anchors.centerIn: parent
        spacing: 8
        Image {
            id: icon
            visible: button.leftIcon !== ""
            source: button.leftIcon !== "" ? "qrc:/" + button.leftIcon : ""
            width: 20
            height: 20
            sourceSize.width: 40
            sourceSize.height: 40
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            // Large system text shrinks to the button's width rather than spill out of it.
            width: Math.min(implicitWidth, button.width - 16 - (icon.visible ? icon.width + content.spacing : 0))
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 12
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
            text: button.title
            color: button.textColor
            font.family: Theme.fontFamily
            font.pixelSize: Theme.textSize(16)
            font.bold: true
            anchors.verticalCenter: parent.verticalCenter
        }
    }

    MouseArea {
        id: mouse
        anchors.fill: parent
        enabled: button.enabled
        onClicked: button.tapped()
    }
}
