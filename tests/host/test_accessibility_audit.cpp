// The accessibility audit on a small scene: named controls with a role and room for a finger
// pass; an unnamed touch area, a control without a role, a small target and an undescribed
// image are each reported once, by what they are and where; lists, hidden and decorative items
// are left alone; a field's target is its whole item, however short its text.

#include "accessibility_audit.h"
#include "support/scene_view.h"

#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest>

using namespace corvela::host;

namespace {

const char *sceneQml = R"(
import QtQuick
Item {
    width: 390; height: 844
    Column {
        Rectangle {
            width: 200; height: 48
            Accessible.role: Accessible.Button
            Accessible.name: "Book"
            Image { width: 24; height: 24 }
            MouseArea { anchors.fill: parent }
        }
        Rectangle {
            width: 200; height: 48
            MouseArea { objectName: "unnamed"; anchors.fill: parent }
        }
        Rectangle {
            width: 200; height: 48
            Accessible.name: "Roleless"
            TapHandler {}
        }
        Rectangle {
            width: 30; height: 30
            Accessible.role: Accessible.Button
            Accessible.name: "Tiny"
            MouseArea { anchors.fill: parent }
        }
        Image { width: 40; height: 40; Accessible.ignored: true }
        Image { width: 41; height: 41; Accessible.role: Accessible.Graphic; Accessible.name: "Driver photo" }
        Image { width: 42; height: 42 }
        Rectangle {
            width: 200; height: 48; visible: false
            MouseArea { anchors.fill: parent }
        }
        ListView {
            width: 200; height: 100; clip: true
            model: 3
            delegate: Rectangle {
                required property int index
                width: 200; height: 48
                Accessible.role: Accessible.ListItem
                Accessible.name: "Place " + index
                MouseArea { anchors.fill: parent }
            }
        }
        // An empty field is as large as its item, not as its text.
        TextInput {
            width: 200; height: 44
            Accessible.role: Accessible.EditableText
            Accessible.name: "Note"
        }
    }
}
)";

} // namespace

class TestAccessibilityAudit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reportsEachFaultOnce()
    {
        QQmlEngine engine;
        QQuickView view(&engine, nullptr);
        const QString shown = corvela::test::showScene(view, engine, sceneQml);
        QVERIFY2(shown.isEmpty(), qPrintable(shown));

        const QStringList problems = AccessibilityAudit::problems(view);
        const QStringList expected{
            QStringLiteral("MouseArea at 0,48 200x48: no accessible name"),
            QStringLiteral("Rectangle \"Roleless\" at 0,96 200x48: no accessible role"),
            QStringLiteral("MouseArea at 0,144 30x30: tap target smaller than 44x44"),
            QStringLiteral("Image at 0,255 42x42: image neither described nor marked decorative (Accessible.ignored)"),
        };
        QCOMPARE(problems, expected);
    }
};

QTEST_MAIN(TestAccessibilityAudit)
#include "test_accessibility_audit.moc"
