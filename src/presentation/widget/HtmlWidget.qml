// An HTML fragment shown as rich text inside the fixed page. It has no script engine; links go to
// `navigationDelegate` (a function taking the address). The page is set up once, when shown.
import QtQuick
import Corvela.Ride

Text {
    id: html
    property string content
    property var navigationDelegate: null

    textFormat: Text.RichText
    wrapMode: Text.Wrap
    color: Theme.text
    font.family: Theme.fontFamily
    font.pixelSize: Theme.textSize(14)
    Component.onCompleted: text = HtmlPage.page(content)
    onLinkActivated: link => {
        if (navigationDelegate)
            navigationDelegate(link)
    }

    HoverHandler {
        cursorShape: html.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
}
