// A small clock drawn with shapes (the expiry line of promo codes): a ring and two hands.
import QtQuick

Item {
    id: clock
    property real size: 14
    property color color: "#6B7785"

    width: size
    height: size

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: Math.max(1, clock.size / 10)
        border.color: clock.color
    }
    // The hour hand points up, the minute hand to the right, meeting at the centre.
    Rectangle {
        x: (clock.size - width) / 2
        y: clock.size * 0.24
        width: Math.max(1, clock.size / 10)
        height: clock.size * 0.28
        radius: width / 2
        color: clock.color
    }
    Rectangle {
        x: clock.size / 2 - width / 2 + width / 2
        y: (clock.size - height) / 2
        width: clock.size * 0.24
        height: Math.max(1, clock.size / 10)
        radius: height / 2
        color: clock.color
    }
}
