// A point confirmed on the map: the map moves under the centre pin (which rises while it moves),
// the back button and the busy mark over it, the my-location button at its bottom right, and the
// panel under it with the place's names, the entrance wheel, the note and the confirm button.
import QtQuick
import QtQuick.Controls
import Corvela.Ride

Rectangle {
    id: page
    required property MapAddressScreen screen
    color: "white"

    // Edge to edge: the map under the status bar, the panel's ground under the home indicator.
    MapWidget {
        id: map
        anchors.fill: parent
        anchors.topMargin: -Shell.safeArea.top
        anchors.bottomMargin: -Shell.safeArea.bottom
        delayMilliseconds: page.screen.mapDelayMilliseconds
        content: page.screen.map
        initialTarget: page.screen.initialTarget
        myLocationEnabled: true
        navigator: Shell.navigator
        locationService: Shell.locationService
        onCameraMoving: page.screen.cameraMoving()
        onCameraMoved: position => page.screen.cameraMoved(position)

        centerOverlay: Item {
            id: pinLayer
            // The pin's tip (three quarters down its image) marks the centre of the map.
            readonly property real tipX: width / 2
            readonly property real tipY: height / 2

            Image {
                id: shadowMark
                visible: page.screen.isDragging
                width: 14
                height: 21
                x: pinLayer.tipX - width / 2
                y: pinLayer.tipY - height + 2
                source: "qrc:/res/image/ic_position_marker.png"
                Accessible.ignored: true
                sourceSize.width: 28
                sourceSize.height: 42
            }
            Image {
                id: pin
                width: 44
                height: 55
                x: pinLayer.tipX - width / 2
                y: pinLayer.tipY - height * 0.75 - (page.screen.isDragging ? 10 : 0)
                source: "qrc:/" + page.screen.pinImage
                Accessible.ignored: true
                sourceSize.width: 88
                sourceSize.height: 110
                Behavior on y {
                    NumberAnimation {
                        duration: 500
                        easing.type: Easing.OutCubic
                    }
                }
            }
        }

        topView: Item {
            height: Shell.safeArea.top + 72

            RoundBackButton {
                x: 16
                y: Shell.safeArea.top + 16
                Accessible.role: Accessible.Button
                Accessible.name: Shell.localization.tr("back")
                onTapped: page.screen.back()
            }

            Rectangle {
                visible: page.screen.isLoading
                anchors.right: parent.right
                anchors.rightMargin: 16
                y: Shell.safeArea.top + 16
                width: 40
                height: 40
                radius: 20
                color: "white"
                border.color: Theme.divider

                Spinner {
                    anchors.centerIn: parent
                    width: 24
                    height: 24
                    color: Theme.primary
                }
            }
        }

        bottomOverlay: Item {
            height: 72

            Item {
                id: myLocationButton
                anchors.right: parent.right
                anchors.rightMargin: 16
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 24
                width: 44
                height: 44
                Accessible.role: Accessible.Button
                Accessible.name: Shell.localization.tr("my_current_location")

                Rectangle {
                    anchors.fill: parent
                    anchors.topMargin: 2
                    radius: width / 2
                    color: "#1F0A3263"
                }
                Rectangle {
                    anchors.fill: parent
                    anchors.bottomMargin: 1
                    radius: width / 2
                    color: myLocationMouse.pressed ? Theme.pressed : "white"
                    border.color: "#E6E9ED"

                    Image {
                        anchors.centerIn: parent
                        width: 24
                        height: 24
                        source: "qrc:/res/image/ic_my_location.png"
                        sourceSize.width: 48
                        sourceSize.height: 48
                    }
                }
                MouseArea {
                    id: myLocationMouse
                    anchors.fill: parent
                    onClicked: page.screen.myLocation()
                }
            }
        }

        bottomPanel: Rectangle {
            id: panel
            implicitHeight: panelContent.implicitHeight + 16 + 24 + Shell.safeArea.bottom
            color: "white"

            // The sheet's top edge and its shadow over the map.
            Rectangle {
                anchors.bottom: parent.top
                width: parent.width
                height: 6
                gradient: Gradient {
                    GradientStop {
                        position: 0
                        color: "#000A3263"
                    }
                    GradientStop {
                        position: 1
                        color: "#1A0A3263"
                    }
                }
            }

            Column {
                id: panelContent
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 8

                Text {
                    width: parent.width
                    text: page.screen.title
                    color: Theme.darkBlue
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textSize(page.screen.titlePixelSize)
                    font.bold: page.screen.titleBold
                    wrapMode: Text.Wrap
                }

                Item {
                    width: parent.width
                    height: 4
                }

                Item {
                    width: parent.width
                    height: Math.max(shortName.implicitHeight, changeButton.visible ? changeButton.height : 0)

                    Text {
                        id: shortName
                        width: parent.width - (changeButton.visible ? changeButton.width + 12 : 0)
                        anchors.verticalCenter: parent.verticalCenter
                        text: page.screen.shortAddress
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.textSize(16)
                        font.bold: true
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }

                    Rectangle {
                        id: changeButton
                        visible: page.screen.showChangeButton && page.screen.actionsShown
                        // Off (and told so to screen readers) while there is no place to change.
                        enabled: page.screen.changeEnabled
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: changeText.implicitWidth + 24
                        height: 44
                        radius: 22
                        color: changeMouse.pressed ? Theme.primarySoft : "transparent"
                        Accessible.role: Accessible.Button
                        Accessible.name: changeText.text

                        Text {
                            id: changeText
                            anchors.centerIn: parent
                            text: Shell.localization.tr("change")
                            color: page.screen.changeEnabled ? Theme.primary : Theme.disabled
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.textSize(15)
                            font.bold: true
                        }
                        MouseArea {
                            id: changeMouse
                            anchors.fill: parent
                            onClicked: page.screen.change()
                        }
                    }
                }

                // No place within reach of the pin: say so, and what to do.
                Text {
                    width: parent.width
                    visible: text !== ""
                    text: page.screen.noAddressText
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textSize(15)
                    wrapMode: Text.WordWrap
                }

                Text {
                    width: parent.width
                    visible: text !== ""
                    text: page.screen.address
                    color: Theme.subtleText
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.textSize(13)
                    lineHeight: 1.15
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                }

                Item {
                    width: parent.width
                    height: 124
                    visible: page.screen.entranceNames.length > 0

                    // The highlight band the chosen entrance rests in.
                    Rectangle {
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width
                        height: 44
                        radius: 10
                        color: Theme.pageGround
                    }

                    Tumbler {
                        id: wheel
                        anchors.fill: parent
                        model: page.screen.entranceNames
                        visibleItemCount: 3
                        wrap: false
                        currentIndex: Math.max(0, page.screen.selectedEntrance)
                        Accessible.role: Accessible.List
                        Accessible.name: Shell.localization.tr("entrance")
                        onMovingChanged: {
                            if (!moving)
                                page.screen.entranceSettled(currentIndex)
                        }

                        // The wheel rests on the chosen entrance, so the row at its current index is
                        // the chosen one.
                        delegate: Text {
                            required property string modelData
                            required property int index
                            readonly property bool chosen: index === Tumbler.tumbler.currentIndex
                            text: modelData
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                            color: chosen ? Theme.darkBlue : Theme.subtleText
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.textSize(chosen ? 17 : 14)
                            font.bold: chosen
                            opacity: 1.0 - Math.abs(Tumbler.displacement) / (Tumbler.tumbler.visibleItemCount / 2 + 0.5)
                        }
                    }
                }

                Column {
                    width: parent.width
                    visible: page.screen.showNote
                    spacing: 8

                    Rectangle {
                        width: parent.width
                        height: 1
                        color: Theme.divider
                    }

                    Item {
                        width: parent.width
                        height: 44

                        Image {
                            id: noteIcon
                            anchors.verticalCenter: parent.verticalCenter
                            width: 22
                            height: 22
                            source: "qrc:/res/image/ic_note.png"
                            Accessible.ignored: true
                            sourceSize.width: 44
                            sourceSize.height: 44
                        }
                        TextInput {
                            id: note
                            anchors.left: noteIcon.right
                            anchors.leftMargin: 12
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            height: parent.height
                            verticalAlignment: TextInput.AlignVCenter
                            // The controller keeps the note to its limit in whole characters.
                            onTextEdited: {
                                const clipped = page.screen.clippedNote(text);
                                if (clipped !== text)
                                    text = clipped;
                            }
                            clip: true
                            selectByMouse: true
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.textSize(15)
                            Accessible.role: Accessible.EditableText
                            Accessible.name: Shell.localization.tr("add_stop_note")

                            Text {
                                anchors.fill: parent
                                verticalAlignment: Text.AlignVCenter
                                visible: note.text.length === 0
                                text: Shell.localization.tr("add_stop_note")
                                color: Theme.subtleText
                                elide: Text.ElideRight
                                font: note.font
                            }
                        }
                    }
                }

                Item {
                    width: parent.width
                    height: 4
                }

                PrimaryButton {
                    width: parent.width
                    opacity: page.screen.actionsShown ? 1 : 0
                    title: page.screen.confirmTitle
                    enabled: page.screen.actionsShown && page.screen.confirmEnabled
                    onTapped: page.screen.confirm(note.text)
                }
            }
        }
    }
}
