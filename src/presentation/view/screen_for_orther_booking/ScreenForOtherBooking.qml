// Booking for another person: the bar, a white box with the name field (contact suggestions drop
// down under it) and the phone field, and Confirm on a white bar at the bottom.
pragma ComponentBehavior: Bound

import QtQuick
import Corvela.Ride

Rectangle {
    id: page
    required property ScreenForOtherBooking screen
    color: Theme.pageGround

    // The fields show what the controller holds (it filters and cuts what is typed).
    Connections {
        target: page.screen
        function onNameChanged() {
            if (nameField.text !== page.screen.name)
                nameField.text = page.screen.name;
        }
        function onPhoneChanged() {
            if (phoneField.text !== page.screen.phone)
                phoneField.text = page.screen.phone;
        }
    }
    Component.onCompleted: {
        nameField.text = page.screen.name;
        phoneField.text = page.screen.phone;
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
            Accessible.name: Shell.localization.tr("back")
            Rectangle {
                anchors.centerIn: parent
                width: 40
                height: 40
                radius: 20
                color: backMouse.pressed ? Theme.pressed : "transparent"
            }
            Image {
                anchors.centerIn: parent
                width: 24
                height: 24
                source: "qrc:/res/image/ic_back.png"
                sourceSize.width: 48
                sourceSize.height: 48
            }
            MouseArea {
                id: backMouse
                anchors.fill: parent
                onClicked: page.screen.back()
            }
        }

        Text {
            anchors.centerIn: parent
            width: parent.width - 2 * 56
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: Shell.localization.tr("for_other_booking")
            color: Theme.darkBlue
            font.family: Theme.fontFamily
            font.pixelSize: Theme.textSize(18)
            font.bold: true
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.divider
        }
    }

    Rectangle {
        id: box
        anchors.top: bar.bottom
        anchors.topMargin: 12
        width: parent.width
        height: fields.implicitHeight + 32
        color: "white"

        Column {
            id: fields
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 12

            PrimaryTextField {
                id: nameField
                width: parent.width
                labelText: Shell.localization.tr("customer_name")
                maxLength: page.screen.nameLimit
                suffixIcon: page.screen.contactsLoaded ? "" : "res/image/ic_contact.png"
                suffixName: Shell.localization.tr("access_contacts")
                Accessible.role: Accessible.EditableText
                Accessible.name: labelText
                onChanged: text => page.screen.editName(text)
                onSubmitted: page.screen.submitName()
                onSuffixTapped: page.screen.tapContactIcon()
            }

            PrimaryTextField {
                id: phoneField
                width: parent.width
                labelText: Shell.localization.tr("customer_mobile")
                maxLength: page.screen.phoneLimit
                inputMethodHints: Qt.ImhDialableCharactersOnly
                inputFormatters: [
                    FilteringTextInputFormatter {
                        allow: page.screen.phoneCharacters
                    }
                ]
                errorText: page.screen.phoneError
                Accessible.role: Accessible.EditableText
                Accessible.name: labelText
                onChanged: text => page.screen.editPhone(text)
            }
        }
    }

    // The contacts matching the typed name, over what lies below the name field.
    Rectangle {
        id: suggestionCard
        z: 3
        visible: page.screen.suggestions.count > 0
        x: 16
        y: box.y + 16 + 56 + 4
        width: parent.width - 32
        height: Math.min(suggestionList.contentHeight, 400)
        radius: 8
        color: "white"
        border.color: Theme.divider

        // A soft shadow under the card.
        Rectangle {
            z: -1
            anchors.fill: parent
            anchors.topMargin: 3
            anchors.leftMargin: -1
            anchors.rightMargin: -1
            anchors.bottomMargin: -4
            radius: 10
            color: "#1F000000"
        }

        ListView {
            id: suggestionList
            anchors.fill: parent
            clip: true
            model: page.screen.suggestions
            delegate: Rectangle {
                id: suggestion
                required property int index
                required property string name
                required property string phone
                width: suggestionList.width
                height: Math.max(64, suggestionLines.implicitHeight + 16)
                radius: 8
                color: suggestionMouse.pressed ? Theme.pressed : "white"
                Accessible.role: Accessible.Button
                Accessible.name: suggestion.name

                Column {
                    id: suggestionLines
                    x: 16
                    width: parent.width - 32
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    Text {
                        width: parent.width
                        text: suggestion.name
                        elide: Text.ElideRight
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.textSize(15)
                        font.weight: Font.DemiBold
                    }
                    Text {
                        width: parent.width
                        text: suggestion.phone
                        elide: Text.ElideRight
                        color: Theme.subtleText
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.textSize(13)
                    }
                }
                Rectangle {
                    visible: suggestion.index < suggestionList.count - 1
                    x: 16
                    anchors.bottom: parent.bottom
                    width: parent.width - 32
                    height: 1
                    color: Theme.divider
                }
                MouseArea {
                    id: suggestionMouse
                    anchors.fill: parent
                    onClicked: page.screen.chooseSuggestion(suggestion.index)
                }
            }
        }
    }

    Rectangle {
        id: bottomBar
        anchors.bottom: parent.bottom
        width: parent.width
        height: confirmButton.height + 32
        color: "white"
        Rectangle {
            width: parent.width
            height: 1
            color: Theme.divider
        }
        PrimaryButton {
            id: confirmButton
            x: 16
            y: 16
            width: parent.width - 32
            title: Shell.localization.tr("confirm")
            enabled: page.screen.canConfirm
            onTapped: page.screen.confirm()
        }
    }
}
