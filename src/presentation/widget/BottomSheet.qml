// A modal sheet raised from the bottom: white, rounded top corners, its content stacked in a
// column. A draggable sheet shows a grab handle; dragging it down far enough asks to close it
// (`dragDismissed`). A sheet that is not draggable shows no handle, so it promises no drag. Taps on
// the sheet never reach the barrier behind it.
import QtQuick
import Corvela.Ride

Item {
    id: sheet
    default property alias content: body.data
    property bool draggable: true
    // The sheet never covers the top of the screen.
    readonly property real maxHeight: height - Shell.safeArea.top - 48
    property real dragOffset: 0
    // The room above the content: the grab area, or a plain margin without a handle.
    readonly property real topSpace: draggable ? 28 : 16
    signal dragDismissed

    Rectangle {
        id: card
        width: sheet.width
        // The content keeps clear of the phone's home indicator; the sheet's ground reaches under it.
        height: Math.min(body.implicitHeight + sheet.topSpace + 24 + Shell.safeArea.bottom, sheet.maxHeight)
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
            visible: sheet.draggable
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
            visible: sheet.draggable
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
            y: sheet.topSpace
            width: parent.width
        }
    }
}
