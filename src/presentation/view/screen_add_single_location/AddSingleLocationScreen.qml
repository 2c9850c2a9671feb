// The single address screen: the title bar, one search field, the suggestions (or the recent
// places) and the "choose from map" bar. A tap outside the field closes the keyboard.
pragma ComponentBehavior: Bound

import QtQuick
import Corvela.Ride

Rectangle {
    id: page
    required property AddSingleLocationScreen screen
    color: Theme.pageGround

    // A tap outside the field takes the keyboard away (nothing a screen reader offers).
    MouseArea {
        anchors.fill: parent
        Accessible.ignored: true
        onPressed: mouse => {
            page.screen.dismissKeyboard()
            mouse.accepted = false
        }
    }

    Rectangle {
        id: bar
        z: 2
        width: parent.width
        height: 56
        color: "white"

        Item {
            x: 4
            width: 48
            height: 48
            anchors.verticalCenter: parent.verticalCenter
            Accessible.role: Accessible.Button
            Accessible.name: Shell.localization.tr("close")
            Rectangle {
                anchors.centerIn: parent
                width: 40
                height: 40
                radius: 20
                color: closeMouse.pressed ? Theme.pressed : "transparent"
            }
            Image {
                anchors.centerIn: parent
                width: 24
                height: 24
                source: "qrc:/res/image/ic_close.png"
                sourceSize.width: 48
                sourceSize.height: 48
            }
            MouseArea {
                id: closeMouse
                anchors.fill: parent
                onClicked: page.screen.close()
            }
        }
        Text {
            anchors.centerIn: parent
            width: parent.width - 2 * 56
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: Shell.localization.tr("address")
            color: Theme.darkBlue
            font.family: Theme.fontFamily
            font.pixelSize: Theme.textSize(18)
            font.bold: true
        }
    }

    Rectangle {
        id: fieldRow
        z: 1
        anchors.top: bar.bottom
        width: parent.width
        height: 60
        color: "white"

        Image {
            id: fieldIcon
            x: 20
            anchors.verticalCenter: parent.verticalCenter
            width: 16
            height: 16
            source: "qrc:/res/image/ic_pickup.png"
            Accessible.ignored: true
            sourceSize.width: 32
            sourceSize.height: 32
        }
        TextInput {
            id: field
            anchors.left: fieldIcon.right
            anchors.leftMargin: 12
            anchors.right: clearButton.visible ? clearButton.left : parent.right
            anchors.rightMargin: 8
            // The whole row's height takes the finger, not only the line of text.
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            verticalAlignment: TextInput.AlignVCenter
            text: page.screen.fieldText
            font.family: Theme.fontFamily
            font.pixelSize: Theme.textSize(16)
            color: Theme.text
            clip: true
            selectByMouse: true
            Accessible.role: Accessible.EditableText
            Accessible.name: hint.text
            cursorDelegate: Rectangle {
                width: 1
                color: Theme.primary
                visible: field.cursorVisible
            }
            // The keyboard is the controller's to give; the field reports what it gains or loses.
            readonly property bool wanted: page.screen.fieldFocused
            function follow() {
                if (field.wanted)
                    field.forceActiveFocus()
                else
                    field.focus = false
            }
            onWantedChanged: follow()
            Component.onCompleted: follow()
            onActiveFocusChanged: page.screen.fieldFocusChanged(activeFocus)
            onTextEdited: page.screen.textEdited(text)

            Text {
                id: hint
                anchors.fill: parent
                verticalAlignment: Text.AlignVCenter
                visible: field.text === ""
                text: Shell.localization.tr("number_street_ward_district")
                elide: Text.ElideRight
                color: Theme.hint
                font: field.font
            }
        }
        Item {
            id: clearButton
            anchors.right: parent.right
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            visible: page.screen.clearable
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
                // Empties the field only: the results stay until the next edit.
                onClicked: page.screen.clearText()
            }
        }
        Rectangle {
            anchors.left: field.left
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 8
            height: 1
            color: page.screen.fieldFocused ? "#FE5F00" : "#C1C7CD"
        }
    }

    Flickable {
        id: list
        anchors.top: fieldRow.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: mapBar.top
        clip: true
        contentHeight: content.height + 16
        boundsBehavior: Flickable.StopAtBounds
        onMovementStarted: page.screen.dismissKeyboard()

        Column {
            id: content
            width: list.width

            Column {
                width: parent.width
                visible: !page.screen.search.isSearching

                Rectangle {
                    width: parent.width
                    height: 44
                    color: "white"
                    Text {
                        x: 16
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 32
                        elide: Text.ElideRight
                        text: Shell.localization.tr("select_a_frequent_place")
                        color: Theme.darkBlue
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.textSize(15)
                        font.weight: Font.DemiBold
                    }
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1
                        color: Theme.divider
                    }
                }
                FrequentUsedWidget {
                    width: parent.width
                    places: page.screen.search.frequentPlaces
                    onPlaceTapped: index => page.screen.selectFrequentPlace(index)
                }
            }

            Column {
                width: parent.width
                visible: page.screen.search.isSearching

                Repeater {
                    model: page.screen.search.suggestions
                    delegate: Item {
                        id: suggestion
                        required property int index
                        required property string title
                        required property string subtitle
                        width: content.width
                        height: row.height
                        AddressRowWidget {
                            id: row
                            width: parent.width
                            icon: "qrc:/res/image/ic_suggest_location.png"
                            title: suggestion.title
                            subtitle: suggestion.subtitle
                            onTapped: page.screen.selectSuggestion(suggestion.index)
                        }
                    }
                }

                Rectangle {
                    width: parent.width
                    height: 8
                    color: Theme.pageGround
                }

                AddressRowWidget {
                    width: content.width
                    visible: page.screen.search.showsGoogleRow
                    icon: "qrc:/res/image/ic_search.png"
                    title: Shell.localization.tr("search_keyword", [page.screen.search.searchText])
                    subtitle: Shell.localization.tr("search_on_google")
                    // Large text takes a second line rather than being cut.
                    subtitleLines: 2
                    trailingWidth: 48
                    onTapped: page.screen.searchOnGoogle()

                    Image {
                        anchors.right: parent.right
                        anchors.rightMargin: 16
                        anchors.verticalCenter: parent.verticalCenter
                        width: 48
                        height: 16
                        source: "qrc:/res/image/ic_google_logo.png"
                        sourceSize.width: 192
                        sourceSize.height: 64
                    }
                }
                Item {
                    visible: !page.screen.search.showsGoogleRow
                    width: parent.width
                    height: 40
                    Image {
                        anchors.centerIn: parent
                        width: 112
                        height: 28
                        source: "qrc:/res/image/ic_search_by_google.png"
                        sourceSize.width: 256
                        sourceSize.height: 64
                    }
                }
            }
        }
    }

    Rectangle {
        id: mapBar
        anchors.bottom: parent.bottom
        width: parent.width
        height: 56
        color: mapMouse.pressed ? Theme.pressed : "white"
        Accessible.role: Accessible.Button
        Accessible.name: mapText.text

        Rectangle {
            width: parent.width
            height: 1
            color: Theme.divider
        }
        Row {
            anchors.centerIn: parent
            spacing: 8
            Image {
                anchors.verticalCenter: parent.verticalCenter
                width: 24
                height: 24
                source: "qrc:/res/image/ic_pick_on_map.png"
                sourceSize.width: 48
                sourceSize.height: 48
            }
            Text {
                id: mapText
                anchors.verticalCenter: parent.verticalCenter
                text: Shell.localization.tr("choose_from_map")
                color: Theme.darkBlue
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textSize(16)
                font.weight: Font.DemiBold
            }
        }
        MouseArea {
            id: mapMouse
            anchors.fill: parent
            onClicked: page.screen.chooseFromMap()
        }
    }
}
