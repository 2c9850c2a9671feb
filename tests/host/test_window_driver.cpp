// The journey runner's finger and eyes on a small scene: controls found by accessible name or
// text, taps that reach a control or are refused like a finger's, typing, the back key, lists
// scrolled, a wheel picker turned, a drag measured by the control that received it and refused
// while the control takes no drags; a picture counted still only once animations and loads ended.

#include "item_finder.h"
#include "still_picture.h"
#include "support/scene_view.h"
#include "window_driver.h"

#include <QCoroTask>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QtTest>

using namespace corvela::host;
using namespace std::chrono_literals;

namespace {

// The Column stacks its children without gaps, so sizes fix where things lie: Go at y 0, Off at
// 40, Hidden at 80, Phone at 120, Note at 150, Places at 180, Hour at 380, Map at 500. The
// invisible Text takes no room. A changed height above Hidden moves its centre from (100, 100),
// which a test row spells out. The aliases on root expose the animations and the Loader to C++,
// where QML ids cannot be reached.
const char *sceneQml = R"(
import QtQuick
import QtQuick.Controls
Item {
    id: root
    width: 390; height: 844
    focus: true
    property int goTaps: 0
    property int coveredTaps: 0
    property int backs: 0
    property point dragged
    property alias slide: slide
    property alias spin: spin
    property alias later: later
    Keys.onBackPressed: root.backs++
    Rectangle {
        y: 800; width: 20; height: 20
        NumberAnimation on x { id: slide; running: false; from: 0; to: 100; duration: 600 }
        RotationAnimation on rotation { id: spin; running: false; from: 0; to: 360; duration: 400; loops: Animation.Infinite }
    }
    Loader {
        id: later
        y: 780
        active: false
        asynchronous: true
        sourceComponent: Rectangle { width: 10; height: 10 }
    }
    Column {
        Rectangle {
            width: 200; height: 40
            Accessible.name: "Go"
            Text { anchors.centerIn: parent; text: "Go now" }
            MouseArea { anchors.fill: parent; onClicked: root.goTaps++ }
        }
        Rectangle {
            width: 200; height: 40
            Accessible.name: "Off"
            MouseArea { anchors.fill: parent; enabled: false }
        }
        Item {
            width: 200; height: 40
            Rectangle {
                anchors.fill: parent
                Accessible.name: "Hidden"
                MouseArea { anchors.fill: parent; onClicked: root.coveredTaps++ }
            }
            Rectangle { anchors.fill: parent; color: "grey"; MouseArea { anchors.fill: parent } }
        }
        Text { text: "Invisible"; visible: false }
        TextInput { width: 200; height: 30; Accessible.name: "Phone" }
        // Empty, with a cursor of its own: its text measures nothing, its box is still there.
        TextInput { width: 200; height: 30; Accessible.name: "Note"; cursorDelegate: Rectangle { width: 1 } }
        ListView {
            width: 200; height: 200; clip: true
            Accessible.name: "Places"
            model: 20
            delegate: Text { required property int index; height: 30; text: "Place " + index }
        }
        Tumbler { Accessible.name: "Hour"; model: 24; height: 120; visibleItemCount: 3 }
        Rectangle {
            width: 300; height: 150
            Accessible.name: "Map"
            MouseArea {
                anchors.fill: parent
                property point start
                onPressed: mouse => start = Qt.point(mouse.x, mouse.y)
                onReleased: mouse => root.dragged = Qt.point(mouse.x - start.x, mouse.y - start.y)
            }
        }
    }
}
)";

// Gives a point in time on the driver's own clock, not a duration. It counts from this call, so a
// second wait needs a fresh deadline; a stored one would already be partly spent.
auto deadline(std::chrono::milliseconds in = 5s)
{
    return WindowDriver::Clock::now() + in;
}

// Fails the test with the reason when there is one.
#define QVERIFY_NO_REASON(expr)                                                                                        \
    do {                                                                                                               \
        const std::optional<QString> reason = (expr);                                                                  \
        QVERIFY2(!reason, qPrintable(reason.value_or(QString())));                                                     \
    } while (false)

} // namespace

