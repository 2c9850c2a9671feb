// The saved places as rows (icon, name, address on one line) with the add row last; with no
// places, only the add row. The list takes the height of its rows and does not scroll by itself.
pragma ComponentBehavior: Bound

import QtQuick
import Corvela.Ride

Column {
    id: widget
    required property SavePlaceListModel places
    signal placeTapped(int index)
    signal addTapped

    Rectangle {
        visible: widget.places.count > 0
        width: widget.width
        height: 12
        color: Theme.pageGround
    }

    Repeater {
        model: widget.places

        delegate: Rectangle {
            id: row
            required property int index
            required property string name
            required property string address

            width: widget.width
            height: 68
            color: rowMouse.pressed ? Theme.pressed : "white"
            Accessible.role: Accessible.Button
            Accessible.name: row.name

            Rectangle {
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 36
                radius: 18
                color: Theme.primarySoft
                Image {
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    source: "qrc:/res/image/ic_save_place.png"
                    sourceSize.width: 40
                    sourceSize.height: 40
                }
            }
            Column {
                x: 64
                width: parent.width - 64 - 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 3
                Text {
                    width: parent.width
                    text: row.name
                    elide: Text.ElideRight
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textSize(16)
                    font.weight: Font.DemiBold
                }
                Text {
                    width: parent.width
                    text: row.address
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.subtleText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textSize(13)
                }
            }
            Rectangle {
                x: 64
                anchors.bottom: parent.bottom
                width: parent.width - 64
                height: 1
                color: Theme.divider
            }
            MouseArea {
                id: rowMouse
                anchors.fill: parent
                onClicked: widget.placeTapped(row.index)
            }
        }
    }

    Rectangle {
        visible: widget.places.count > 0
        width: widget.width
        height: 12
        color: Theme.pageGround
    }

    Rectangle {
        id: addRow
        width: widget.width
        height: 68
        color: addMouse.pressed ? Theme.pressed : "white"
        Accessible.role: Accessible.Button
        Accessible.name: addTitle.text

        Image {
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 36
            height: 36
            source: "qrc:/res/image/ic_add_save_place.png"
            sourceSize.width: 72
            sourceSize.height: 72
        }
        Column {
            x: 64
            width: parent.width - 64 - 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3
            Text {
                id: addTitle
                width: parent.width
                text: Shell.localization.tr("add_new")
                elide: Text.ElideRight
                color: Theme.primary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textSize(16)
                font.weight: Font.DemiBold
            }
            Text {
                width: parent.width
                text: Shell.localization.tr("save_your_favorite_places")
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.subtleText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textSize(13)
            }
        }
        MouseArea {
            id: addMouse
            anchors.fill: parent
            onClicked: widget.addTapped()
        }
    }
}
