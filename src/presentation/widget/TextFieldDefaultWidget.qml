// A labelled field that reports its text when it loses focus (not on every edit).
import QtQuick
import Corvela.Ride

Rectangle {
    id: field
    property string label
    property string hint
    property string initialText
    property int inputMethodHints: Qt.ImhNone
    property bool autofocus: false
    property alias text: input.text
    readonly property bool focused: input.activeFocus
    signal focusLost(string text)

    width: 320
    height: 64
    radius: 10
    color: "white"
    border.width: focused ? 1.5 : 1
    border.color: focused ? Theme.primary : Theme.border

    Component.onCompleted: {
        input.text = initialText
        if (autofocus)
            input.forceActiveFocus()
    }

    Text {
        x: 14
        y: 9
        text: field.label
        color: field.focused ? Theme.primary : Theme.subtleText
        font.family: Theme.fontFamily
        font.pixelSize: 12
    }

    TextInput {
        id: input
        x: 14
        y: 30
        width: parent.width - 28
        font.family: Theme.fontFamily
        font.pixelSize: 15
        color: Theme.text
        clip: true
        inputMethodHints: field.inputMethodHints
        selectByMouse: true
        onActiveFocusChanged: if (!activeFocus) field.focusLost(text)

        Text {
            visible: input.text.length === 0
            text: field.hint
            color: "#A7B0BA"
            font: input.font
        }
    }
}
