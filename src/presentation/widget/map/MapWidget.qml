import QtQuick
import QtQuick.Layouts
import Corvela.Ride

// The one map component of the module: a map view with a top view and a bottom overlay over it,
// an optional overlay over the whole map (the picking screens' centre pin) and a panel under it.
// The four are items of the owner's own document (not components loaded here), so they reach the
// owner's ids and state directly; the widget only places and sizes them.
// What the map shows is the owner's `content` (a MapWidgetController its screen owns: markers,
// route line, processing, camera moves), bound as `content: page.screen.map`.
Item {
    id: root

    property Item bottomOverlay
    // Time before the map view is created; below 1 it is created at once.
    property int delayMilliseconds: 0
    // The time counts (or the view is created at once) only from when this is true: a screen that
    // shows the map only once its content is known keeps it false until then.
    property bool started: true
    property Item bottomPanel
    property Item topView
    // A position ({latitude, longitude}); absent: the default target.
    property var initialTarget
    property Item centerOverlay
    property alias myLocationEnabled: mapState.myLocationEnabled
    // Set by the screen that shows the widget: where the loading indicator and the device
    // location come from.
    property alias navigator: mapState.navigator
    property alias locationService: mapState.locationService

    property alias content: mapState.content
    readonly property MapView mapView: mapState.mapView

    // Every camera movement while the map is interactive.
    signal cameraMoving(var position)
    // The camera has rested for 500 ms while the map is interactive.
    signal cameraMoved(var position)

    MapWidgetState {
        id: mapState
        initialTarget: root.initialTarget
        onCameraMoving: position => root.cameraMoving(position)
        onCameraMoved: position => root.cameraMoved(position)
    }

    Connections {
        id: firstFrame
        target: root.Window.window
        enabled: root.started
        function onFrameSwapped() {
            firstFrame.enabled = false
            mapState.firstFrameShown()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            id: mapArea
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            // Stands where the map will be until the view is created.
            Rectangle {
                anchors.fill: parent
                color: "#F2F2F2"
            }

            Loader {
                id: mapLoader
                anchors.fill: parent
                active: root.started && root.delayMilliseconds < 1
                // Named for screen readers, and for journeys that drag the map.
                sourceComponent: MapView {
                    Accessible.role: Accessible.Graphic
                    Accessible.name: Shell.localization.tr("map")
                }
                onLoaded: mapState.mapView = item
            }

            Timer {
                interval: Math.max(1, root.delayMilliseconds)
                running: root.started && root.delayMilliseconds >= 1
                onTriggered: mapLoader.active = true
            }

            Item {
                id: centerSlot
                anchors.fill: parent
            }

            Item {
                id: topSlot
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.right: parent.right
                height: root.topView ? root.topView.height : 0
            }

            Item {
                id: bottomSlot
                anchors.bottom: parent.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                height: root.bottomOverlay ? root.bottomOverlay.height : 0
            }
        }

        Item {
            id: panelSlot
            Layout.fillWidth: true
            Layout.preferredHeight: root.bottomPanel ? root.bottomPanel.implicitHeight : 0
            visible: root.bottomPanel !== null
        }
    }

    // Puts an owner's item into its slot, as wide as the slot (and as high, for a filling slot).
    function place(item: Item, slot: Item, fill: bool) {
        if (!item)
            return
        item.parent = slot
        item.width = Qt.binding(() => slot.width)
        if (fill)
            item.height = Qt.binding(() => slot.height)
    }

    onCenterOverlayChanged: place(centerOverlay, centerSlot, true)
    onTopViewChanged: place(topView, topSlot, false)
    onBottomOverlayChanged: place(bottomOverlay, bottomSlot, false)
    onBottomPanelChanged: place(bottomPanel, panelSlot, true)
    Component.onCompleted: {
        place(centerOverlay, centerSlot, true)
        place(topView, topSlot, false)
        place(bottomOverlay, bottomSlot, false)
        place(bottomPanel, panelSlot, true)
    }
}
