// The root view: draws the navigator's stack (pages, and dialogs over the page below them),
// the toasts over everything, and forwards the system back action. It owns the keyboard focus of
// the module: the root and every page are focus scopes, and the top page takes the focus each
// time it shows, so that whatever a page did with the focus (a field typed into, then hidden or
// gone) the back key reaches the root.
pragma ComponentBehavior: Bound

import QtQuick
import Corvela.Ride

FocusScope {
    id: root
    width: 390
    height: 844
    focus: true

    Keys.onBackPressed: event => event.accepted = Shell.navigator.handleBack()
    Keys.onEscapePressed: event => event.accepted = Shell.navigator.handleBack()

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Repeater {
        model: Shell.navigator

        delegate: FocusScope {
            id: entry
            required property int index
            required property Route route
            required property url view
            required property QtObject screen
            required property bool isDialog
            readonly property bool isTop: index === Shell.navigator.depth - 1

            width: root.width
            height: root.height
            z: index
            // Pages below the top page are hidden; a dialog leaves its page visible under it.
            visible: index >= Shell.navigator.firstVisibleIndex

            Rectangle {
                anchors.fill: parent
                visible: entry.isDialog
                color: "#73000000"
                // Not a control of its own for screen readers: the dialog's buttons close it.
                MouseArea {
                    anchors.fill: parent
                    Accessible.ignored: true
                    onClicked: entry.route.tapOutside()
                }
            }

            Rectangle {
                anchors.fill: parent
                visible: !entry.isDialog
                color: Theme.background
                // A page takes every tap that its own view leaves (nothing a screen reader offers).
                MouseArea {
                    anchors.fill: parent
                    Accessible.ignored: true
                }
            }

            // A page lays itself out in the safe area, clear of the phone's status bar and home
            // indicator; what reaches edge to edge (a map, a header's ground) draws past it. A
            // dialog takes the whole screen and keeps its own content clear of them.
            Loader {
                id: loader
                anchors.fill: parent
                anchors.topMargin: entry.isDialog ? 0 : Shell.safeArea.top
                anchors.bottomMargin: entry.isDialog ? 0 : Shell.safeArea.bottom
                // A Loader is a focus scope: the view inside gets the focus only through it.
                focus: true
                // A view takes its controller as `required property <Type> screen`.
                Component.onCompleted: {
                    setSource(entry.view, {
                        "screen": entry.screen
                    })
                    if (entry.isTop)
                        entry.forceActiveFocus()
                }
            }

            // Back on top (what covered it went), the page holds the focus again: its own field
            // when it asked for one, else the page itself.
            onIsTopChanged: if (isTop) entry.forceActiveFocus()
        }
    }

    ToastOverlay {
        anchors.fill: parent
        z: 100000
    }
}