// Drives the real scene in a real window: init() loads it, a test finds an item through
// ItemFinder, acts on it through WindowDriver, and reads the effect back from the root's counters
// and properties. Refusals come back as an optional reason, where an empty optional means the
// action is possible or has succeeded.
class TestWindowDriver : public QObject
{
    Q_OBJECT

private:
    // Declared before the view so that it is destroyed after it: the scene's items and bindings
    // live in this engine. The views of successive tests share it.
    QQmlEngine m_engine;
    std::unique_ptr<QQuickView> m_view;

    // Holds the scene's outer Item only after init() has loaded it; the counters are read from it
    // by property name.
    QQuickItem *root() const { return m_view->rootObject(); }
    // Searches the scene as it is at this moment and takes the first match. A target that is not
    // shown gives null, so callers check the pointer before dereferencing it. The item belongs to
    // the scene and dies with the view.
    QQuickItem *one(const QString &target) const
    {
        const QList<QQuickItem *> items = ItemFinder(*m_view).find(target);
        return items.isEmpty() ? nullptr : items.first();
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and each data row, so counters such as goTaps
    // start from 0 and no list is left scrolled by an earlier test. An empty string from showScene
    // counts as success; other text is the reason it failed.
    void init()
    {
        m_view = std::make_unique<QQuickView>(&m_engine, nullptr);
        const QString shown = corvela::test::showScene(*m_view, m_engine, sceneQml);
        QVERIFY2(shown.isEmpty(), qPrintable(shown));
    }

    void cleanup() { m_view.reset(); }

    void findsByNameThenTextAndOnlyWhatIsShown()
    {
        const ItemFinder finder(*m_view);
        QCOMPARE(finder.find(QStringLiteral("Go")).size(), 1);
        QCOMPARE(ItemFinder::accessibleName(*finder.find(QStringLiteral("Go")).first()), QStringLiteral("Go"));
        QCOMPARE(ItemFinder::text(*finder.find(QStringLiteral("Go now")).first()), QStringLiteral("Go now"));
        // The pattern fits both the accessible name "Go" and the label "Go now". One result, not
        // two, shows that a match by name ends the search before texts are tried.
        QCOMPARE(finder.find(QStringLiteral("Go*")).size(), 1); // the name wins over the text
        QVERIFY(finder.find(QStringLiteral("Invisible")).isEmpty());
        // Rows are 30 high in a list 200 high: Place 3 lies at 90 to 120 and is shown, while Place
        // 12 would begin at 360. The list may still have created that delegate in its cache
        // buffer, so existing is not enough to be found.
        QVERIFY(!finder.find(QStringLiteral("Place 3")).isEmpty());
        QVERIFY2(finder.find(QStringLiteral("Place 12")).isEmpty(), "clipped away by its list");
        QVERIFY(finder.shownNames().contains(QStringLiteral("Places")));
        QVERIFY(finder.shownTexts().contains(QStringLiteral("Go now")));
        QVERIFY(!finder.shownTexts().contains(QStringLiteral("Invisible")));
    }

    void tapReachesTheControl()
    {
        WindowDriver driver(*m_view);
        QQuickItem *go = one(QStringLiteral("Go"));
        QVERIFY(go);
        QVERIFY_NO_REASON(driver.tapBlocker(*go));
        // The counter is read straight after this call with no wait in between, so the tap has to
        // deliver both press and release before it returns.
        driver.tap(WindowDriver::centreOf(*go));
        QCOMPARE(root()->property("goTaps").toInt(), 1);
        // Its label is part of it.
        QVERIFY_NO_REASON(driver.tapBlocker(*one(QStringLiteral("Go now"))));
    }

    void tapRefusedLikeAFinger_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("reason");
        // The Rectangle that carries the name is itself enabled; only the MouseArea inside it is
        // not. The reason therefore has to come from the child that would take the input.
        QTest::newRow("disabled") << "Off"
                                  << "is disabled";
        // Two rows of 40 lie above, so the centre is at y 80 + 20 = 100 and x 200 / 2 = 100. The
        // later sibling is stacked on top, and its MouseArea takes the tap although it handles no
        // click.
        QTest::newRow("covered") << "Hidden"
                                 << "is covered: a tap at (100, 100) lands on MouseArea";
    }

