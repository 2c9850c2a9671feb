// The module's main button: full width, bold title, orange unless another colour is given;
// grey and deaf to taps while disabled; a spinner before the title while busy.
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
    // Work started by the button is under way (its controller ignores further taps).
    property bool busy: false
    signal tapped
    // The width that shows the whole title, for a button sized by its content.
    readonly property real naturalWidth: (icon.visible ? icon.width + content.spacing : 0)
                                         + (spinner.visible ? spinner.width + content.spacing : 0) + label.implicitWidth
                                         + 2 * padding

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
        Spinner {
            id: spinner
            visible: button.busy
            width: 18
            height: 18
            anchors.verticalCenter: parent.verticalCenter
            color: button.textColor
        }
        Image {
            id: icon
            visible: button.leftIcon !== "" && !button.busy
            source: button.leftIcon !== "" ? "qrc:/" + button.leftIcon : ""
            width: 20
            height: 20
            sourceSize.width: 40
            sourceSize.height: 40
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: label
            // On a second line, then ellipsised, rather than spilling past the button (large
            // system text).
            width: Math.min(implicitWidth, button.width - 2 * button.padding
                            - (icon.visible ? icon.width + content.spacing : 0)
                            - (spinner.visible ? spinner.width + content.spacing : 0))
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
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
