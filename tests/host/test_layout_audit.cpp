// The layout audit on a small scene holding one of each fault next to its sound form: a text cut
// without an ellipsis and one running out of its box (an elided one passes), a name wrapped inside
// a word (wrapping between words passes, and so does a text that asks to break anywhere), two
// controls overlapping (a close button inside its pill passes), one drawn over by a card, one
// under the phone's status bar, and grey text too pale to read (a disabled button's and large
// text at 3:1 pass).

#include "layout_audit.h"
#include "support/scene_view.h"

#include <QQmlEngine>
#include <QQuickView>
#include <QtTest>

using namespace corvela::host;

namespace {

// Shows a QML scene in a real view, runs the layout audit over it and searches the resulting
// messages for the faults that must appear and the labels that must not. The contrast formula is
// also tested alone, without a scene. Expected messages contain scene coordinates, so moving or
// resizing an item here means changing them too. For example, First spans 16 to 136 by 420 to 468
// and Second 100 to 220 by 440 to 488, so they share 36 by 28 pixels.
const char *sceneQml = R"(
import QtQuick
Rectangle {
    width: 390; height: 844
    color: "white"
    component Button: Rectangle {
        property alias label: text.text
        width: 120; height: 48
        color: "#E8EBEF"
        Accessible.role: Accessible.Button
        Accessible.name: text.text
        Text { id: text; anchors.centerIn: parent; color: "#1B2430"; font.pixelSize: 15 }
        MouseArea { anchors.fill: parent }
    }
    Rectangle {
        objectName: "safeAreaBand"
        width: parent.width; height: 24; color: "#E6FFFFFF"
        Accessible.ignored: true
    }
    Button { x: 16; y: 8; label: "Under the bar" }
    Column {
        y: 64
        x: 16
        spacing: 4
        Text { width: 60; text: "Cut short here"; color: "#1B2430"; font.pixelSize: 15; clip: true }
        Text { width: 60; text: "Elided nicely"; elide: Text.ElideRight; color: "#1B2430"; font.pixelSize: 15 }
        Text { width: 90; text: "WELCOME50CODE"; wrapMode: Text.Wrap; color: "#1B2430"; font.pixelSize: 15 }
        Text { width: 90; text: "Corvela Bike Plus"; wrapMode: Text.Wrap; color: "#1B2430"; font.pixelSize: 15 }
        Text { width: 90; text: "0123456789ABCDEF"; wrapMode: Text.WrapAnywhere; color: "#1B2430"; font.pixelSize: 15 }
        Text { text: "Pale hint"; color: "#A7B0BA"; font.pixelSize: 15 }
        Text { text: "Big pale title"; color: "#7E8892"; font.pixelSize: 26 }
        Rectangle {
            width: 160; height: 48; color: "#C1C7CD"
            enabled: false
            Text { anchors.centerIn: parent; text: "Disabled"; color: "white"; font.pixelSize: 15 }
        }
    }
    Button { x: 16; y: 420; label: "First" }
    Button { x: 100; y: 440; label: "Second" }
    Rectangle {
        x: 240; y: 420; width: 140; height: 48; radius: 24; color: "#F1F3F5"
        Accessible.role: Accessible.Button
        Accessible.name: "Pill"
        MouseArea { anchors.fill: parent }
        Item {
            anchors.right: parent.right; width: 44; height: 44; anchors.verticalCenter: parent.verticalCenter
            Accessible.role: Accessible.Button
            Accessible.name: "Close"
            MouseArea { anchors.fill: parent }
        }
    }
    Button { x: 16; y: 520; label: "Hidden" }
    Rectangle { x: 0; y: 500; width: 200; height: 100; color: "white" }
}
)";

} // namespace

// The contrast slots need only colours; reportsEachFault builds its own engine and view, so the
// slots share no state and can run in any order.
class TestLayoutAudit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Black on white gives the top of the scale, (1 + 0.05) / (0 + 0.05) = 21, and equal colours
    // the bottom, 1. The last two rows fall between 3 and 4.5, where large text passes and small
    // text fails.
    void contrastRatios_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("same colour") << QColor("#FE5F00") << QColor("#FE5F00") << 1.0;
        QTest::newRow("old hint grey") << QColor("#8A949E") << QColor(Qt::white) << 3.08;
        QTest::newRow("orange on white") << QColor("#FE5F00") << QColor(Qt::white) << 3.07;
    }
    void contrastRatios()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        // The expected ratios are rounded to two decimals, which can be off by 0.005, so the
        // tolerance is 0.01.
        QVERIFY2(qAbs(LayoutAudit::contrast(a, b) - ratio) < 0.01,
                 qPrintable(QString::number(LayoutAudit::contrast(a, b))));
        // The ratio must not depend on which colour is the text and which the background.
        QCOMPARE(LayoutAudit::contrast(a, b), LayoutAudit::contrast(b, a));
    }

    void reportsEachFault()
    {
        // Declared before the view so that it is destroyed after it; the view uses this engine
        // throughout its life.
        QQmlEngine engine;
        QQuickView view(&engine, nullptr);
        // An empty result means the scene is up; otherwise the text says what went wrong and the
        // test stops before auditing.
        const QString shown = corvela::test::showScene(view, engine, sceneQml);
        QVERIFY2(shown.isEmpty(), qPrintable(shown));

        const QString all = LayoutAudit::problems(view).join(QLatin1Char('\n'));
        // Some entries are fragments, leaving out measured widths or heights. The pale hint's y is
        // exact and rests on 18 pixel text lines: 64 for the column, 18 + 18 for two single lines,
        // 3 x 36 for the three wrapped texts and 5 x 4 spacing make 228.
        const QStringList expected{
            QStringLiteral("Button \"Under the bar\" at 16,8 120x48: under the phone's status bar"),
            QStringLiteral("wide in 60)"),
            QStringLiteral("\"WELCOME50CODE\" at 16,"),
            QStringLiteral("\"Pale hint\" at 16,228 65x18: contrast 2.20:1 (#a7b0ba on #ffffff), below 4.5:1"),
            QStringLiteral("Button \"First\" at 16,420 120x48: overlaps Button \"Second\""),
            QStringLiteral("Button \"Hidden\" at 16,520 120x48: covered by Rectangle at 0,500 200x100"),
        };
        // Each fault is looked up by containment, so the order of the messages does not matter.
        for (const QString &fault : expected)
            QVERIFY2(all.contains(fault),
                     qPrintable(QStringLiteral("missing: ") + fault + QStringLiteral("\nin:\n") + all));
        // These labels may not occur anywhere in the messages, not even as the other party of an
        // overlap. Close lies inside Pill, so a report on that pair would name both.
        for (const QString &sound :
             {QStringLiteral("Elided nicely"), QStringLiteral("Corvela Bike Plus"), QStringLiteral("0123456789ABCDEF"),
              QStringLiteral("Big pale title"), QStringLiteral("Disabled"), QStringLiteral("\"Close\""),
              QStringLiteral("\"Pill\"")})
            QVERIFY2(!all.contains(sound),
                     qPrintable(QStringLiteral("sound item reported: ") + sound + QStringLiteral("\nin:\n") + all));
        // Three texts wrap in a 90 pixel width, but only WELCOME50CODE may be reported for it; the
        // count also catches a second report that names none of the labels above.
        QCOMPARE(all.count(QStringLiteral("wraps inside a word")), 1);
    }
};

// Creates the application object before the slots run, which the view in reportsEachFault needs.
QTEST_MAIN(TestLayoutAudit)
#include "test_layout_audit.moc"
