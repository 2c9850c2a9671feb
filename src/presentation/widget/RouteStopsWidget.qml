// A route's stops as compact read-only rows (icon of the stop's role, one-line name); a tapped
// row reports its index. `separator`, when given, is drawn between two rows.
pragma ComponentBehavior: Bound

import QtQuick
import Corvela.Ride

Column {
    id: widget
    property RouteStopListModel routeStops: null
    property Component separator: null
    property int rowHeight: 44
    signal tap(int index)

    Repeater {
        model: widget.routeStops

        delegate: Column {
            id: entry
            required property int index
            required property string name
            required property string icon

            width: widget.width

            Rectangle {
                id: row
                width: widget.width
                height: widget.rowHeight
                color: rowMouse.pressed ? Theme.pressed : "transparent"
                Accessible.role: Accessible.Button
                Accessible.name: entry.name

                Image {
                    id: roleIcon
                    x: 16
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 16
                    source: "qrc:/" + entry.icon
                    sourceSize.width: 32
                    sourceSize.height: 32
                    fillMode: Image.PreserveAspectFit
                }
                Text {
                    anchors.left: roleIcon.right
                    anchors.leftMargin: 12
                    anchors.right: parent.right
                    anchors.rightMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    text: entry.name
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    wrapMode: Text.NoWrap
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textSize(15)
                }
                MouseArea {
                    id: rowMouse
                    anchors.fill: parent
                    onClicked: widget.tap(entry.index)
                }
            }

            Loader {
                width: widget.width
                active: widget.separator !== null && widget.routeStops !== null
                        && entry.index < widget.routeStops.count - 1
                sourceComponent: widget.separator
            }
        }
    }
}
