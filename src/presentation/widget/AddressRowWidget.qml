// One row of an address list: an icon, a title and a subtitle (one line unless `subtitleLines`
// says more), a divider indented to the text; the whole row is one button named after its title.
// An owner that places something at the right end (a logo) reserves its width with
// `trailingWidth`.
import QtQuick
import Corvela.Ride

Rectangle {
    id: placeRow
    property string icon
    property string title
    property string subtitle
    property color titleColor: Theme.text
    property real trailingWidth: 0
    property int subtitleLines: 1
    signal tapped

    implicitWidth: 358
    // Large text makes the row taller rather than clipping its two lines.
    height: Math.max(64, texts.implicitHeight + 16)
    color: placeMouse.pressed ? Theme.pressed : "white"
    Accessible.role: Accessible.Button
    Accessible.name: placeRow.title

    Image {
        x: 16
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24
        source: placeRow.icon
        sourceSize.width: 48
        sourceSize.height: 48
    }
    Column {
        id: texts
        x: 56
        width: parent.width - 56 - 16 - (placeRow.trailingWidth > 0 ? placeRow.trailingWidth + 8 : 0)
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3
        Text {
            width: parent.width
            text: placeRow.title
            elide: Text.ElideRight
            maximumLineCount: 1
            color: placeRow.titleColor
            font.family: Theme.fontFamily
            font.pixelSize: Theme.textSize(16)
            font.weight: Font.DemiBold
        }
        Text {
            width: parent.width
            visible: text !== ""
            text: placeRow.subtitle
            wrapMode: Text.WordWrap
            elide: Text.ElideRight
            maximumLineCount: placeRow.subtitleLines
            color: Theme.subtleText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.textSize(13)
        }
    }
    Rectangle {
        x: 56
        anchors.bottom: parent.bottom
        width: parent.width - 56
        height: 1
        color: Theme.divider
    }
    MouseArea {
        id: placeMouse
        anchors.fill: parent
        onClicked: placeRow.tapped()
    }
}
