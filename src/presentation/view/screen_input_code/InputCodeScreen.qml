// The driver-code screen: the bar with the close icon, the heading, the 4 code cells with the
// refusal under them in red, and the summary card of the order at the bottom.
pragma ComponentBehavior: Bound

import QtQuick
import Corvela.Ride

Rectangle {
    id: page
    required property InputCodeScreen screen
    color: Theme.pageGround

    Connections {
        target: page.screen
        function onCodeChanged() {
            if (codeField.text !== page.screen.code)
                codeField.text = page.screen.code;
        }
        function onCodeFocusRequested() {
            codeField.focusInput();
        }
        function onCodeFocusReleased() {
            codeField.releaseFocus();
        }
    }
    Component.onCompleted: codeField.focusInput()

    Rectangle {
        id: bar
        width: parent.width
        height: 56
        color: "white"

        Item {
            x: 4
            width: 48
            height: 48
            anchors.verticalCenter: parent.verticalCenter
            Accessible.role: Accessible.Button
            Accessible.name: Shell.localization.tr("close")
            Rectangle {
                anchors.centerIn: parent
                width: 40
                height: 40
                radius: 20
                color: closeMouse.pressed ? Theme.pressed : "transparent"
            }
            Image {
                anchors.centerIn: parent
                width: 24
                height: 24
                source: "qrc:/res/image/ic_close.png"
                sourceSize.width: 48
                sourceSize.height: 48
            }
            MouseArea {
                id: closeMouse
                anchors.fill: parent
                onClicked: page.screen.closeScreen()
            }
        }

        Text {
            anchors.centerIn: parent
            width: parent.width - 2 * 56
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: Shell.localization.tr("enter_code")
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

    Column {
        anchors.top: bar.bottom
        anchors.topMargin: 32
        x: 24
        width: parent.width - 48
        spacing: 24

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: Shell.localization.tr("enter_code_title")
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.textSize(17)
            font.weight: Font.DemiBold
        }

        CodeCellsField {
            id: codeField
            anchors.horizontalCenter: parent.horizontalCenter
            length: page.screen.codeLength
            Accessible.name: Shell.localization.tr("enter_code")
            inputFormatters: [
                FilteringTextInputFormatter {
                    allow: page.screen.codeCharacters
                }
            ]
            onChanged: text => page.screen.editCode(text)
        }

        Text {
            width: parent.width
            visible: page.screen.description !== ""
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: page.screen.description
            color: Theme.errorText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.textSize(14)
        }
    }

    // The order the driver is chosen for.
    Rectangle {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        x: 16
        width: parent.width - 32
        height: summary.implicitHeight + 8
        radius: 16
        color: "white"
        border.color: Theme.divider

        Column {
            id: summary
            width: parent.width

            Item {
                width: parent.width
                height: 56
                // A grey tile holds the icon's place until it has loaded (or when it cannot).
                Rectangle {
                    id: serviceIcon
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 36
                    height: 36
                    radius: 10
                    color: Theme.pageGround
                    Image {
                        // The name beside it says what it shows.
                        Accessible.ignored: true
                        anchors.fill: parent
                        source: page.screen.serviceIcon
                        sourceSize.width: 72
                        sourceSize.height: 72
                        fillMode: Image.PreserveAspectFit
                        asynchronous: true
                    }
                }
                Text {
                    anchors.left: serviceIcon.right
                    anchors.leftMargin: 12
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    elide: Text.ElideRight
                    text: page.screen.serviceName
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textSize(16)
                    font.weight: Font.DemiBold
                }
            }

            Rectangle {
                x: 16
                width: parent.width - 32
                height: 1
                color: Theme.divider
            }

            RouteStopsWidget {
                width: parent.width
                routeStops: page.screen.routeStops
            }

            Item {
                width: parent.width
                height: 52
                Rectangle {
                    id: paymentIcon
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 24
                    height: 24
                    radius: 6
                    color: Theme.pageGround
                    Image {
                        // The name beside it says what it shows.
                        Accessible.ignored: true
                        anchors.fill: parent
                        source: page.screen.paymentIcon
                        sourceSize.width: 48
                        sourceSize.height: 48
                        fillMode: Image.PreserveAspectFit
                        asynchronous: true
                    }
                }
                Text {
                    anchors.left: paymentIcon.right
                    anchors.leftMargin: 12
                    anchors.right: price.left
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    elide: Text.ElideRight
                    text: page.screen.paymentName
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textSize(15)
                }
                Text {
                    id: price
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: page.screen.totalPrice
                    color: Theme.primary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textSize(17)
                    font.bold: true
                }
            }
        }
    }
}
