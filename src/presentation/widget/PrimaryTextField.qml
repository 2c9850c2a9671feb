// A bordered one-line field with a floating label: orange border while focused; a clear button
// while focused and not empty (unless a suffix icon is given); the error text under the box.
import QtQuick
import Corvela.Ride

Column {
    id: field
    property alias text: input.text
    property string labelText
    property int maxLength: 32767
    property string errorText
    property list<QtObject> inputFormatters
    property int inputMethodHints: Qt.ImhNone
    property string suffixIcon
    // The accessible name of a tappable suffix icon (its tap is `suffixTapped`).
    property string suffixName
    readonly property bool focused: input.activeFocus
    readonly property bool showsClear: suffixIcon === "" && focused && text.length > 0
    signal changed(string text)
    signal submitted(string text)
    signal suffixTapped

    spacing: 4
    width: 320

    function clear() {
        input.text = ""
        field.changed("")
    }

    Rectangle {
        width: parent.width
        // Taller with large system text, so that the floating label and the input both fit.
        height: Math.max(56, input.topPadding + input.contentHeight + 6)
        radius: 10
        color: "white"
        border.width: field.focused ? 1.5 : 1
        border.color: field.focused ? Theme.primary : Theme.border

        Text {
            id: label
            text: field.labelText
            color: field.focused ? Theme.primary : Theme.subtleText
            font.family: Theme.fontFamily
            x: 14
            readonly property bool floating: field.focused || input.text.length > 0
            y: floating ? 7 : (parent.height - height) / 2
            font.pixelSize: Theme.textSize(floating ? 11 : 15)
        }

        // Fills the box beside the suffix, so a tap anywhere there types.
        TextInput {
            id: input
            width: parent.width - (suffix.visible ? suffix.width + 20 : 0)
            height: parent.height
            leftPadding: 14
            rightPadding: suffix.visible ? 0 : 14
            topPadding: Math.max(26, 7 + Theme.textSize(11) * 1.25 + 5) // under the floating label
            maximumLength: field.maxLength
            inputMethodHints: field.inputMethodHints
            font.family: Theme.fontFamily
            font.pixelSize: Theme.textSize(15)
            color: Theme.text
            clip: true
            selectByMouse: true
            onTextEdited: {
                let value = text
                for (let i = 0; i < field.inputFormatters.length; ++i)
                    value = field.inputFormatters[i].format(value)
                if (value !== text) {
                    const at = cursorPosition
                    text = value
                    cursorPosition = Math.min(at, text.length)
                }
                field.changed(text)
            }
            onAccepted: field.submitted(text)
        }

        Item {
            id: suffix
            width: 24
            height: 24
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            visible: field.suffixIcon !== "" || field.showsClear

            Image {
                anchors.fill: parent
                visible: field.suffixIcon !== ""
                source: field.suffixIcon !== "" ? "qrc:/" + field.suffixIcon : ""
                sourceSize.width: 48
                sourceSize.height: 48
                Accessible.role: Accessible.Button
                Accessible.name: field.suffixName
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -10
                    onClicked: field.suffixTapped()
                }
            }
            Rectangle {
                objectName: "clearButton"
                visible: field.showsClear
                anchors.centerIn: parent
                width: 18
                height: 18
                radius: 9
                color: "#9AA3AD"
                Text {
                    anchors.centerIn: parent
                    text: "\u2715"
                    color: "white"
                    font.pixelSize: 10 // a sign drawn in a fixed circle, not text to read
                    font.bold: true
                }
                MouseArea {
                    anchors.fill: parent
                    anchors.margins: -8
                    onClicked: field.clear()
                }
            }
        }
    }

    Text {
        visible: field.errorText !== ""
        width: parent.width
        text: field.errorText
        color: Theme.errorText
        font.family: Theme.fontFamily
        font.pixelSize: Theme.textSize(12)
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
}
