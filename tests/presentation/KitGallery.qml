// Every kit component on one page, for a look at the module's interface.
import QtQuick
import Qt.labs.lottieqt
import Corvela.Ride

Rectangle {
    id: page
    width: 390
    height: 1400
    color: "#F6F7F9"

    // A dialog controller with both buttons, made by the test.
    required property PrimaryDialog sampleDialog

    component Caption: Text {
        color: Theme.subtleText
        font.pixelSize: 12
        font.bold: true
        font.letterSpacing: 0.8
    }

    component Card: Rectangle {
        default property alias content: inner.data
        width: page.width - 32
        x: 16
        height: inner.implicitHeight + 32
        radius: 16
        color: "white"
        Column {
            id: inner
            x: 16
            y: 16
            width: parent.width - 32
            spacing: 12
        }
    }

    Rectangle {
        id: header
        width: parent.width
        height: 150
        color: "#FFF1E8"
        Image {
            anchors.fill: parent
            source: "qrc:/res/image/ic_ride_header.png"
            fillMode: Image.PreserveAspectCrop
        }
        RoundBackButton {
            x: 16
            y: 16
        }
        Text {
            x: 68
            y: 24
            text: Shell.localization.tr("home_tag_line_1")
            color: Theme.darkBlue
            font.pixelSize: 20
            font.bold: true
        }
    }

    Column {
        y: header.height + 16
        width: parent.width
        spacing: 14

        Card {
            Caption { text: "BUTTONS" }
            PrimaryButton { width: parent.width; title: Shell.localization.tr("book_now") }
            PrimaryButton { width: parent.width; title: Shell.localization.tr("zentap"); leftIcon: "res/image/ic_zentap.png"; buttonColor: Theme.secondaryButton; textColor: Theme.darkBlue }
            PrimaryButton { width: parent.width; title: Shell.localization.tr("save_place"); enabled: false }
        }

        Card {
            Caption { text: "TEXT FIELDS" }
            PrimaryTextField { width: parent.width; labelText: Shell.localization.tr("enter_code_here"); maxLength: 20; text: "SUMMER25" }
            PrimaryTextField { width: parent.width; labelText: Shell.localization.tr("customer_mobile"); maxLength: 12; text: "09012"; errorText: Shell.localization.tr("invalid_phone_number") }
            PrimaryTextField { width: parent.width; labelText: Shell.localization.tr("customer_name"); maxLength: 40; suffixIcon: "res/image/ic_contact.png" }
            TextFieldDefaultWidget { width: parent.width; label: Shell.localization.tr("address_name"); hint: Shell.localization.tr("example_home_office") }
        }

        Card {
            Caption { text: "DRIVER AND PROMO" }
            Row {
                spacing: 14
                CircleAvatarWidget { url: "qrc:/res/image/ic_contact.png"; width: 56; height: 56 }
                CircleAvatarWidget { url: ""; width: 56; height: 56 }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    Text { text: "Nguyen Van An"; font.pixelSize: 16; font.bold: true; color: Theme.darkBlue }
                    Row {
                        spacing: 4
                        Image { source: "qrc:/res/image/ic_star.png"; width: 14; height: 14; sourceSize: Qt.size(28, 28) }
                        Text { text: "4.9  ·  51F-123.45"; font.pixelSize: 13; color: Theme.subtleText }
                    }
                }
            }
            HtmlWidget {
                width: parent.width
                content: "<p><b>Save 20%</b> on rides to the airport, up to ₫50,000.</p><p>Valid with card payments. <a href='https://corvela.vn/terms'>Terms</a></p>"
            }
        }

        Card {
            Caption { text: "TOASTS" }
            ToastWidget { message: Shell.localization.tr("something_went_wrong"); backgroundColor: "#FFEBEA"; textColor: "#C8281E" }
            ToastWidget { message: Shell.localization.tr("apply_promo_success"); backgroundColor: "#E8F9EF"; textColor: "#0E7A45" }
            ToastWidget { message: Shell.localization.tr("apply_special_request_success"); backgroundColor: "#E8F9EF"; textColor: "#0E7A45"; iconRes: "res/image/ic_check_circle.png" }
        }

        Card {
            Caption { text: "DIALOG AND LOADING" }
            Rectangle {
                width: parent.width
                height: 300
                radius: 12
                color: "#73000000"
                clip: true
                PrimaryDialogView {
                    anchors.fill: parent
                    screen: page.sampleDialog
                }
            }
            Rectangle {
                width: parent.width
                height: 120
                radius: 12
                color: "#73000000"
                LoadingDialogView {
                    anchors.fill: parent
                }
            }
            LottieAnimation {
                objectName: "searchLoading"
                anchors.horizontalCenter: parent.horizontalCenter
                source: "qrc:/res/lottie/loading_gray.json"
                loops: LottieAnimation.Infinite
                autoPlay: true
            }
        }
    }
}
