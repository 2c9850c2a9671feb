// The special-requests sheet: one card per offered request (icon, title with price, description
// and its "learn more" link, the add/remove icon at the right) and the apply button.
pragma ComponentBehavior: Bound

import QtQuick
import Corvela.Ride

Item {
    id: view
    required property SpecialRequestsWidget screen

    function escaped(text: string): string {
        return text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
    }

    BottomSheet {
        id: sheet
        anchors.fill: parent
        onDragDismissed: view.screen.dismiss()

        Text {
            x: 16
            width: parent.width - 32
            height: implicitHeight + 16
            text: Shell.localization.tr("special_requests")
            color: Theme.text
            elide: Text.ElideRight
            font.family: Theme.fontFamily
            font.pixelSize: Theme.textSize(20)
            font.bold: true
        }

        ListView {
            id: list
            x: 16
            width: parent.width - 32
            // Scrolls (with a bounce) once the cards are taller than the room left.
            height: Math.min(contentHeight, sheet.maxHeight - 28 - 24 - 44 - applyBox.height - Shell.safeArea.bottom)
            clip: true
            boundsBehavior: Flickable.DragAndOvershootBounds
            spacing: 8
            model: view.screen.requests

            delegate: Rectangle {
                id: card
                required property int index
                required property string name
                required property string title
                required property string description
                required property string iconUrl
                required property string learnMoreUrl
                required property bool selected

                width: list.width
                height: Math.max(texts.implicitHeight, 44) + 24
                radius: 8
                border.width: 1
                border.color: card.selected ? Theme.primary : Theme.border
                color: card.selected ? Theme.primarySoft : "white"

                Image {
                    id: icon
                    x: 12
                    y: 12
                    width: 32
                    height: 32
                    source: card.iconUrl
                    sourceSize.width: 64
                    sourceSize.height: 64
                    fillMode: Image.PreserveAspectFit
                    // An icon that fails to load leaves its space empty.
                    visible: status === Image.Ready
                    // The request's name beside it says what it shows.
                    Accessible.ignored: true
                }

                Column {
                    id: texts
                    anchors.left: icon.right
                    anchors.leftMargin: 12
                    anchors.right: toggle.left
                    anchors.rightMargin: 8
                    y: 12
                    spacing: 4
                    Text {
                        width: parent.width
                        text: card.title
                        color: Theme.text
                        wrapMode: Text.Wrap
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.textSize(15)
                        font.weight: Font.DemiBold
                    }
                    Text {
                        width: parent.width
                        visible: text !== ""
                        textFormat: Text.StyledText
                        linkColor: Theme.primary
                        text: view.escaped(card.description)
                              + (card.learnMoreUrl !== "" ? " <a href=\"learn_more\"><u>"
                                                            + view.escaped(Shell.localization.tr("learn_more")) + "</u></a>" : "")
                        color: Theme.subtleText
                        wrapMode: Text.Wrap
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.textSize(13)
                        Accessible.role: card.learnMoreUrl !== "" ? Accessible.Link : Accessible.StaticText
                        Accessible.name: card.learnMoreUrl !== "" ? Shell.localization.tr("learn_more") : card.description
                        onLinkActivated: view.screen.learnMore(card.index)
                    }
                }

                Item {
                    id: toggle
                    anchors.right: parent.right
                    anchors.rightMargin: 6
                    anchors.verticalCenter: parent.verticalCenter
                    width: 44
                    height: 44
                    Accessible.role: Accessible.CheckBox
                    Accessible.checked: card.selected
                    Accessible.name: card.name
                    Image {
                        anchors.centerIn: parent
                        width: 32
                        height: 32
                        source: card.selected ? "qrc:/res/image/ic_minus.png" : "qrc:/res/image/ic_add_orange.png"
                        sourceSize.width: 64
                        sourceSize.height: 64
                    }
                    MouseArea {
                        anchors.fill: parent
                        onClicked: view.screen.toggle(card.index)
                    }
                }
            }
        }

        Item {
            id: applyBox
            width: parent.width
            height: applyButton.height + 24
            PrimaryButton {
                id: applyButton
                x: 16
                y: 16
                width: parent.width - 32
                title: Shell.localization.tr("apply_request")
                onTapped: view.screen.apply()
            }
        }
    }
}
