// A code typed into separate cells (one character each): the text lives in one hidden input that
// the cells draw; a tap anywhere on the cells focuses it. `inputFormatters` filter every edit.
pragma ComponentBehavior: Bound

import QtQuick
import Corvela.Ride

Item {
    id: field
    property int length: 4
    property alias text: input.text
    property list<QtObject> inputFormatters
    property int inputMethodHints: Qt.ImhDigitsOnly
    readonly property bool focused: input.activeFocus
    signal changed(string text)

    implicitWidth: length * 56 + (length - 1) * 12
    implicitHeight: 64
    Accessible.role: Accessible.EditableText

    // Puts the cursor into the first empty cell.
    function focusInput() {
        input.forceActiveFocus();
        input.cursorPosition = input.text.length;
    }

    function releaseFocus() {
        input.focus = false;
    }

    TextInput {
        id: input
        width: 1
        height: 1
        opacity: 0
        maximumLength: field.length
        inputMethodHints: field.inputMethodHints
        onTextEdited: {
            let value = text;
            for (let i = 0; i < field.inputFormatters.length; ++i)
                value = field.inputFormatters[i].format(value);
            if (value !== text)
                text = value;
            field.changed(text);
        }
    }

    Row {
        anchors.centerIn: parent
        spacing: 12
        Repeater {
            model: field.length
            delegate: Rectangle {
                id: cell
                required property int index
                readonly property bool current: field.focused && (index === input.text.length
                                                                  || (index === field.length - 1 && input.text.length === field.length))
                width: 56
                height: 64
                radius: 12
                color: "white"
                border.width: cell.current ? 2 : 1
                border.color: cell.current ? Theme.primary : Theme.border
                Text {
                    anchors.centerIn: parent
                    text: input.text.charAt(cell.index)
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textSize(26)
                    font.bold: true
                }
            }
        }
    }

    MouseArea {
        anchors.fill: parent
        onClicked: field.focusInput()
    }
}