    void tapRefusedLikeAFinger()
    {
        QFETCH(QString, target);
        QFETCH(QString, reason);
        WindowDriver driver(*m_view);
        QQuickItem *item = one(target);
        QVERIFY(item);
        const std::optional<QString> blocker = driver.tapBlocker(*item);
        // Looked up only for the failure message: if the driver wrongly reports no blocker, the
        // message names the item that really lies under the point.
        const QQuickItem *hit = ItemFinder(*m_view).inputItemAt(WindowDriver::centreOf(*item));
        QVERIFY2(blocker, qPrintable(hit ? ItemFinder::describe(*hit) : QStringLiteral("nothing")));
        // Only the beginning is compared, so the reason may go on with details of the item.
        // Dereferencing is fine here because the check above leaves the test when there is no
        // reason.
        QVERIFY2(blocker->startsWith(reason), qPrintable(*blocker));
        // A finger there reaches what lies on top, never the covered control.
        driver.tap(WindowDriver::centreOf(*item));
        QCOMPARE(root()->property("coveredTaps").toInt(), 0);
    }

    void typesIntoTheFocusedFieldAndSendsBack_data()
    {
        QTest::addColumn<QString>("field");
        QTest::newRow("plain cursor") << QStringLiteral("Phone");
        QTest::newRow("empty with a cursor delegate") << QStringLiteral("Note");
    }

    void typesIntoTheFocusedFieldAndSendsBack()
    {
        QFETCH(QString, field);
        WindowDriver driver(*m_view);
        QQuickItem *input = one(field);
        QVERIFY(input);
        QVERIFY_NO_REASON(driver.tapBlocker(*input));
        driver.tap(WindowDriver::centreOf(*input));
        // The typed keys go to whichever item has active focus, so the test waits for the tap to
        // have moved it here before typing.
        QTRY_COMPARE(m_view->activeFocusItem(), input);
        // The "ă" lies outside Latin-1, and the spaces and leading zero must survive too, so the
        // field has to receive the text as Unicode, unchanged.
        driver.typeText(QStringLiteral("0901 234 ăn"));
        QCOMPARE(input->property("text").toString(), QStringLiteral("0901 234 ăn"));

        // The back handler is attached to the root item. Focus moves there first so that the key
        // does not have to pass through the text field, which handles keys itself.
        root()->forceActiveFocus();
        driver.pressBack();
        QCOMPARE(root()->property("backs").toInt(), 1);
    }

    void scrollsAListBothWays()
    {
        WindowDriver driver(*m_view);
        QQuickItem *list = one(QStringLiteral("Places"));
        QVERIFY(list);
        // Place 15 lies at 450 to 480 in the list's content, so the list must scroll by at least
        // 250 to show it whole. Going on to Place 1, at 30 to 60, then forces the opposite
        // direction.
        QVERIFY_NO_REASON(QCoro::waitFor(driver.scrollTo(list, QStringLiteral("Place 15"), deadline(10s))));
        QVERIFY(!ItemFinder(*m_view).find(QStringLiteral("Place 15")).isEmpty());
        QVERIFY_NO_REASON(QCoro::waitFor(driver.scrollTo(list, QStringLiteral("Place 1"), deadline(10s))));
        // The model has 20 rows, so this one does not exist. The longer deadline leaves time to
        // travel to both ends; the reason must say that the search was exhausted, not merely that
        // time ran out.
        const std::optional<QString> missing =
            QCoro::waitFor(driver.scrollTo(list, QStringLiteral("Place 99"), deadline(15s)));
        QVERIFY(missing);
        QVERIFY2(missing->contains(QStringLiteral("both ends")), qPrintable(*missing));
    }

