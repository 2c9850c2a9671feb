// The promo code list: the bar, the code entry row (capitals as typed, a clear icon, the apply
// button), then the codes as ticket cards, or the "no promo" view after an empty page.
pragma ComponentBehavior: Bound

import QtQuick
import Corvela.Ride

Rectangle {
    id: page
    required property PromoCodeListScreen screen
    color: Theme.pageGround

    // A tap outside the fields takes the keyboard away (nothing a screen reader offers).
    MouseArea {
        anchors.fill: parent
        Accessible.ignored: true
        onClicked: page.forceActiveFocus()
    }

    Rectangle {
        id: bar
        z: 1
        width: parent.width
        height: 56
        color: "white"

        Item {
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
            text: Shell.localization.tr("my_promo")
            color: Theme.darkBlue
            font.family: Theme.fontFamily
            font.pixelSize: Theme.textSize(18)
            font.bold: true
        }
    }

    Rectangle {
        id: entryRow
        anchors.top: bar.bottom
        width: parent.width
        height: 72
        color: "white"

        Rectangle {
            id: codeBox
            x: 16
            width: parent.width - 32 - applyButton.width - 12
            height: 44
            anchors.verticalCenter: parent.verticalCenter
            radius: 10
            color: "white"
            border.width: codeInput.activeFocus ? 1.5 : 1
            border.color: codeInput.activeFocus ? Theme.primary : Theme.border
            Accessible.role: Accessible.EditableText
            Accessible.name: Shell.localization.tr("enter_code_here")

            Image {
                id: voucherIcon
                x: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                source: "qrc:/res/image/ic_voucher.png"
                sourceSize.width: 40
                sourceSize.height: 40
            }

            UpperCaseTextFormatter {
                id: upperCase
            }

            TextInput {
                id: codeInput
                anchors.left: voucherIcon.right
                anchors.leftMargin: 8
                anchors.right: clearIcon.visible ? clearIcon.left : parent.right
                anchors.rightMargin: 8
                // The whole height of the box takes the taps.
                height: parent.height
                anchors.verticalCenter: parent.verticalCenter
                verticalAlignment: TextInput.AlignVCenter
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textSize(15)
                font.weight: Font.DemiBold
                font.letterSpacing: 0.5
                color: Theme.text
                clip: true
                selectByMouse: true
                inputMethodHints: Qt.ImhUppercaseOnly | Qt.ImhNoPredictiveText
                onTextChanged: {
                    const upper = upperCase.format(text)
                    if (upper !== text) {
                        const at = cursorPosition
                        text = upper
                        cursorPosition = Math.min(at, text.length)
                        return
                    }
                    page.screen.setCode(text)
                }
                onAccepted: if (page.screen.canApply) page.applyTyped()

                Text {
                    visible: codeInput.text.length === 0
                    width: parent.width
                    anchors.verticalCenter: parent.verticalCenter
                    elide: Text.ElideRight
                    text: Shell.localization.tr("enter_code_here")
                    color: Theme.hint
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textSize(15)
                    // Large text beside the apply button: the hint gets smaller rather than cut.
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: Theme.textSize(11)
                }
            }

            Item {
                id: clearIcon
                visible: codeInput.text.length > 0
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 40
                height: 44
                Accessible.role: Accessible.Button
                Accessible.name: Shell.localization.tr("clear")

                Image {
                    anchors.centerIn: parent
                    width: 18
                    height: 18
                    source: "qrc:/res/image/ic_cancel.png"
                    sourceSize.width: 36
                    sourceSize.height: 36
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: codeInput.clear()
                }
            }
        }

        PrimaryButton {
            id: applyButton
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(88, applyLabel.advanceWidth + 32)
            height: 44
            title: Shell.localization.tr("apply")
            enabled: page.screen.canApply
            onTapped: page.applyTyped()

            TextMetrics {
                id: applyLabel
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textSize(16)
                font.bold: true
                text: applyButton.title
            }
        }
    }

    function applyTyped() {
        page.forceActiveFocus()
        page.screen.applyTypedCode()
    }

    ListView {
        id: list
        Accessible.role: Accessible.List
        Accessible.name: Shell.localization.tr("my_promo")
        anchors.top: entryRow.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        clip: true
        model: page.screen.codes
        boundsBehavior: Flickable.StopAtBounds
        topMargin: 4
        bottomMargin: 16

        delegate: Item {
            id: row
            required property int index
            required property string title
            required property string spokenTitle
            required property string endTime
            required property string remainingUse
            required property string imageUrl
            required property bool valid

            width: list.width
            height: card.height + 12

            Rectangle {
                id: card
                x: 16
                y: 12
                width: parent.width - 32
                // Grows with large system text so the texts stay clear of the tag row.
                height: Math.max(128, info.y + info.height + 12 + tag.height + 16)
                radius: 12
                color: "white"
                opacity: row.valid ? 1 : 0.6
                Accessible.role: Accessible.Button
                Accessible.name: row.spokenTitle

                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        page.forceActiveFocus()
                        page.screen.openCode(row.index)
                    }
                }

                Item {
                    id: voucher
                    x: 24
                    anchors.verticalCenter: parent.verticalCenter
                    width: 56
                    height: 80

                    Image {
                        anchors.fill: parent
                        visible: picture.status !== Image.Ready
                        fillMode: Image.PreserveAspectFit
                        source: "qrc:/res/image/placeholder_voucher.png"
                        sourceSize.width: 160
                        sourceSize.height: 160
                    }
                    Image {
                        id: picture
                        anchors.fill: parent
                        fillMode: Image.PreserveAspectFit
                        asynchronous: true
                        source: row.imageUrl
                    }
                }

                PromoDivider {
                    x: 104 - 8 // the notches reach 8 left of the line
                    y: -16
                    width: 16
                    height: card.height + 32
                    color: Theme.pageGround
                }

                Column {
                    id: info
                    x: 104 + 16
                    y: 14
                    width: card.width - x - 14
                    spacing: 6

                    Text {
                        width: parent.width
                        text: row.title
                        textFormat: Text.StyledText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        lineHeight: 1.1
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.textSize(15)
                        font.weight: Font.DemiBold
                    }

                    Row {
                        width: parent.width
                        spacing: 6
                        ClockIcon {
                            id: clock
                            anchors.verticalCenter: parent.verticalCenter
                            size: 13
                            color: Theme.subtleText
                        }
                        Text {
                            width: parent.width - clock.width - parent.spacing
                            wrapMode: Text.Wrap
                            text: Shell.localization.tr("end_time", [row.endTime])
                            color: Theme.subtleText
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.textSize(12)
                        }
                    }
                }

                Row {
                    id: tag
                    x: 104 + 16
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: 16
                    height: 20

                    Rectangle {
                        width: usesText.implicitWidth + 12
                        height: parent.height
                        color: Theme.primarySoft
                        Text {
                            id: usesText
                            anchors.centerIn: parent
                            text: row.remainingUse
                            color: Theme.primaryText
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.textSize(12)
                            font.bold: true
                        }
                    }
                    TrianglePainter {
                        width: 8
                        height: parent.height
                        color: Theme.primarySoft
                    }
                }

                Item {
                    id: useNow
                    anchors.right: parent.right
                    anchors.verticalCenter: tag.verticalCenter
                    width: useNowText.implicitWidth + 32
                    height: 44
                    Accessible.role: Accessible.Button
                    Accessible.name: useNowText.text
                    Accessible.ignored: !row.valid

                    Text {
                        id: useNowText
                        anchors.right: parent.right
                        anchors.rightMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        text: Shell.localization.tr("use_now")
                        color: row.valid ? Theme.errorText : Theme.disabled
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.textSize(14)
                        font.bold: true
                    }
                    MouseArea {
                        anchors.fill: parent
                        enabled: row.valid
                        onClicked: {
                            page.forceActiveFocus()
                            page.screen.useCode(row.index)
                        }
                    }
                }
            }
        }
    }

    Column {
        id: emptyView
        visible: page.screen.showsNoPromo
        anchors.horizontalCenter: parent.horizontalCenter
        y: entryRow.y + entryRow.height + Math.max(24, (page.height - entryRow.y - entryRow.height - height) / 2 - 40)
        width: Math.min(parent.width - 64, 320)
        spacing: 16

        Image {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 80
            height: 80
            source: "qrc:/res/image/ic_no_promo.png"
            sourceSize.width: 160
            sourceSize.height: 160
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: Shell.localization.tr("no_promo")
            color: Theme.subtleText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.textSize(15)
        }
    }
}
