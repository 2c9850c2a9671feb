// The booking screen: the map full-bleed with the back button, the passenger pill and the stop
// card floating over it, and the booking panel as a bottom sheet under it. A plain grey area
// stands until the booking has started.
pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Corvela.Ride

Rectangle {
    id: page
    required property BookingScreen screen
    readonly property BookingPanel panel: screen.panel
    color: "#F2F2F2"

    // The map reaches under the panel's rounded top; it appears with the first booking state.
    MapWidget {
        anchors.top: parent.top
        anchors.topMargin: -Shell.safeArea.top
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bookingPanel.top
        anchors.bottomMargin: -16
        visible: page.screen.hasBooking
        started: page.screen.hasBooking
        navigator: Shell.navigator
        initialTarget: page.screen.initialTarget
        delayMilliseconds: page.screen.mapDelayMilliseconds
        content: page.screen.map
    }

    // A white surface with a soft shadow, floating over the map.
    component Floating: Item {
        id: floating
        default property alias content: surface.data
        property real radius: 12
        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 2
            anchors.bottomMargin: -2
            radius: floating.radius
            color: "#1A0A3263"
        }
        Rectangle {
            id: surface
            anchors.fill: parent
            radius: floating.radius
            color: "white"
        }
    }

    Item {
        width: parent.width
        height: topControls.height
        visible: page.screen.hasBooking

        Column {
            id: topControls
            width: parent.width
            topPadding: 16
            spacing: 12

            Item {
                width: parent.width
                height: 44

                RoundBackButton {
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    Accessible.role: Accessible.Button
                    Accessible.name: Shell.localization.tr("back")
                    onTapped: page.screen.back()
                }

                Floating {
                    id: pill
                    readonly property real iconWidth: 16
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(pillText.implicitWidth + iconWidth + 6 + 28, parent.width - 88)
                    height: 40
                    radius: 20

                    // The touch target reaches 2 past the pill: 44 high.
                    MouseArea {
                        anchors.fill: parent
                        anchors.margins: -2
                        Accessible.role: Accessible.Button
                        Accessible.name: page.screen.passengerText
                        onClicked: page.screen.tapPassenger()
                    }
                    Text {
                        id: pillText
                        x: 14
                        anchors.verticalCenter: parent.verticalCenter
                        width: pill.width - 28 - 6 - pill.iconWidth
                        text: page.screen.passengerText
                        elide: Text.ElideRight
                        color: page.screen.hasPassenger ? Theme.primary : Theme.darkBlue
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.textSize(14)
                        font.bold: true
                        // Large text: the label gets a little smaller before it is cut.
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: Theme.textSize(11)
                    }
                    Image {
                        anchors.right: parent.right
                        anchors.rightMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        visible: !page.screen.hasPassenger
                        width: pill.iconWidth
                        height: pill.iconWidth
                        Accessible.ignored: true
                        source: "qrc:/res/image/ic_chevron_right.png"
                        sourceSize.width: 32
                        sourceSize.height: 32
                    }
                    Item {
                        // The close button: a 16 icon in a 44 touch target, reaching past the pill.
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        visible: page.screen.hasPassenger
                        width: 44
                        height: 44
                        Accessible.role: Accessible.Button
                        Accessible.name: Shell.localization.tr("remove_passenger")
                        Image {
                            anchors.centerIn: parent
                            width: pill.iconWidth
                            height: pill.iconWidth
                            source: "qrc:/res/image/ic_close.png"
                            sourceSize.width: 32
                            sourceSize.height: 32
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: page.screen.removePassenger()
                        }
                    }
                }
            }

            Floating {
                x: 16
                width: parent.width - 32
                height: stopList.height + 8

                RouteStopsWidget {
                    id: stopList
                    y: 4
                    width: parent.width - 48
                    routeStops: page.screen.stops
                    onTap: index => page.screen.editStop(index)
                }
                // Thin lines between the rows, indented past the icons.
                Repeater {
                    model: Math.max(0, page.screen.stops.count - 1)
                    delegate: Rectangle {
                        required property int index
                        x: 30
                        y: stopList.y + (index + 1) * stopList.rowHeight
                        width: stopList.width - 30 - 8
                        height: 1
                        color: Theme.divider
                    }
                }

                Item {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    width: 48
                    height: 48
                    Accessible.role: Accessible.Button
                    Accessible.name: Shell.localization.tr(page.screen.canAddStop ? "add_stop" : "swap_stops")
                    Rectangle {
                        anchors.centerIn: parent
                        width: 36
                        height: 36
                        radius: 18
                        color: stopAction.pressed ? Theme.pressed : "transparent"
                    }
                    Image {
                        anchors.centerIn: parent
                        width: 24
                        height: 24
                        source: page.screen.canAddStop ? "qrc:/res/image/ic_add_drop_off.png"
                                                       : "qrc:/res/image/ic_switch_drop_off.png"
                        sourceSize.width: 48
                        sourceSize.height: 48
                    }
                    MouseArea {
                        id: stopAction
                        anchors.fill: parent
                        onClicked: page.screen.canAddStop ? page.screen.addStop() : page.screen.switchStops()
                    }
                }
            }
        }
    }

    // A flat cell of the action row: icon and its text, on a second line when one is too short.
    component ActionCell: Item {
        id: cell
        property string icon
        property string label
        // An amber error mark in place of the icon.
        property bool warning: false
        property int lines: 2
        signal tapped
        implicitHeight: Math.max(48, cellRow.implicitHeight + 12)
        Accessible.role: Accessible.Button
        Accessible.name: cell.label

        Rectangle {
            anchors.fill: parent
            color: cellMouse.pressed ? Theme.pressed : "transparent"
        }
        Row {
            id: cellRow
            anchors.centerIn: parent
            width: Math.min(implicitWidth, cell.width - 12)
            spacing: 6
            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                visible: cell.warning
                width: 18
                height: 18
                radius: 9
                color: "#FFB300"
                Text {
                    anchors.centerIn: parent
                    text: "!"
                    color: "white"
                    font.pixelSize: 14 // a sign drawn in a fixed circle, not text to read
                    font.bold: true
                }
            }
            Image {
                id: cellIcon
                anchors.verticalCenter: parent.verticalCenter
                visible: cell.icon !== "" && !cell.warning
                width: 18
                height: 18
                source: cell.icon
                sourceSize.width: 40
                sourceSize.height: 40
                fillMode: Image.PreserveAspectFit
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, cell.width - 12 - (cellIcon.visible || cell.warning ? 24 : 0))
                text: cell.label
                elide: Text.ElideRight
                wrapMode: cell.lines > 1 ? Text.WordWrap : Text.NoWrap
                maximumLineCount: cell.lines
                horizontalAlignment: Text.AlignHCenter
                color: Theme.darkBlue
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textSize(11)
                font.bold: true
            }
        }
        MouseArea {
            id: cellMouse
            anchors.fill: parent
            onClicked: cell.tapped()
        }
    }

    component VerticalDivider: Rectangle {
        Layout.preferredWidth: 1
        Layout.preferredHeight: 24
        Layout.alignment: Qt.AlignVCenter
        color: Theme.divider
    }

    // The panel: a sheet that the rider drags down by its handle to a compact height (the service
    // and the buttons) and up again. It never grows past the room that leaves the map a usable part
    // between the top controls and itself; what does not fit then scrolls, the buttons staying.
    Item {
        id: bookingPanel
        readonly property real handleSpace: 20
        readonly property real minMap: 120
        // Compact: the service's first lines and Book.
        readonly property real compactHeight: handleSpace + Math.min(serviceRow.height, 64) + 24 + book.height
        readonly property real fullHeight: handleSpace + sheetColumn.implicitHeight + 24 + buttons.height
        readonly property real maxHeight: Math.max(compactHeight, page.height - topControls.height - minMap)
        anchors.bottom: parent.bottom
        width: parent.width
        height: !page.screen.hasBooking ? 0
              : page.screen.panelCollapsed ? compactHeight : Math.min(fullHeight, maxHeight)
        visible: page.screen.hasBooking

        // The sheet's rounded top reaches over the bottom of the map; its ground reaches under
        // the phone's home indicator.
        Rectangle {
            y: -18
            width: parent.width
            height: 40
            radius: 16
            color: "#1A0A3263"
        }
        Rectangle {
            y: -16
            width: parent.width
            height: parent.height + 16 + Shell.safeArea.bottom
            radius: 16
            color: "white"
            // Taps on the sheet stay on it: nothing under it is reached through.
            MouseArea {
                anchors.fill: parent
                Accessible.ignored: true
            }
        }

        Item {
            id: handle
            y: -16
            width: parent.width
            height: 44
            Accessible.role: Accessible.Button
            Accessible.name: Shell.localization.tr(page.screen.panelCollapsed ? "expand_panel" : "collapse_panel")
            Accessible.onPressAction: page.screen.togglePanel()

            Rectangle {
                anchors.horizontalCenter: parent.horizontalCenter
                y: 8
                width: 36
                height: 4
                radius: 2
                color: Theme.border
            }
            MouseArea {
                property real pressY: 0
                anchors.fill: parent
                // The drag moves the sheet, not the map under it.
                preventStealing: true
                onPressed: mouse => pressY = mouse.y
                onReleased: mouse => page.screen.panelHandleReleased(mouse.y - pressY)
            }
        }

        Flickable {
            id: sheetScroll
            y: bookingPanel.handleSpace
            width: parent.width
            height: Math.max(0, bookingPanel.height - bookingPanel.handleSpace - 24 - buttons.height)
            contentHeight: sheetColumn.implicitHeight
            interactive: contentHeight > height + 1
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Accessible.role: Accessible.Pane
            Accessible.name: Shell.localization.tr("select_vehicle")

            Column {
                id: sheetColumn
                x: 16
                width: sheetScroll.width - 32
                spacing: 12

                Text {
                    visible: !page.screen.panelCollapsed
                    width: parent.width
                    text: Shell.localization.tr("select_vehicle")
                    wrapMode: Text.WordWrap
                    color: Theme.darkBlue
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textSize(18)
                    font.bold: true
                }

                // The service row opens the ride chooser.
                Item {
                    id: serviceRow
                    width: parent.width
                    height: serviceLayout.height
                    Accessible.role: Accessible.Button
                    Accessible.name: Shell.localization.tr("select_vehicle") + ": " + page.panel.serviceName
                    Accessible.onPressAction: page.panel.tapService()

                    Rectangle {
                        anchors.fill: parent
                        anchors.margins: -4
                        radius: 8
                        color: serviceMouse.pressed ? Theme.pressed : "transparent"
                    }
                    MouseArea {
                        id: serviceMouse
                        anchors.fill: parent
                        enabled: page.panel.hasService
                        onClicked: page.panel.tapService()
                    }
                    RowLayout {
                        id: serviceLayout
                        width: parent.width
                        // The row keeps its height without a service too.
                        height: Math.max(48, implicitHeight)
                        spacing: 12

                        // Everything hangs from the row's top: a compact sheet shows the name and the fee.
                        Rectangle {
                            Layout.alignment: Qt.AlignTop
                            Layout.preferredWidth: 48
                            Layout.preferredHeight: 48
                            radius: 12
                            color: Theme.pageGround
                            visible: page.panel.hasService
                            Image {
                                anchors.centerIn: parent
                                width: 40
                                height: 40
                                // The service's name stands beside it.
                                Accessible.ignored: true
                                source: page.panel.serviceIconUrl
                                sourceSize.width: 80
                                sourceSize.height: 80
                                fillMode: Image.PreserveAspectFit
                                asynchronous: true
                            }
                        }
                        Column {
                            Layout.fillWidth: true
                            Layout.alignment: Qt.AlignTop
                            spacing: 4
                            visible: page.panel.hasService
                            Text {
                                width: parent.width
                                text: page.panel.serviceName
                                // Between words only: a name is never broken inside one.
                                wrapMode: Text.WordWrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                color: Theme.text
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.textSize(16)
                                font.bold: true
                            }
                            // Seats, the dot and the arrival text wrapping beside them, as long as
                            // the arrival text fits there in three lines without cutting a word;
                            // only when it does not (large text, a long fee) does it move under,
                            // and the dot, with nothing after it, goes.
                            Flow {
                                id: serviceFacts
                                readonly property real roomBesideSeats: width - (seats.visible ? seats.width + 2 * spacing + 4 : 0)
                                readonly property bool etaBesideSeats: etaBesideProbe.lineCount <= 3
                                                                       && etaBesideProbe.contentWidth <= roomBesideSeats + 0.5
                                width: parent.width
                                spacing: 6
                                // Measures the arrival text as it would wrap beside the seats.
                                Text {
                                    id: etaBesideProbe
                                    visible: false
                                    width: serviceFacts.roomBesideSeats
                                    text: page.panel.etaText
                                    wrapMode: Text.WordWrap
                                    font: eta.font
                                }
                                Text {
                                    id: seats
                                    text: page.panel.seatsText
                                    visible: text !== ""
                                    color: Theme.subtleText
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.textSize(13)
                                }
                                Item {
                                    objectName: "arrivalDot"
                                    visible: page.panel.showDot && serviceFacts.etaBesideSeats
                                    width: 4
                                    height: seats.height
                                    Rectangle {
                                        anchors.centerIn: parent
                                        width: 4
                                        height: 4
                                        radius: 2
                                        color: Theme.subtleText
                                    }
                                }
                                Text {
                                    id: eta
                                    width: serviceFacts.etaBesideSeats ? serviceFacts.roomBesideSeats
                                                                       : Math.min(implicitWidth, serviceFacts.width)
                                    text: page.panel.etaText
                                    visible: text !== ""
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 3
                                    elide: Text.ElideRight
                                    color: Theme.subtleText
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.textSize(13)
                                }
                            }
                        }
                        Item {
                            Layout.fillWidth: true
                            visible: !page.panel.hasService
                        }
                        // The fees take at most two fifths of the row, so the name keeps room for its words.
                        Column {
                            Layout.alignment: Qt.AlignTop | Qt.AlignRight
                            Layout.maximumWidth: serviceRow.width * 0.4
                            spacing: 2
                            Text {
                                anchors.right: parent.right
                                visible: text !== ""
                                text: page.panel.subtotalText
                                font.strikeout: true
                                color: Theme.subtleText
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.textSize(13)
                            }
                            // A price never wraps; the error text wraps between its words.
                            Text {
                                anchors.right: parent.right
                                width: Math.min(implicitWidth, serviceRow.width * 0.4)
                                wrapMode: Text.WordWrap
                                horizontalAlignment: Text.AlignRight
                                text: page.panel.feeText
                                color: page.panel.feeIsError ? Theme.errorText
                                                             : page.panel.feeComing ? Theme.subtleText : Theme.darkBlue
                                font.family: Theme.fontFamily
                                font.pixelSize: Theme.textSize(page.panel.feeIsError || page.panel.feeComing ? 14 : 18)
                                font.bold: !page.panel.feeComing
                            }
                            // Without a price: ask for it again.
                            Item {
                                anchors.right: parent.right
                                visible: page.panel.feeIsError
                                width: Math.max(44, retryFeeText.implicitWidth)
                                height: Math.max(44, retryFeeText.implicitHeight)
                                Accessible.role: Accessible.Button
                                Accessible.name: retryFeeText.text
                                Text {
                                    id: retryFeeText
                                    anchors.right: parent.right
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: Shell.localization.tr("retry_fee")
                                    color: Theme.primary
                                    font.underline: true
                                    font.family: Theme.fontFamily
                                    font.pixelSize: Theme.textSize(14)
                                }
                                MouseArea {
                                    anchors.fill: parent
                                    onClicked: page.panel.tapFee()
                                }
                            }
                        }
                    }
                }

                Rectangle {
                    id: card
                    visible: !page.screen.panelCollapsed
                    width: parent.width
                    height: cardColumn.implicitHeight
                    radius: 12
                    border.color: Theme.border
                    color: "white"

                    Column {
                        id: cardColumn
                        width: parent.width

                        Item {
                            visible: page.panel.showTooltip
                            width: parent.width
                            height: visible ? tooltip.height + 8 : 0
                            TooltipBubble {
                                id: tooltip
                                x: 8
                                y: 8
                                width: parent.width - 16
                            }
                        }

                        RowLayout {
                            width: parent.width
                            spacing: 0

                            // The promo code on one line, cut with an ellipsis.
                            ActionCell {
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                lines: 1
                                icon: "qrc:/res/image/ic_voucher.png"
                                warning: page.panel.promoRejected
                                label: page.panel.promoText
                                onTapped: page.panel.tapPromo()
                            }
                            VerticalDivider {}
                            ActionCell {
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                icon: page.panel.paymentIconUrl
                                label: page.panel.hasPayment ? page.panel.paymentText : ""
                                Accessible.name: page.panel.hasPayment ? page.panel.paymentText
                                                                       : Shell.localization.tr("payment_method")
                                onTapped: page.panel.tapPayment()
                            }
                            VerticalDivider {
                                visible: page.panel.showSpecialRequests
                            }
                            ActionCell {
                                Layout.fillWidth: true
                                Layout.preferredWidth: 1
                                visible: page.panel.showSpecialRequests
                                icon: page.panel.hasSelectedRequests ? "qrc:/res/image/ic_check_circle.png" : ""
                                label: Shell.localization.tr("special_requests").toUpperCase()
                                onTapped: page.panel.tapSpecialRequests()
                            }
                        }
                    }
                }
            }
        }

        // Zentap takes a third of the row and Book the rest; with text too large for both titles
        // on one row, each takes a row of its own. Always in sight at the sheet's bottom.
        Flow {
            id: buttons
            x: 16
            width: parent.width - 32
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 12
            spacing: 12
            readonly property real share: (width - spacing) / 3
            readonly property bool stacked: zentap.visible
                                            && Math.max(share, zentap.naturalWidth) + spacing
                                               + book.naturalWidth > width

            PrimaryButton {
                id: zentap
                // The compact sheet keeps the main action only.
                visible: page.panel.showZentap && !page.screen.panelCollapsed
                width: buttons.stacked ? buttons.width : Math.max(buttons.share, naturalWidth)
                title: Shell.localization.tr("zentap")
                leftIcon: "res/image/ic_zentap.png"
                buttonColor: Theme.secondaryButton
                textColor: Theme.darkBlue
                onTapped: page.panel.tapZentap()
            }
            PrimaryButton {
                id: book
                width: zentap.visible && !buttons.stacked
                       ? buttons.width - buttons.spacing - zentap.width : buttons.width
                title: Shell.localization.tr(page.panel.bookBusy ? "booking_order" : "book_now")
                enabled: page.panel.bookEnabled
                busy: page.panel.bookBusy
                onTapped: page.panel.book()
            }
        }
    }

    // The screen keeps toasts off the stop card and the panel (with Book and Zentap), and tells
    // the camera what covers the map.
    Binding {
        target: Shell.toasts
        property: "topClearance"
        when: page.visible && page.screen.hasBooking
        value: Shell.safeArea.top + topControls.height
    }
    Binding {
        target: Shell.toasts
        property: "bottomClearance"
        when: page.visible && page.screen.hasBooking
        value: bookingPanel.height + 16 + Shell.safeArea.bottom
    }
    Component.onDestruction: {
        Shell.toasts.topClearance = 0
        Shell.toasts.bottomClearance = 0
    }
    readonly property real mapCoverTop: Shell.safeArea.top + topControls.height
    readonly property real mapCoverBottom: 16
    onMapCoverTopChanged: page.screen.setMapCover(mapCoverTop, mapCoverBottom)
    Component.onCompleted: page.screen.setMapCover(mapCoverTop, mapCoverBottom)

    // The special-request tip: a dark rounded bubble whose small triangle, at five sixths of its
    // width, points down at the special-requests cell.
    component TooltipBubble: Item {
        id: bubble
        height: Math.max(40, tipRow.implicitHeight + 16) + 8

        Rectangle {
            id: bubbleBody
            width: parent.width
            height: parent.height - 8
            radius: 4
            color: Theme.darkBlue
        }
        Canvas {
            x: bubble.width * 5 / 6 - 5
            y: bubbleBody.height
            width: 10
            height: 8
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.fillStyle = Theme.darkBlue
                ctx.beginPath()
                ctx.moveTo(0, 0)
                ctx.lineTo(10, 0)
                ctx.lineTo(5, 8)
                ctx.closePath()
                ctx.fill()
            }
        }
        RowLayout {
            id: tipRow
            x: 12
            width: parent.width - 24
            height: bubbleBody.height
            spacing: 12
            Text {
                Layout.fillWidth: true
                text: page.panel.tooltipText
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: "white"
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textSize(13)
            }
            Text {
                text: page.panel.tooltipAction
                color: Theme.primary
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textSize(13)
                font.bold: true
                Accessible.role: Accessible.Button
                Accessible.name: page.panel.tooltipAction
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -14
                    onClicked: page.panel.tapTooltipAction()
                }
            }
        }
    }
}
