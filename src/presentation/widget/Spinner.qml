// The busy mark: a faint ring with a dot running round it, turning while it is visible. Drawn
// with two rectangles and an animator, so no control style is loaded for it.
import QtQuick

Item {
    id: spinner
    property color color: "black"
    // The ring and the dot scale with the size.
    readonly property real stroke: Math.max(2, width / 12)

    implicitWidth: 18
    implicitHeight: 18

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: spinner.stroke
        border.color: Qt.rgba(spinner.color.r, spinner.color.g, spinner.color.b, 0.4)
    }
    Rectangle {
        width: spinner.stroke * 3
        height: width
        radius: width / 2
        x: (spinner.width - width) / 2
        y: spinner.stroke - height / 2
        color: spinner.color
    }
    RotationAnimator on rotation {
        from: 0
        to: 360
        duration: 900
        loops: Animation.Infinite
        running: spinner.visible
    }
}
