// The recently used places, newest first: a grey band, the "frequent places" title and a divider,
// then one row per place (name with its entrance, full address on one line). Nothing at all when
// there are none. The list takes the height of its rows and does not scroll by itself.
pragma ComponentBehavior: Bound

import QtQuick
import Corvela.Ride

Column {
    id: widget
    required property FrequentUsedListModel places
    signal placeTapped(int index)

    visible: places.count > 0

    Rectangle {
        width: widget.width
        height: 8
        color: Theme.pageGround
    }
    Rectangle {
        width: widget.width
        height: 44
        color: "white"
        Text {
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 32
            elide: Text.ElideRight
            text: Shell.localization.tr("frequent_places")
            color: Theme.subtleText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.textSize(13)
            font.weight: Font.DemiBold
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.divider
        }
    }

    Repeater {
        model: widget.places

        delegate: Rectangle {
            id: place
            required property int index
            required property string title
            required property string address

            width: widget.width
            height: 64
            color: placeMouse.pressed ? Theme.pressed : "white"
            Accessible.role: Accessible.Button
            Accessible.name: place.title

            Image {
                x: 16
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                source: "qrc:/res/image/ic_frequent_used.png"
                sourceSize.width: 48
                sourceSize.height: 48
            }
            Column {
                x: 56
                width: parent.width - 56 - 16
                anchors.verticalCenter: parent.verticalCenter
                spacing: 3
                Text {
                    width: parent.width
                    text: place.title
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textSize(16)
                    font.weight: Font.DemiBold
                }
                Text {
                    width: parent.width
                    text: place.address
                    elide: Text.ElideRight
                    maximumLineCount: 1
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
                onClicked: widget.placeTapped(place.index)
            }
        }
    }
}
