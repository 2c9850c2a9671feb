// Work that waits for the module window's first frame: it runs at once when no window is on its
// way, waits for the watched window's first swapped frame otherwise, is let go when the window
// fails to come, and is dropped with the object it belongs to.

#include "presentation/first_frame.h"

#include <QQuickWindow>
#include <QTest>

#include <memory>

using namespace corvela;

class FirstFrameTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void runsAtOnceWithoutAWindowOnItsWay()
    {
        FirstFrame frame;
        QObject owner;
        int runs = 0;
        frame.whenDrawn(&owner, [&] { ++runs; });
        QCOMPARE(runs, 1);
    }

    void waitsForTheWatchedWindowsFirstFrame()
    {
        FirstFrame frame;
        QObject owner;
        int runs = 0;
        frame.expect();
        frame.whenDrawn(&owner, [&] { ++runs; });
        auto gone = std::make_unique<QObject>();
        frame.whenDrawn(gone.get(), [&] { runs += 100; });
        gone.reset();

        QQuickWindow window;
        window.resize(60, 60);
        frame.watch(window);
        QCoreApplication::processEvents();
        QCOMPARE(runs, 0);
        window.show();
        QTRY_COMPARE(runs, 1);
        QVERIFY(!frame.pending());
        // Later work no longer waits.
        frame.whenDrawn(&owner, [&] { ++runs; });
        QCOMPARE(runs, 2);
    }

    void aWindowThatFailsToLoadLetsTheWorkGo()
    {
        FirstFrame frame;
        QObject owner;
        int runs = 0;
        frame.expect();
        frame.whenDrawn(&owner, [&] { ++runs; });
        QCOMPARE(runs, 0);
        frame.cancel();
        QCOMPARE(runs, 1);
    }
};

QTEST_MAIN(FirstFrameTest)
#include "test_first_frame.moc"
