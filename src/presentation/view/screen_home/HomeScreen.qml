// The home screen: the header with its tag lines and illustration, the destination box, the
// newest recent places, the saved places scrolling sideways and the pending order to resume.
// The whole body scrolls.
pragma ComponentBehavior: Bound

import QtQuick
import Corvela.Ride

Rectangle {
    id: page
    required property HomeScreen screen
    // The device's top inset (status bar): the header's ground reaches under it.
    readonly property real topInset: Shell.safeArea.top
    readonly property color headerGround: "#E7F6ED"
    readonly property color savedCircle: "#E6F0FB"

    color: "white"
    // The screen's handle for journeys and screen readers.
    Accessible.role: Accessible.Pane
    Accessible.name: "HomeScreen"

    // The header's ground under the phone's status bar. The body scrolls in the safe area only,
    // so nothing it scrolls up goes under the status bar, where it could not be tapped.
    Rectangle {
        y: -page.topInset
        width: parent.width
        height: page.topInset
        color: page.headerGround
    }

    Flickable {
        id: scroller
        anchors.fill: parent
        // Its handle for journeys that scroll to what a small phone shows further down.
        Accessible.role: Accessible.Pane
        Accessible.name: "HomeBody"
        contentHeight: body.height
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: body
            width: scroller.width

            // Header: tag lines on the left, the illustration at the bottom right.
            Rectangle {
                id: header
                width: body.width
                height: Math.max(headerText.y + headerText.height + 28, 188)
                color: page.headerGround

                Image {
                    // Only beside the tag lines: with large text they take the header's width.
                    visible: headerText.besideIllustration
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    width: Math.min(200, header.width * 0.5)
                    height: width * 0.75
                    fillMode: Image.PreserveAspectFit
                    source: "qrc:/res/image/ic_ride_header.png"
                    sourceSize.width: 400
                    sourceSize.height: 300
                    // Decoration beside the tag lines.
                    Accessible.ignored: true
                }

                RoundBackButton {
                    id: backButton
                    x: 16
                    y: 12
                    Accessible.role: Accessible.Button
                    Accessible.name: Shell.localization.tr("back")
                    onTapped: page.screen.back()
                }

                // The tag lines take two lines at most: beside the illustration while they fit
                // there, else (large text) across the header, which then leaves it out.
                Column {
                    id: headerText
                    readonly property real besideWidth: header.width * 0.52 - 16
                    readonly property bool besideIllustration: tagLine1Probe.lineCount <= 2 && tagLine2Probe.lineCount <= 2
                    x: 16
                    y: backButton.y + backButton.height + 16
                    width: besideIllustration ? besideWidth : header.width - 32
                    spacing: 6

                    // Measure the tag lines as they would wrap beside the illustration.
                    Text {
                        id: tagLine1Probe
                        visible: false
                        width: headerText.besideWidth
                        text: tagLine1.text
                        wrapMode: Text.WordWrap
                        font: tagLine1.font
                        lineHeight: tagLine1.lineHeight
                    }
                    Text {
                        id: tagLine2Probe
                        visible: false
                        width: headerText.besideWidth
                        text: tagLine2.text
                        wrapMode: Text.WordWrap
                        font: tagLine2.font
                        lineHeight: tagLine2.lineHeight
                    }

                    Text {
                        id: tagLine1
                        width: parent.width
                        text: Shell.localization.tr("home_tag_line_1")
                        wrapMode: Text.WordWrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        color: Theme.darkBlue
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.textSize(24)
                        font.bold: true
                        lineHeight: 1.1
                    }
                    Text {
                        id: tagLine2
                        width: parent.width
                        text: Shell.localization.tr("home_tag_line_2")
                        wrapMode: Text.WordWrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        color: "#3E5C50"
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.textSize(14)
                        lineHeight: 1.15
                    }
                }
            }

            // Destination box.
            Item {
                width: body.width
                height: destination.height + 32

                Rectangle {
                    id: destination
                    x: 16
                    y: 16
                    width: parent.width - 32
                    // Large text takes a second line rather than being cut.
                    height: Math.max(56, destinationText.implicitHeight + 24)
                    radius: 12
                    color: destinationMouse.pressed ? "#E8EBEF" : Theme.pageGround
                    border.color: Theme.divider
                    Accessible.role: Accessible.Button
                    Accessible.name: Shell.localization.tr("home_destination_question")
                    Accessible.onPressAction: page.screen.selectDestination()

                    Image {
                        id: destinationIcon
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        width: 24
                        height: 24
                        source: "qrc:/res/image/ic_destination.png"
                        sourceSize.width: 48
                        sourceSize.height: 48
                    }
                    Text {
                        id: destinationText
                        anchors.left: destinationIcon.right
                        anchors.leftMargin: 12
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        text: Shell.localization.tr("home_destination_question")
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        color: Theme.darkBlue
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.textSize(17)
                        font.bold: true
                    }
                    MouseArea {
                        id: destinationMouse
                        anchors.fill: parent
                        onClicked: page.screen.selectDestination()
                    }
                }
            }

            // The newest recent places.
            Repeater {
                model: page.screen.recentPlaces

                delegate: Rectangle {
                    id: recent
                    required property int index
                    required property string name
                    required property string address

                    width: body.width
                    height: 64
                    color: recentMouse.pressed ? Theme.pressed : "white"
                    Accessible.role: Accessible.Button
                    Accessible.name: recent.name
                    Accessible.onPressAction: page.screen.selectRecentPlace(recent.index)

                    Rectangle {
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        width: 36
                        height: 36
                        radius: 18
                        color: Theme.pageGround
                        Image {
                            anchors.centerIn: parent
                            width: 20
                            height: 20
                            source: "qrc:/res/image/ic_recent_place.png"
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
                            text: recent.name
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.textSize(15)
                            font.bold: true
                        }
                        Text {
                            width: parent.width
                            text: recent.address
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
                        id: recentMouse
                        anchors.fill: parent
                        onClicked: page.screen.selectRecentPlace(recent.index)
                    }
                }
            }

            // Saved places header.
            Rectangle {
                id: savedHeader
                width: body.width
                height: 52
                color: savedHeaderMouse.pressed ? Theme.pressed : "white"
                Accessible.role: Accessible.Button
                Accessible.name: Shell.localization.tr("home_saved_place")
                Accessible.onPressAction: page.screen.showSavedPlaceList()

                Text {
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 16 - 48
                    text: Shell.localization.tr("home_saved_place")
                    elide: Text.ElideRight
                    color: Theme.darkBlue
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textSize(17)
                    font.bold: true
                }
                Image {
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20
                    source: "qrc:/res/image/ic_arrow_right.png"
                    sourceSize.width: 40
                    sourceSize.height: 40
                }
                MouseArea {
                    id: savedHeaderMouse
                    anchors.fill: parent
                    onClicked: page.screen.showSavedPlaceList()
                }
            }

            // Saved places and add items, scrolling sideways.
            ListView {
                id: savedRow
                width: body.width
                // The circle and one caption line; both the items and the row grow with the text.
                height: 84 + Theme.textSize(20)
                orientation: ListView.Horizontal
                leftMargin: 8
                rightMargin: 8
                spacing: 4
                clip: true
                boundsBehavior: Flickable.StopAtBounds
                model: page.screen.savedPlaces
                Accessible.role: Accessible.List
                Accessible.name: Shell.localization.tr("home_saved_place_list")

                delegate: Item {
                    id: saved
                    required property int index
                    required property string caption
                    required property string icon
                    required property bool isAdd

                    // As wide as its caption needs, from the normal width up to the scaled one: with
                    // large text, home, work, a saved place and the add item still fit the row.
                    width: Math.min(Theme.textSize(80), Math.max(80, caption.implicitWidth + 8))
                    height: savedRow.height
                    Accessible.role: Accessible.Button
                    Accessible.name: saved.caption
                    Accessible.onPressAction: page.screen.selectSavedItem(saved.index)

                    Rectangle {
                        id: circle
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 4
                        width: 56
                        height: 56
                        radius: 28
                        color: savedMouse.pressed ? Qt.darker(page.savedCircle, 1.06) : page.savedCircle
                        Image {
                            anchors.centerIn: parent
                            width: 28
                            height: 28
                            source: "qrc:/" + saved.icon
                            sourceSize.width: 56
                            sourceSize.height: 56
                        }
                        Rectangle {
                            visible: saved.isAdd
                            anchors.right: parent.right
                            anchors.bottom: parent.bottom
                            anchors.rightMargin: -2
                            anchors.bottomMargin: -2
                            width: 22
                            height: 22
                            radius: 11
                            color: "white"
                            border.color: Theme.divider
                            Image {
                                anchors.centerIn: parent
                                width: 14
                                height: 14
                                source: "qrc:/res/image/ic_plus_orange.png"
                                sourceSize.width: 28
                                sourceSize.height: 28
                            }
                        }
                    }
                    Text {
                        id: caption
                        anchors.top: circle.bottom
                        anchors.topMargin: 8
                        x: 4
                        width: parent.width - 8
                        horizontalAlignment: Text.AlignHCenter
                        text: saved.caption
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.textSize(13)
                    }
                    MouseArea {
                        id: savedMouse
                        anchors.fill: parent
                        onClicked: page.screen.selectSavedItem(saved.index)
                    }
                }
            }

            // The pending order, once there is one.
            Column {
                id: pending
                visible: page.screen.hasPendingOrder
                width: body.width
                topPadding: 12
                bottomPadding: 24
                spacing: 12

                Rectangle {
                    width: body.width
                    height: 8
                    color: Theme.pageGround
                }
                Text {
                    x: 16
                    width: parent.width - 32
                    text: Shell.localization.tr("ready_to_book")
                    elide: Text.ElideRight
                    color: Theme.darkBlue
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textSize(17)
                    font.bold: true
                }

                Rectangle {
                    id: card
                    x: 16
                    width: parent.width - 32
                    height: cardContent.height + 2
                    radius: 12
                    color: cardMouse.pressed ? Theme.pressed : "white"
                    border.color: Theme.border
                    Accessible.role: Accessible.Button
                    Accessible.name: Shell.localization.tr("ready_to_book")
                    Accessible.onPressAction: page.screen.resumePendingOrder()

                    MouseArea {
                        id: cardMouse
                        anchors.fill: parent
                        onClicked: page.screen.resumePendingOrder()
                    }

                    Column {
                        id: cardContent
                        x: 1
                        y: 1
                        width: parent.width - 2

                        Text {
                            x: 16
                            width: parent.width - 32
                            height: 40
                            verticalAlignment: Text.AlignVCenter
                            text: Shell.localization.tr("considering")
                            elide: Text.ElideRight
                            color: Theme.subtleText
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.textSize(13)
                        }
                        Rectangle {
                            width: parent.width
                            height: 1
                            color: Theme.divider
                        }

                        RouteStopsWidget {
                            width: parent.width
                            topPadding: 4
                            bottomPadding: 4
                            routeStops: page.screen.pendingStops
                            onTap: page.screen.resumePendingOrder()
                        }

                        Rectangle {
                            width: parent.width
                            height: Math.max(48, pendingService.height + 16)
                            radius: 11
                            // White, so that the orange price keeps its contrast.
                            color: "white"
                            Rectangle {
                                width: parent.width
                                height: 12
                                color: parent.color
                            }
                            Rectangle {
                                x: 16
                                width: parent.width - 32
                                height: 1
                                color: Theme.divider
                            }
                            // A long name (large text, a small phone) wraps between its words.
                            Text {
                                id: pendingService
                                x: 16
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - price.width - 48
                                text: page.screen.pendingServiceName
                                wrapMode: Text.WordWrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.textSize(15)
                                font.bold: true
                            }
                            Text {
                                id: price
                                anchors.right: parent.right
                                anchors.rightMargin: 16
                                anchors.verticalCenter: parent.verticalCenter
                                text: page.screen.pendingPrice
                                color: Theme.primary
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.textSize(17)
                                font.bold: true
                            }
                        }
                    }
                }
            }
        }
    }
}
