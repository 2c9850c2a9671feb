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
    // Taller with large system text; the input fills the box, so a tap anywhere in it types.
    height: Math.max(64, input.topPadding + input.contentHeight + 12)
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
        font.pixelSize: Theme.textSize(12)
    }

    TextInput {
        id: input
        anchors.fill: parent
        leftPadding: 14
        rightPadding: 14
        topPadding: Math.max(30, 9 + Theme.textSize(12) * 1.25 + 6) // under the label
        font.family: Theme.fontFamily
        font.pixelSize: Theme.textSize(15)
        color: Theme.text
        clip: true
        inputMethodHints: field.inputMethodHints
        selectByMouse: true
        onActiveFocusChanged: if (!activeFocus) field.focusLost(text)

        Text {
            x: input.leftPadding
            y: input.topPadding
            width: input.width - input.leftPadding - input.rightPadding
            visible: input.text.length === 0
            text: field.hint
            color: Theme.hint
            font: input.font
            // Large text: the hint gets a little smaller, then is cut with an ellipsis.
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Theme.textSize(11)
            elide: Text.ElideRight
        }
    }
}
