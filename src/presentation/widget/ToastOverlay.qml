// Shows the toast queue's current toast at its place, fading in and out.
import QtQuick
import Corvela.Ride

Item {
    id: overlay
    readonly property var toasts: Shell.toasts

    ToastWidget {
        id: widget
        message: overlay.toasts.message
        backgroundColor: overlay.toasts.backgroundColor
        textColor: overlay.toasts.textColor
        iconRes: overlay.toasts.iconRes
        anchors.horizontalCenter: parent.horizontalCenter
        y: overlay.toasts.placement === "top" ? 56
            : overlay.toasts.placement === "center" ? (overlay.height - height) / 2
            : overlay.height - height - 72
        opacity: overlay.toasts.showing ? 1 : 0
        visible: opacity > 0

        Behavior on opacity {
            NumberAnimation {
                duration: 350
            }
        }
    }
}
