// The stand-in page of a screen that is not built yet.
import QtQuick
import Corvela.Ride

Rectangle {
    id: page
    required property PlaceholderScreen screen
    color: Theme.background
    // The screen's name is its handle for journeys and screen readers alike.
    Accessible.role: Accessible.Pane
    Accessible.name: page.screen.screenName

    RoundBackButton {
        x: 16
        y: 16
        visible: Shell.navigator.depth > 1
        onTapped: page.screen.back()
    }

    Column {
        anchors.centerIn: parent
        width: parent.width - 64
        spacing: 10

        Rectangle {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 72
            height: 72
            radius: 36
            color: "#FFF1E8"
            Text {
                anchors.centerIn: parent
                text: page.screen.screenName.charAt(0)
                color: Theme.primary
                font.pixelSize: Theme.textSize(30)
                font.bold: true
            }
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: page.screen.screenName
            color: Theme.darkBlue
            font.family: Theme.fontFamily
            font.pixelSize: Theme.textSize(20)
            font.bold: true
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: page.screen.routeName
            color: Theme.subtleText
            font.pixelSize: Theme.textSize(14)
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: page.screen.argumentText
            color: Theme.subtleText
            font.pixelSize: Theme.textSize(13)
        }
    }
}
