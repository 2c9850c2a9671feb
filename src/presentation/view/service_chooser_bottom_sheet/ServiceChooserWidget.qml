// The ride chooser: one row per service offered at the pickup (icon, name, seats and arrival time,
// the price for this ride with the price before discount struck through), the order's service
// marked. A service the back end refused for this ride shows why and takes no tap.
pragma ComponentBehavior: Bound

import QtQuick
import Corvela.Ride

Item {
    id: view
    required property ServiceChooserWidget screen

    BottomSheet {
        id: sheet
        anchors.fill: parent
        onDragDismissed: view.screen.dismiss()

        Text {
            x: 16
            width: parent.width - 32
            height: implicitHeight + 12
            text: Shell.localization.tr("select_vehicle")
            color: Theme.text
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: Theme.textSize(20)
            font.bold: true
        }

        ListView {
            id: list
            x: 16
            width: parent.width - 32
            // Scrolls once the rows are taller than the room the sheet has.
            height: Math.min(contentHeight, sheet.maxHeight - 28 - 24 - 48)
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            spacing: 8
            model: view.screen.services

            delegate: Rectangle {
                id: row
                required property int index
                required property string name
                required property string iconUrl
                required property string seatsText
                required property string etaText
                required property string feeText
                required property string subtotalText
                required property string errorText
                required property bool pricing
                required property bool selectable
                required property bool selected

                width: list.width
                height: Math.max(body.implicitHeight, 48) + 20
                radius: 12
                border.width: row.selected ? 2 : 1
                border.color: row.selected ? Theme.primary : Theme.border
                color: rowMouse.pressed ? Theme.pressed : row.selected ? Theme.primarySoft : "white"
                Accessible.role: Accessible.Button
                Accessible.name: row.name
                Accessible.description: row.errorText
                Accessible.checkable: true
                Accessible.checked: row.selected
                Accessible.onPressAction: view.screen.choose(row.index)

                Image {
                    id: icon
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: 40
                    height: 40
                    opacity: row.selectable ? 1 : 0.4
                    source: row.iconUrl
                    sourceSize.width: 80
                    sourceSize.height: 80
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                    // The service's name beside it says what it shows.
                    Accessible.ignored: true
                }

                // The name with the price at its right; under them, across the whole width, the
                // seats and arrival time (and why a refused service cannot be had).
                Column {
                    id: body
                    anchors.left: icon.right
                    anchors.leftMargin: 12
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2

                    Item {
                        width: parent.width
                        height: Math.max(nameText.implicitHeight, price.implicitHeight)
                        Text {
                            id: nameText
                            width: parent.width - price.width - 8
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.name
                            wrapMode: Text.WordWrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            color: row.selectable ? Theme.text : Theme.subtleText
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.textSize(16)
                            font.bold: true
                        }
                        Column {
                            id: price
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 2
                            Text {
                                anchors.right: parent.right
                                visible: text !== ""
                                text: row.subtotalText
                                font.strikeout: true
                                color: Theme.subtleText
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.textSize(13)
                            }
                            Text {
                                anchors.right: parent.right
                                visible: text !== ""
                                // A placeholder while the price is on its way.
                                text: row.pricing ? "···" : row.feeText
                                color: row.pricing ? Theme.subtleText : Theme.darkBlue
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.textSize(16)
                                font.bold: true
                            }
                        }
                    }
                    Text {
                        width: parent.width
                        visible: text !== ""
                        text: row.seatsText + (row.seatsText !== "" && row.etaText !== "" ? " · " : "") + row.etaText
                        wrapMode: Text.WordWrap
                        color: Theme.subtleText
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.textSize(13)
                    }
                    Text {
                        width: parent.width
                        visible: text !== ""
                        text: row.errorText
                        wrapMode: Text.WordWrap
                        color: Theme.errorText
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.textSize(13)
                    }
                }

                MouseArea {
                    id: rowMouse
                    anchors.fill: parent
                    enabled: row.selectable
                    onClicked: view.screen.choose(row.index)
                }
            }
        }

        Item {
            width: parent.width
            height: 12
        }
    }
}
