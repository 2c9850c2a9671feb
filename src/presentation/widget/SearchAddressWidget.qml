// One stop of the route editor: the stop's icon, a one-line field, the clear button and the
// add/remove/swap button of a drop-off. Its owner says what the field shows and whether the row
// holds the keyboard (a row of RouteRowListModel); the row draws that and reports what the rider
// does: the field taking the keyboard (Focus) or losing it (blurred), each edit, each button.
// It never takes the keyboard unless its owner asks.
pragma ComponentBehavior: Bound

import QtQuick
import Qt.labs.lottieqt
import Corvela.Ride

Item {
    id: row
    property int kind: SearchView.DropOff
    // What the field shows; the owner keeps it in step with the rider's typing.
    property string text
    property string hint
    // The field's accessible name (the hint unless two rows would share it).
    property string label: hint
    // The row must hold the keyboard.
    property bool focused
    property bool locating
    property bool clearable
    readonly property bool isPickup: kind === SearchView.Pickup
    readonly property color roleColor: isPickup ? "#0E4174" : "#EA5800"
    signal action(int action, string text)
    signal blurred

    implicitHeight: 52
    implicitWidth: 358

    function follow() {
        if (row.focused)
            input.forceActiveFocus()
        else
            input.focus = false
    }
    onFocusedChanged: follow()
    Component.onCompleted: follow()

    // White behind the icon so that a line drawn by the owner between the stops passes under it.
    Rectangle {
        id: iconBack
        x: 0
        width: 24
        height: 24
        radius: 12
        anchors.verticalCenter: parent.verticalCenter
        color: "white"
        Image {
            anchors.centerIn: parent
            width: 16
            height: 16
            source: "qrc:/" + SearchViewTypeHelper.leftImage(row.kind)
            Accessible.ignored: true
            sourceSize.width: 32
            sourceSize.height: 32
        }
    }

    TextInput {
        id: input
        anchors.left: iconBack.right
        anchors.leftMargin: 12
        anchors.right: trailing.left
        anchors.rightMargin: 4
        // The whole row's height takes the finger, not only the line of text.
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        verticalAlignment: TextInput.AlignVCenter
        text: row.text
        font.family: Theme.fontFamily
        font.pixelSize: Theme.textSize(16)
        color: Theme.text
        clip: true
        selectByMouse: true
        Accessible.role: Accessible.EditableText
        Accessible.name: row.label
        cursorDelegate: Rectangle {
            width: 1
            color: row.roleColor
            visible: input.cursorVisible
        }
        // A name longer than the field shows its beginning while the rider is not typing.
        onTextChanged: if (!activeFocus) cursorPosition = 0
        onActiveFocusChanged: {
            if (activeFocus)
                row.action(SearchView.Focus, text)
            else
                row.blurred()
        }
        onTextEdited: row.action(SearchView.OnChanged, text)

        Text {
            anchors.fill: parent
            verticalAlignment: Text.AlignVCenter
            visible: input.text === ""
            text: row.hint
            elide: Text.ElideRight
            color: Theme.hint
            font: input.font
        }
    }

    Row {
        id: trailing
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 0

        Item {
            id: clearButton
            visible: row.clearable
            width: 44
            height: 44
            Accessible.role: Accessible.Button
            Accessible.name: Shell.localization.tr("clear")
            Image {
                anchors.centerIn: parent
                width: 21
                height: 21
                source: "qrc:/res/image/ic_clear.png"
                sourceSize.width: 42
                sourceSize.height: 42
            }
            MouseArea {
                anchors.fill: parent
                onClicked: row.action(SearchView.ClearText, "")
            }
        }

        // Shown, and playing, only while the current location is being found.
        Item {
            id: locatingMark
            visible: row.locating
            width: visible ? 36 : 0
            height: 44
            onVisibleChanged: visible ? locatingAnimation.start() : locatingAnimation.stop()
            // The animation is 96 by 60: shown at the size of a small icon.
            LottieAnimation {
                id: locatingAnimation
                anchors.centerIn: parent
                width: 96
                height: 60
                scale: 0.4
                source: "qrc:/res/lottie/loading_gray.json"
                loops: LottieAnimation.Infinite
                autoPlay: locatingMark.visible
            }
        }

        Item {
            id: rightButton
            visible: !row.isPickup
            width: 44
            height: 44
            Accessible.role: Accessible.Button
            Accessible.name: row.isPickup ? "" : Shell.localization.tr(SearchViewTypeHelper.rightLabel(row.kind))
            Image {
                anchors.centerIn: parent
                width: 40
                height: 40
                source: "qrc:/" + SearchViewTypeHelper.rightImage(row.kind)
                sourceSize.width: 80
                sourceSize.height: 80
            }
            MouseArea {
                anchors.fill: parent
                onClicked: row.action(SearchViewTypeHelper.rightAction(row.kind), "")
            }
        }
    }

    Rectangle {
        anchors.left: input.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: 1
        color: row.focused ? row.roleColor : "#DDE1E6"
    }
}
