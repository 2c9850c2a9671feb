// The module's dialog card: header image, bold title, message, and the button row.
import QtQuick
import Corvela.Ride

Item {
    id: view
    required property PrimaryDialog screen

    Rectangle {
        id: card
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 360)
        height: column.implicitHeight + 48
        radius: 16
        color: "white"

        // Taps on the card never reach the barrier around it (nothing a screen reader offers).
        MouseArea {
            anchors.fill: parent
            Accessible.ignored: true
        }

        Column {
            id: column
            x: 24
            y: 24
            width: parent.width - 48
            spacing: 12

            Image {
                visible: view.screen.headerImage !== ""
                source: view.screen.headerImage !== "" ? "qrc:/" + view.screen.headerImage : ""
                anchors.horizontalCenter: parent.horizontalCenter
                width: 96
                height: 96
                sourceSize.width: 192
                sourceSize.height: 192
            }
            Text {
                visible: view.screen.title !== ""
                width: parent.width
                text: view.screen.title
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textSize(18)
                font.bold: true
                color: Theme.darkBlue
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
            Text {
                width: parent.width
                text: view.screen.message
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textSize(15)
                color: Theme.subtleText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                lineHeight: 1.2
            }
            Item {
                width: 1
                height: 4
            }
            Row {
                width: parent.width
                spacing: 12
                PrimaryButton {
                    id: negative
                    visible: view.screen.negativeTitle !== ""
                    width: (parent.width - 12) / 2
                    title: view.screen.negativeTitle
                    buttonColor: Theme.secondaryButton
                    textColor: Theme.text
                    onTapped: view.screen.negativeTap()
                }
                PrimaryButton {
                    width: negative.visible ? (parent.width - 12) / 2 : parent.width
                    title: view.screen.positiveTitle
                    onTapped: view.screen.positiveTap()
                }
            }
        }
    }
}