    void turnsAWheelPicker()
    {
        WindowDriver driver(*m_view);
        QQuickItem *hour = one(QStringLiteral("Hour"));
        QVERIFY(hour);
        // The values run from 0 to 23 and equal their index, so showing "3" and a currentIndex of
        // 3 are the same state. Reading the index back proves that the wheel has settled there,
        // not just passed by.
        QVERIFY_NO_REASON(QCoro::waitFor(driver.turnTo(hour, QStringLiteral("3"), deadline(10s))));
        QCOMPARE(hour->property("currentIndex").toInt(), 3);
        // With 24 values and three visible the Tumbler wraps round by default, so it has no end at
        // which a search for "25" could stop. The short deadline keeps the failing case bounded.
        const std::optional<QString> missing =
            QCoro::waitFor(driver.turnTo(hour, QStringLiteral("25"), deadline(1500ms)));
        QVERIFY(missing);
    }

    void dragsByTheDistance()
    {
        WindowDriver driver(*m_view);
        QQuickItem *map = one(QStringLiteral("Map"));
        QVERIFY(map);
        // The drag starts at (150, 575) in the scene and ends at (230, 535), still inside the Map.
        // The control subtracts its press point from its release point, so the comparison fails if
        // part of the distance is lost to a drag threshold.
        QCoro::waitFor(driver.drag(WindowDriver::centreOf(*map), QPointF(80, -40)));
        QCOMPARE(root()->property("dragged").toPointF(), QPointF(80, -40));
    }

    void dragWaitsForAnInteractiveList()
    {
        WindowDriver driver(*m_view);
        QQuickItem *list = one(QStringLiteral("Places"));
        QVERIFY(list);
        // Establishes that the untouched list accepts a drag, so the refusal below can only come
        // from the property changed in between.
        QVERIFY_NO_REASON(driver.dragBlocker(*list));
        list->setProperty("interactive", false);
        const std::optional<QString> blocker = driver.dragBlocker(*list);
        QVERIFY(blocker);
        QVERIFY2(blocker->contains(QStringLiteral("not interactive")), qPrintable(*blocker));
        // A tap is not a drag: the list still takes it.
        QVERIFY_NO_REASON(driver.tapBlocker(*list));
    }

    void stillOnceAnimationsAndLoadsEnded()
    {
        StillPicture still(*m_view);
        // Settles the freshly loaded scene first, so that what is seen moving later is what the
        // test itself started.
        QVERIFY_NO_REASON(QCoro::waitFor(still.settle(deadline())));

        QObject *slide = root()->property("slide").value<QObject *>();
        slide->setProperty("running", true);
        // The animation runs for 600 ms, well within the five seconds. Success alone would not
        // prove much, hence the check that it is no longer running when settle() returns.
        QVERIFY_NO_REASON(QCoro::waitFor(still.settle(deadline())));
        QVERIFY2(!slide->property("running").toBool(), "counted still while the animation ran");

        QObject *later = root()->property("later").value<QObject *>();
        later->setProperty("active", true);
        // Asked directly after activation, before the event loop turns again: an asynchronous
        // Loader is still loading then. A wait placed in between could let it finish, and there
        // would be nothing to report.
        const std::optional<QString> loading = still.moving();
        QVERIFY(loading);
        QVERIFY2(loading->contains(QStringLiteral("Loader")) && loading->contains(QStringLiteral("is loading")),
                 qPrintable(*loading));
        QVERIFY_NO_REASON(QCoro::waitFor(still.settle(deadline())));
        QCOMPARE(later->property("status").toInt(), 1); // Loader.Ready
    }

    void neverStillWhileSomethingSpins()
    {
        StillPicture still(*m_view);
        root()->property("spin").value<QObject *>()->setProperty("running", true);
        // This animation loops for ever, so settle() can only end at its deadline. One second is
        // enough to show that and keeps the test short.
        const std::optional<QString> moving = QCoro::waitFor(still.settle(deadline(1s)));
        QVERIFY(moving);
        QVERIFY2(moving->contains(QStringLiteral("frame")), qPrintable(*moving));
    }
};

// Creates a GUI application, which the QQuickView needs; the guiless variant could not open a
// window.
QTEST_MAIN(TestWindowDriver)
#include "test_window_driver.moc"
