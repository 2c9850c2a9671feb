// One toast: the icon when there is one, and the message, on the toast's colour.
import QtQuick
import Corvela.Ride

Rectangle {
    id: toast
    property string message
    property color backgroundColor: "#FFEBEA"
    property color textColor: Theme.text
    property string iconRes

    implicitWidth: Math.min(row.implicitWidth + 32, 340)
    implicitHeight: row.implicitHeight + 24
    radius: 12
    color: backgroundColor
    border.color: Qt.darker(backgroundColor, 1.06)

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 8
        width: Math.min(implicitWidth, toast.width - 32)

        Image {
            visible: toast.iconRes !== ""
            source: toast.iconRes !== "" ? "qrc:/" + toast.iconRes : ""
            width: 20
            height: 20
            sourceSize.width: 40
            sourceSize.height: 40
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            id: label
            text: toast.message
            color: toast.textColor
            font.family: Theme.fontFamily
            font.pixelSize: Theme.textSize(14)
            wrapMode: Text.Wrap
            width: Math.min(implicitWidth, 340 - 32 - (toast.iconRes !== "" ? 28 : 0))
            anchors.verticalCenter: parent.verticalCenter
        }
    }
}
