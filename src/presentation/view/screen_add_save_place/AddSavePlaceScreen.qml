// The add-saved-place form: the bar, a scrolling form (name, address row, details, a contact),
// and the save button in a bar of its own at the bottom.
import QtQuick
import Corvela.Ride

Rectangle {
    id: page
    required property AddSavePlaceScreen screen
    color: Theme.pageGround

    // A tap outside the fields takes the keyboard away (nothing a screen reader offers).
    MouseArea {
        anchors.fill: parent
        Accessible.ignored: true
        onClicked: page.forceActiveFocus()
    }

    Rectangle {
        id: bar
        z: 1
        width: parent.width
        // A long title, or large text, takes a second line rather than being cut.
        height: Math.max(56, barTitle.implicitHeight + 16)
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
            id: barTitle
            anchors.centerIn: parent
            width: parent.width - 2 * 56
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            text: Shell.localization.tr("add_a_frequent_place")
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

    Flickable {
        id: form
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: bottomBar.top
        clip: true
        contentHeight: content.height
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: content
            width: form.width

            Rectangle {
                width: parent.width
                height: placeFields.height + 32
                color: "white"

                Column {
                    id: placeFields
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 12

                    TextFieldDefaultWidget {
                        width: parent.width
                        label: Shell.localization.tr("address_name")
                        hint: Shell.localization.tr("example_home_office")
                        initialText: page.screen.initialName
                        autofocus: true
                        Accessible.role: Accessible.EditableText
                        Accessible.name: Shell.localization.tr("address_name")
                        onTextChanged: page.screen.setName(text)
                    }

                    Rectangle {
                        id: addressRow
                        readonly property bool chosen: page.screen.address !== ""
                        width: parent.width
                        height: 64
                        radius: 10
                        color: addressMouse.pressed ? Theme.pressed : "white"
                        border.width: 1
                        border.color: Theme.border
                        Accessible.role: Accessible.Button
                        Accessible.name: Shell.localization.tr("address")
                        Accessible.description: page.screen.address

                        Text {
                            visible: addressRow.chosen
                            x: 14
                            y: 9
                            text: Shell.localization.tr("address")
                            color: Theme.subtleText
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.textSize(12)
                        }
                        Text {
                            x: 14
                            width: parent.width - 14 - 44
                            y: addressRow.chosen ? 30 : (parent.height - height) / 2
                            text: addressRow.chosen ? page.screen.address : Shell.localization.tr("address")
                            color: addressRow.chosen ? Theme.text : Theme.hint
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.textSize(15)
                        }
                        Image {
                            anchors.right: parent.right
                            anchors.rightMargin: 14
                            anchors.verticalCenter: parent.verticalCenter
                            width: 20
                            height: 20
                            source: "qrc:/res/image/ic_chevron_right.png"
                            sourceSize.width: 40
                            sourceSize.height: 40
                        }
                        MouseArea {
                            id: addressMouse
                            anchors.fill: parent
                            onClicked: {
                                page.forceActiveFocus()
                                page.screen.chooseAddress()
                            }
                        }
                    }

                    TextFieldDefaultWidget {
                        width: parent.width
                        label: Shell.localization.tr("address_details_optional")
                        hint: Shell.localization.tr("example_floor_unit_number")
                        Accessible.role: Accessible.EditableText
                        Accessible.name: Shell.localization.tr("address_details_optional")
                        onTextChanged: page.screen.setAddressDetail(text)
                    }
                }
            }

            Rectangle {
                width: parent.width
                height: 12
                color: Theme.pageGround
            }

            Rectangle {
                width: parent.width
                height: contactFields.height + 32
                color: "white"

                Column {
                    id: contactFields
                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 12

                    TextFieldDefaultWidget {
                        width: parent.width
                        label: Shell.localization.tr("contact_name_optional")
                        hint: Shell.localization.tr("enter_name_of_contact_person")
                        Accessible.role: Accessible.EditableText
                        Accessible.name: Shell.localization.tr("contact_name_optional")
                        onTextChanged: page.screen.setContactName(text)
                    }
                    TextFieldDefaultWidget {
                        width: parent.width
                        label: Shell.localization.tr("phone_number_optional")
                        hint: Shell.localization.tr("enter_contact_number")
                        inputMethodHints: Qt.ImhDialableCharactersOnly
                        Accessible.role: Accessible.EditableText
                        Accessible.name: Shell.localization.tr("phone_number_optional")
                        onTextChanged: page.screen.setContactNumber(text)
                    }
                }
            }
        }
    }

    Rectangle {
        id: bottomBar
        anchors.bottom: parent.bottom
        width: parent.width
        height: saveButton.height + 32
        color: "white"

        Rectangle {
            width: parent.width
            height: 1
            color: Theme.divider
        }
        PrimaryButton {
            id: saveButton
            x: 16
            y: 16
            width: parent.width - 32
            title: Shell.localization.tr("save_place")
            enabled: page.screen.isValid
            onTapped: page.screen.save()
        }
    }
}
