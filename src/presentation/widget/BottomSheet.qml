// A modal sheet raised from the bottom: white, rounded top corners, a grab handle, its content
// stacked in a column. Dragging the handle down far enough asks to close it (`dragDismissed`),
// unless `draggable` is off. Taps on the sheet never reach the barrier behind it.
import QtQuick
import Corvela.Ride

Item {
    id: sheet
    default property alias content: body.data
    property bool draggable: true
    // The sheet never covers the top of the screen.
    readonly property real maxHeight: height - 48
    property real dragOffset: 0
    signal dragDismissed

    Rectangle {
        id: card
        width: sheet.width
        height: Math.min(body.implicitHeight + 28 + 24, sheet.maxHeight)
        y: sheet.height - height + sheet.dragOffset
        radius: 16
        color: "white"

        // Square lower corners: only the top of the sheet is rounded.
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: parent.radius
            color: parent.color
        }

        // Only keeps taps from the barrier: no control of its own.
        MouseArea {
            anchors.fill: parent
            Accessible.ignored: true
        }

        Rectangle {
            id: handle
            anchors.horizontalCenter: parent.horizontalCenter
            y: 10
            width: 40
            height: 4
            radius: 2
            color: Theme.border
        }

        // Dragged, never tapped: the sheet's own controls close it for a screen reader.
        Item {
            id: grabArea
            width: parent.width
            height: 28
            Accessible.ignored: true
            DragHandler {
                enabled: sheet.draggable
                target: null
                xAxis.enabled: false
                onTranslationChanged: sheet.dragOffset = Math.max(0, translation.y)
                onActiveChanged: {
                    if (!active) {
                        if (sheet.dragOffset > 80)
                            sheet.dragDismissed();
                        sheet.dragOffset = 0;
                    }
                }
            }
        }

        Column {
            id: body
            y: 28
            width: parent.width
        }
    }
}
