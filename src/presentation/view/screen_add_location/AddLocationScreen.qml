// The route editor: the title bar, the rows of the stops joined by a line, the list under them
// (saved and recent places, or search results with entrances) and the "choose from map" bar.
pragma ComponentBehavior: Bound

import QtQuick
import Corvela.Ride

Rectangle {
    id: page
    required property AddLocationScreen screen
    color: Theme.pageGround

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
            text: page.screen.title
            color: Theme.darkBlue
            font.family: Theme.fontFamily
            font.pixelSize: Theme.textSize(18)
            font.bold: true
        }
    }

    Rectangle {
        id: stops
        z: 1
        anchors.top: bar.bottom
        width: parent.width
        height: rows.height + 12
        color: "white"

        // The line joining the pickup to the last drop-off, under the rows' icons.
        Rectangle {
            x: rows.x + 11
            y: rows.y + 26
            width: 2
            height: (page.screen.rows.count - 1) * 52
            color: "#C9D1DA"
        }

        Column {
            id: rows
            x: 16
            width: parent.width - 16 - 8

            Repeater {
                model: page.screen.rows

                delegate: SearchAddressWidget {
                    id: row
                    required property int index
                    required text
                    required kind
                    required hint
                    required label
                    required focused
                    required locating
                    required clearable
                    width: rows.width
                    height: 52
                    onAction: (action, text) => page.screen.rowAction(action, text, row.index)
                    onBlurred: page.screen.rowBlurred(row.index)
                }
            }
        }
    }

    Flickable {
        id: list
        anchors.top: stops.bottom
        anchors.topMargin: 8
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: mapBar.top
        clip: true
        contentHeight: content.height + 16
        boundsBehavior: Flickable.StopAtBounds
        // Scrolling by hand closes the keyboard.
        onMovementStarted: page.screen.listDragged()

        Column {
            id: content
            width: list.width

            // Saved and recent places.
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
                        width: parent.width - 32 - viewAll.width
                        elide: Text.ElideRight
                        text: Shell.localization.tr("saved_places")
                        color: Theme.subtleText
                        font.family: Theme.fontFamily
                        font.pixelSize: Theme.textSize(13)
                        font.weight: Font.DemiBold
                    }
                    Item {
                        id: viewAll
                        anchors.right: parent.right
                        width: viewAllText.implicitWidth + 32
                        height: parent.height
                        Accessible.role: Accessible.Button
                        Accessible.name: viewAllText.text
                        Text {
                            id: viewAllText
                            anchors.centerIn: parent
                            text: Shell.localization.tr("view_all")
                            color: Theme.primary
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.textSize(14)
                            font.weight: Font.DemiBold
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: page.screen.viewAllSavePlaces()
                        }
                    }
                    Rectangle {
                        anchors.bottom: parent.bottom
                        width: parent.width
                        height: 1
                        color: Theme.divider
                    }
                }

                AddressRowWidget {
                    width: content.width
                    visible: !page.screen.hasSavePlaces
                    icon: "qrc:/res/image/ic_add_save_place.png"
                    title: Shell.localization.tr("add_new")
                    subtitle: Shell.localization.tr("save_your_favorite_places")
                    titleColor: Theme.primary
                    onTapped: page.screen.addSavePlace()
                }

                Repeater {
                    model: page.screen.savedPreview
                    delegate: AddressRowWidget {
                        id: saved
                        width: content.width
                        required property int index
                        required property string name
                        required property string address
                        icon: "qrc:/res/image/ic_save_place.png"
                        title: saved.name
                        subtitle: saved.address
                        onTapped: page.screen.selectSavedPlace(saved.index)
                    }
                }

                FrequentUsedWidget {
                    width: parent.width
                    places: page.screen.search.frequentPlaces
                    onPlaceTapped: index => page.screen.selectFrequentPlace(index)
                }
            }

            // Search results.
            Column {
                width: parent.width
                visible: page.screen.search.isSearching

                Repeater {
                    model: page.screen.matchedSavePlaces
                    delegate: AddressRowWidget {
                        id: matched
                        width: content.width
                        required property int index
                        required property string name
                        required property string address
                        icon: "qrc:/res/image/ic_save_place.png"
                        title: matched.name
                        subtitle: matched.address
                        onTapped: page.screen.selectMatchedSavePlace(matched.index)
                    }
                }

                Repeater {
                    model: page.screen.search.suggestions
                    delegate: Column {
                        id: suggestion
                        required property int index
                        required property string title
                        required property string subtitle
                        required property bool haveEntrance
                        required property list<string> entrances
                        required property bool isMultiEntrance
                        required property int foldedEntrances
                        width: content.width

                        AddressHaveEntranceWidget {
                            visible: suggestion.haveEntrance
                            width: parent.width
                            title: suggestion.title
                            subtitle: suggestion.subtitle
                            entrances: suggestion.entrances
                            isMultiEntrance: suggestion.isMultiEntrance
                            foldedEntrances: suggestion.foldedEntrances
                            isPickup: page.screen.pickupFocused
                            onPlaceTapped: page.screen.selectEntrancePlace(suggestion.index)
                            onEntranceTapped: entrance => page.screen.selectEntrance(suggestion.index, entrance)
                        }
                        AddressRowWidget {
                            width: content.width
                            visible: !suggestion.haveEntrance
                            icon: "qrc:/res/image/ic_suggest_location.png"
                            title: suggestion.title
                            subtitle: suggestion.subtitle
                            onTapped: page.screen.selectSuggestion(suggestion.index)
                        }
                    }
                }

                Item {
                    width: parent.width
                    height: 8
                }

                AddressRowWidget {
                    id: googleRow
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
