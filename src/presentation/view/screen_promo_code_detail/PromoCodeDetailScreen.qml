// A promo code's detail: the banner with the close button, the title, the end time and the terms
// (HTML in the kit's HTML view, or plain text), and one action button at the bottom.
import QtQuick
import Corvela.Ride

Rectangle {
    id: page
    required property PromoCodeDetailScreen screen
    color: "white"

    Rectangle {
        id: banner
        width: parent.width
        height: Math.round(width * 240 / 686) - 12
        color: Theme.primary
        clip: true

        // The stand-in banner is a rounded card: drawn a little wider than the strip (keeping its
        // proportions), its corners fall outside.
        Image {
            x: -16
            width: parent.width + 32
            height: Math.round(width * 240 / 686)
            anchors.verticalCenter: parent.verticalCenter
            visible: picture.status !== Image.Ready
            source: "qrc:/res/image/banner_promotion.png"
            sourceSize.width: 686
            sourceSize.height: 240
            // The code's own texts below say what the banner shows.
            Accessible.ignored: true
        }
        // Codes come with pictures of any shape (a square voucher as in the list, or a wide
        // banner): the picture is shown whole, on a wash of its own colours (itself shrunk to a
        // few pixels and stretched) that fills the strip around it.
        Image {
            anchors.fill: parent
            visible: picture.status === Image.Ready
            fillMode: Image.PreserveAspectCrop
            asynchronous: true
            smooth: true
            source: picture.source
            sourceSize.width: 6
            sourceSize.height: 6
            Accessible.ignored: true
        }
        Image {
            id: picture
            anchors.fill: parent
            anchors.margins: 12
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            source: page.screen.hasCode ? page.screen.imageUrl : ""
            Accessible.ignored: true
        }

        Item {
            x: 8
            y: 8
            width: 48
            height: 48
            Accessible.role: Accessible.Button
            Accessible.name: Shell.localization.tr("close")

            Rectangle {
                x: 8
                y: 8
                width: 32
                height: 32
                radius: 16
                color: closeMouse.pressed ? Theme.pressed : "white"
                opacity: 0.95
                Image {
                    anchors.centerIn: parent
                    width: 16
                    height: 16
                    source: "qrc:/res/image/ic_close.png"
                    sourceSize.width: 32
                    sourceSize.height: 32
                }
            }
            MouseArea {
                id: closeMouse
                anchors.fill: parent
                onClicked: page.screen.closeScreen()
            }
        }
    }

    Column {
        id: details
        visible: page.screen.hasCode
        anchors.top: banner.bottom
        anchors.topMargin: 20
        x: 16
        width: parent.width - 32
        spacing: 8

        Text {
            width: parent.width
            text: page.screen.title
            textFormat: Text.StyledText
            wrapMode: Text.Wrap
            color: Theme.darkBlue
            font.family: Theme.fontFamily
            font.pixelSize: Theme.textSize(20)
            font.bold: true
        }
        Row {
            spacing: 6
            ClockIcon {
                anchors.verticalCenter: parent.verticalCenter
                size: 14
                color: Theme.subtleText
            }
            Text {
                text: page.screen.endTime
                color: Theme.subtleText
                font.family: Theme.fontFamily
                font.pixelSize: Theme.textSize(13)
            }
        }
        Item {
            width: 1
            height: 4
        }
        Rectangle {
            width: parent.width
            height: 1
            color: Theme.divider
        }
        Item {
            width: 1
            height: 4
        }
        // The HTML page is set up once, when the code is there to show.
        Item {
            id: htmlTerms
            readonly property bool wanted: page.screen.hasCode && page.screen.isHtml && page.screen.terms !== ""
            width: parent.width
            height: childrenRect.height

            function setUp() {
                if (wanted && children.length === 0)
                    htmlPage.createObject(htmlTerms, {
                        "content": page.screen.terms,
                        "navigationDelegate": link => page.screen.openLink(link)
                    })
            }
            onWantedChanged: setUp()
            Component.onCompleted: setUp()

            Component {
                id: htmlPage
                HtmlWidget {
                    width: parent ? parent.width : 0
                }
            }
        }
        Text {
            visible: page.screen.hasCode && !page.screen.isHtml
            width: parent.width
            text: page.screen.terms
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            lineHeight: 1.2
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.textSize(14)
        }
    }

    Rectangle {
        id: bottomBar
        anchors.bottom: parent.bottom
        width: parent.width
        height: actionButton.height + 32
        color: "white"

        Rectangle {
            width: parent.width
            height: 1
            color: Theme.divider
        }
        PrimaryButton {
            id: actionButton
            x: 16
            y: 16
            width: parent.width - 32
            title: page.screen.actionTitle
            enabled: page.screen.actionEnabled
            onTapped: page.screen.pressAction()
        }
    }
}
