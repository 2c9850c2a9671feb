// One stop of the route editor: the stop's icon, a one-line field, the clear button while focused
// and not empty, and the add/remove/swap button of a drop-off. It keeps what the passenger types and
// reports every action to its owner; it never searches. The owner bumps `revision` whenever it
// redraws, and the row then shows its stop again unless the passenger is typing in it.
pragma ComponentBehavior: Bound

import QtQuick
import Qt.labs.lottieqt
import Corvela.Ride

Item {
    id: row
    property int type: SearchView.DropOff
    property string text
    property bool shouldFocus
    property bool isSearching
    property bool isCurrentLocationPickup
    // The current location is still being found: a pickup row says so, with the animation.
    property bool locating
    property int revision
    readonly property bool isPickup: type === SearchView.Pickup
    readonly property bool focused: input.activeFocus
    readonly property color roleColor: isPickup ? "#0E4174" : "#EA5800"
    readonly property string currentLocationText: Shell.localization.tr("my_current_location")
    readonly property string locatingText: Shell.localization.tr("getting_current_location")
    signal action(int action, string text)

    implicitHeight: 52
    implicitWidth: 358

    // What the field shows when the passenger is not typing in it.
    function shownText() {
        if (isPickup && isCurrentLocationPickup)
            return locating ? locatingText : currentLocationText
        return text
    }

    function refresh() {
        if (!input.activeFocus && !isSearching) {
            input.text = shownText()
            // A name longer than the field shows its beginning.
            input.cursorPosition = 0
        }
        // A row of a page hidden under another screen waits for its next refresh to take the keyboard.
        if (shouldFocus && visible && !input.activeFocus) {
            input.forceActiveFocus()
            if (isPickup && (input.text === currentLocationText || input.text === locatingText))
                input.text = ""
        }
    }

    Component.onCompleted: {
        input.text = isPickup ? text : ""
        refresh()
    }
    onRevisionChanged: refresh()
    onTextChanged: refresh()
    onShouldFocusChanged: refresh()
    onIsSearchingChanged: refresh()
    onIsCurrentLocationPickupChanged: refresh()
    onLocatingChanged: refresh()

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
            source: "qrc:/" + SearchViewTypeHelper.leftImage(row.type)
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
        font.family: Theme.fontFamily
        font.pixelSize: Theme.textSize(16)
        color: Theme.text
        clip: true
        selectByMouse: true
        Accessible.role: Accessible.EditableText
        Accessible.name: hint.text
        cursorDelegate: Rectangle {
            width: 1
            color: row.roleColor
            visible: input.cursorVisible
        }
        onActiveFocusChanged: {
            if (activeFocus)
                row.action(SearchView.Focus, text)
            else
                row.refresh()
        }
        onTextEdited: row.action(SearchView.OnChanged, text)

        Text {
            id: hint
            anchors.fill: parent
            verticalAlignment: Text.AlignVCenter
            visible: input.text === ""
            text: Shell.localization.tr(SearchViewTypeHelper.hintText(row.type))
            elide: Text.ElideRight
            color: "#8A949E"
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
            visible: row.focused && input.text !== ""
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
                onClicked: {
                    input.text = ""
                    row.action(SearchView.ClearText, "")
                }
            }
        }

        // Shown, and playing, only while the current location is being found.
        Item {
            id: locatingMark
            visible: row.isPickup && input.text === row.locatingText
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
            Accessible.name: row.isPickup ? "" : Shell.localization.tr(SearchViewTypeHelper.rightLabel(row.type))
            Image {
                anchors.centerIn: parent
                width: 40
                height: 40
                source: "qrc:/" + SearchViewTypeHelper.rightImage(row.type)
                sourceSize.width: 80
                sourceSize.height: 80
            }
            MouseArea {
                anchors.fill: parent
                onClicked: row.action(SearchViewTypeHelper.rightAction(row.type), "")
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
