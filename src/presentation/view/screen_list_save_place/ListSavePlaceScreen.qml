// The saved-places list: the bar, then the places with the add row, or the empty view; nothing
// under the bar while the places load (the loading indicator shows over the page).
import QtQuick
import Corvela.Ride

Rectangle {
    id: page
    required property ListSavePlaceScreen screen
    readonly property bool empty: !screen.isLoading && screen.places.count === 0
    color: Theme.pageGround

    Rectangle {
        id: bar
        z: 1
        width: parent.width
        height: 56
        color: "white"

        Item {
            id: backButton
            x: 4
            width: 48
            height: 48
            anchors.verticalCenter: parent.verticalCenter
            Accessible.role: Accessible.Button
            Accessible.name: Shell.localization.tr("back")

            Rectangle {
                anchors.centerIn: parent
                width: 40
                height: 40
                radius: 20
                color: backMouse.pressed ? Theme.pressed : "transparent"
            }
            Image {
                anchors.centerIn: parent
                width: 24
                height: 24
                source: "qrc:/res/image/ic_back.png"
                sourceSize.width: 48
                sourceSize.height: 48
            }
            MouseArea {
                id: backMouse
                anchors.fill: parent
                onClicked: page.screen.back()
            }
        }

        Text {
            anchors.centerIn: parent
            width: parent.width - 2 * 56
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: Shell.localization.tr("saved_places")
            color: Theme.darkBlue
            font.family: Theme.fontFamily
            font.pixelSize: Theme.textSize(18)
            font.bold: true
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.divider
        }
    }

    Flickable {
        id: list
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        visible: !page.screen.isLoading && !page.empty
        clip: true
        contentHeight: places.implicitHeight
        boundsBehavior: Flickable.StopAtBounds

        SavePlaceWidget {
            id: places
            width: list.width
            places: page.screen.places
            onPlaceTapped: index => page.screen.selectPlace(index)
            onAddTapped: page.screen.addPlace()
        }
    }

    Column {
        id: emptyView
        visible: page.empty
        anchors.horizontalCenter: parent.horizontalCenter
        // Centred in the space under the bar, a little above the middle as the eye expects.
        y: bar.height + Math.max(24, (page.height - bar.height - height) / 2 - 32)
        width: Math.min(parent.width - 64, 340)
        spacing: 12

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 144
            height: 144
            source: "qrc:/res/image/ic_empty_save_place.png"
            sourceSize.width: 288
            sourceSize.height: 288
        }
        Item {
            width: 1
            height: 4
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: Shell.localization.tr("got_a_favorite_place")
            color: Theme.darkBlue
            font.family: Theme.fontFamily
            font.pixelSize: Theme.textSize(20)
            font.bold: true
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            lineHeight: 1.25
            text: Shell.localization.tr("content_favorite_place_empty")
            color: Theme.subtleText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.textSize(15)
        }
        Item {
            width: 1
            height: 12
        }
        PrimaryButton {
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, 240)
            title: Shell.localization.tr("add_a_place")
            leftIcon: "res/image/ic_add_orange.png"
            buttonColor: "white"
            textColor: Theme.primary
            border.color: Theme.primary
            border.width: 1.5
            onTapped: page.screen.addPlace()
        }
    }
}
