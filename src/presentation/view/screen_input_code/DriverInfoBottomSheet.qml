// The driver sheet: title and close icon, the found-driver lines, the photo with its rating
// badge, name and plate, then "this is my driver" and "not my driver".
import QtQuick
import Corvela.Ride

Item {
    id: view
    required property DriverInfoBottomSheet screen

    BottomSheet {
        anchors.fill: parent
        draggable: false

        Item {
            width: parent.width
            height: Math.max(48, sheetTitle.implicitHeight + 12)
            Text {
                id: sheetTitle
                anchors.centerIn: parent
                width: parent.width - 2 * 56
                horizontalAlignment: Text.AlignHCenter
                // Large text takes a second line rather than being cut.
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                text: Shell.localization.tr("confirm_driver")
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textSize(18)
                font.bold: true
            }
            Item {
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                width: 48
                height: 48
                Accessible.role: Accessible.Button
                Accessible.name: Shell.localization.tr("close")
                Image {
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    source: "qrc:/res/image/ic_close.png"
                    sourceSize.width: 48
                    sourceSize.height: 48
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: view.screen.notMyDriver()
                }
            }
        }

        Column {
            x: 24
            width: parent.width - 48
            spacing: 6
            topPadding: 8
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: Shell.localization.tr("driver_connected")
                color: Theme.text
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textSize(16)
                font.weight: Font.DemiBold
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: Shell.localization.tr("please_check_and_confirm")
                color: Theme.subtleText
                wrapMode: Text.Wrap
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textSize(14)
            }
        }

        Item {
            width: parent.width
            height: 120
            CircleAvatarWidget {
                id: avatar
                anchors.centerIn: parent
                width: 88
                height: 88
                url: view.screen.avatarUrl
            }
            // The rating over the photo's lower left corner.
            Rectangle {
                x: avatar.x - 14
                y: avatar.y + avatar.height - height + 2
                width: ratingRow.implicitWidth + 14
                height: 24
                radius: 12
                color: "white"
                border.color: Theme.divider
                Row {
                    id: ratingRow
                    anchors.centerIn: parent
                    spacing: 3
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: view.screen.rating
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.textSize(12)
                        font.bold: true
                    }
                    Image {
                        anchors.verticalCenter: parent.verticalCenter
                        Accessible.ignored: true
                        width: 12
                        height: 12
                        source: "qrc:/res/image/ic_star.png"
                        sourceSize.width: 24
                        sourceSize.height: 24
                    }
                }
            }
        }

        Column {
            x: 24
            width: parent.width - 48
            spacing: 4
            bottomPadding: 20
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                text: view.screen.name
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textSize(18)
                font.bold: true
            }
            Text {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                elide: Text.ElideRight
                text: view.screen.plateNumber
                color: Theme.subtleText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textSize(14)
            }
        }

        Column {
            x: 16
            width: parent.width - 32
            spacing: 8
            PrimaryButton {
                width: parent.width
                title: Shell.localization.tr("this_is_my_driver")
                onTapped: view.screen.thisIsMyDriver()
            }
            PrimaryButton {
                width: parent.width
                title: Shell.localization.tr("not_my_driver")
                buttonColor: Theme.secondaryButton
                textColor: Theme.text
                onTapped: view.screen.notMyDriver()
            }
        }
    }
}
