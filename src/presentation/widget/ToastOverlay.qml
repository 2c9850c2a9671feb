// Shows the toast queue's current toast at its place, fading in and out.
import QtQuick
import Corvela.Ride

Item {
    id: overlay
    readonly property var toasts: Shell.toasts

    ToastWidget {
        id: widget
        // Found by the layout audit: no control may stand under a toast.
        objectName: "toast"
        message: overlay.toasts.message
        backgroundColor: overlay.toasts.backgroundColor
        textColor: overlay.toasts.textColor
        iconRes: overlay.toasts.iconRes
        anchors.horizontalCenter: parent.horizontalCenter
        // Clear of the phone's status bar and home indicator, and of what the screen keeps free.
        y: overlay.toasts.placement === "top" ? Math.max(Shell.safeArea.top + 56, overlay.toasts.topClearance + 12)
            : overlay.toasts.placement === "center" ? (overlay.height - height) / 2
            : overlay.height - height - Math.max(Shell.safeArea.bottom + 72, overlay.toasts.bottomClearance + 12)
        opacity: overlay.toasts.showing ? 1 : 0
        visible: opacity > 0

        Behavior on opacity {
            NumberAnimation {
                duration: 350
            }
        }
    }
}
