// A search result that has entrances, as a foldable block: the place on top (its fold icon at the
// right), its entrances indented below. A place of many entrances shows the first few (its model
// says which places and how many) and a blue row that shows the rest ("see all") or hides them. A pickup must be given by an entrance: tapping a
// pickup's place only folds or unfolds the block; for a drop-off it chooses the place.
pragma ComponentBehavior: Bound

import QtQuick
import Corvela.Ride

Column {
    id: widget
    required property string title
    required property string subtitle
    required property list<string> entrances
    // A place of many entrances, and how many of them show until the toggle shows all.
    required property bool isMultiEntrance
    required property int foldedEntrances
    property bool isPickup
    property bool isExpanded: true
    property bool showAllEntrances: false
    readonly property int shownEntrances: showAllEntrances ? entrances.length : foldedEntrances
    signal placeTapped
    signal entranceTapped(int index)

    Rectangle {
        id: header
        width: widget.width
        height: 64
        color: headerMouse.pressed ? Theme.pressed : "white"
        Accessible.role: Accessible.Button
        Accessible.name: widget.title

        Image {
            x: 16
            anchors.verticalCenter: parent.verticalCenter
            width: 24
            height: 24
            source: "qrc:/res/image/ic_suggest_location.png"
            sourceSize.width: 48
            sourceSize.height: 48
        }
        Column {
            x: 56
            width: parent.width - 56 - fold.width - 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3
            Text {
                width: parent.width
                text: widget.title
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textSize(16)
                font.weight: Font.DemiBold
            }
            Text {
                width: parent.width
                text: widget.subtitle
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.subtleText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textSize(13)
            }
        }
        MouseArea {
            id: headerMouse
            anchors.fill: parent
            onClicked: {
                if (widget.isPickup)
                    widget.isExpanded = !widget.isExpanded
                else
                    widget.placeTapped()
            }
        }
        Item {
            id: fold
            anchors.right: parent.right
            width: 48
            height: parent.height
            Accessible.role: Accessible.Button
            Accessible.name: Shell.localization.tr(widget.isExpanded ? "hide_entrances" : "show_entrances")
            Image {
                anchors.centerIn: parent
                width: 20
                height: 20
                source: widget.isExpanded ? "qrc:/res/image/ic_dropdown_expanding.png" : "qrc:/res/image/ic_dropdown.png"
                sourceSize.width: 40
                sourceSize.height: 40
            }
            MouseArea {
                anchors.fill: parent
                onClicked: widget.isExpanded = !widget.isExpanded
            }
        }
    }

    Column {
        visible: widget.isExpanded
        width: widget.width

        Repeater {
            model: widget.shownEntrances

            delegate: Rectangle {
                id: entrance
                required property int index
                readonly property string label: widget.entrances[index] ?? ""
                // The row spans the block (white under the indent too, and the whole width takes
                // the tap); its divider and contents start at the indent.
                width: widget.width
                height: 44
                color: entranceMouse.pressed ? Theme.pressed : "white"
                Accessible.role: Accessible.Button
                Accessible.name: entrance.label

                Rectangle {
                    x: 56
                    width: parent.width - 56
                    height: 1
                    color: Theme.divider
                }
                Rectangle {
                    x: 60
                    anchors.verticalCenter: parent.verticalCenter
                    width: 6
                    height: 6
                    radius: 3
                    color: "#FF7F32"
                }
                Text {
                    x: 76
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - 76 - 16
                    text: entrance.label
                    elide: Text.ElideRight
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textSize(15)
                }
                MouseArea {
                    id: entranceMouse
                    anchors.fill: parent
                    onClicked: widget.entranceTapped(entrance.index)
                }
            }
        }

        Rectangle {
            visible: widget.isMultiEntrance
            width: widget.width
            height: 44
            color: toggleMouse.pressed ? Theme.pressed : "white"
            Accessible.role: Accessible.Button
            Accessible.name: toggleText.text

            Rectangle {
                x: 56
                width: parent.width - 56
                height: 1
                color: Theme.divider
            }
            Row {
                x: 76
                anchors.verticalCenter: parent.verticalCenter
                spacing: 6
                Text {
                    id: toggleText
                    anchors.verticalCenter: parent.verticalCenter
                    text: widget.showAllEntrances ? Shell.localization.tr("hide") : Shell.localization.countText("see_all_entrances", widget.entrances.length - widget.foldedEntrances)
                    color: "#096DD9"
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textSize(15)
                    font.weight: Font.DemiBold
                }
                Image {
                    anchors.verticalCenter: parent.verticalCenter
                    width: 16
                    height: 16
                    source: widget.showAllEntrances ? "qrc:/res/image/ic_dropdown_blue_expanding.png" : "qrc:/res/image/ic_dropdown_blue.png"
                    sourceSize.width: 32
                    sourceSize.height: 32
                }
            }
            MouseArea {
                id: toggleMouse
                anchors.fill: parent
                onClicked: widget.showAllEntrances = !widget.showAllEntrances
            }
        }
        Rectangle {
            width: widget.width
            height: 1
            color: Theme.divider
        }
    }
}
