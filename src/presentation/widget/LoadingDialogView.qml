// The modal progress indicator: a spinner on a white rounded square in the middle.
import QtQuick
import Corvela.Ride

Item {
    // The indicator has no controller: the root view hands it null.
    property QtObject screen

    Rectangle {
        anchors.centerIn: parent
        width: 84
        height: 84
        radius: 16
        color: "white"
        // Announced to screen readers, and what journeys wait to be gone.
        Accessible.role: Accessible.ProgressBar
        Accessible.name: Shell.localization.tr("loading")
        MouseArea {
            anchors.fill: parent
        }
        Spinner {
            anchors.centerIn: parent
            width: 40
            height: 40
            color: Theme.primary
        }
    }
}
