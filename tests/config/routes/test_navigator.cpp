// The screen stack: results handed back to the caller, state holders closed with their route,
// routes removed from the middle, and names without a route.

#include "config/routes/navigator.h"
#include "core/bloc/cubit.h"

#include <QCoroTask>
#include <QTest>

#include <optional>

using namespace corvela;

namespace {

// Its state starts at 0, the value stateHoldersAreClosedWithTheirRoute expects to find unchanged
// after an emit that comes too late.
class CounterCubit : public Cubit<int>
{
public:
    using Cubit::Cubit;
};

// The state holders "/with-holder" routes were given, oldest first.
QList<std::shared_ptr<CounterCubit>> madeHolders;

// Every name but "/nowhere" opens a page; "/with-holder" keeps a new state holder.
std::unique_ptr<Route> testRoutes(const QString &name, const QVariant &argument)
{
    // A null route is how the factory tells the navigator that a name leads nowhere.
    if (name == QLatin1String("/nowhere"))
        return nullptr;
    auto route = std::make_unique<Route>(name, argument, QUrl());
    // The list and the route share the same holder. The list's share keeps it alive after the
    // route is gone, so that a test can still ask whether it was closed.
    if (name == QLatin1String("/with-holder"))
        madeHolders.append(route->addStateHolder(std::make_shared<CounterCubit>()));
    // Opens "/over" as soon as it is pushed, as a screen opens its loading indicator on start.
    if (name == QLatin1String("/opens-over")) {
        // The unique_ptr leaves this function, so the handler captures the bare pointer. The route
        // is also the connection's context, which ends the connection with it. The navigator is
        // looked up when the signal arrives, because at this point the route is not on a stack
        // yet.
        Route *raw = route.get();
        QObject::connect(raw, &Route::pushed, raw, [raw] { raw->navigator()->open(QStringLiteral("/over")); });
    }
    return route;
}

} // namespace

// Drives a Navigator with the small factory above. A push puts its route on the stack at once and
// returns a task that ends when that route goes, with the popped value or null. So the tests push,
// look at the stack, remove the route in some way, and then wait for the task.
class NavigatorTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QTest calls this before each test function and each data row. The list is shared by the
    // file, so without it the positions read by a test would count holders of earlier ones.
    void init() { madeHolders.clear(); }

    void poppedResultReachesThePush()
    {
        Navigator navigator(testRoutes);
        navigator.open(QStringLiteral("/"));
        // Not awaited: the route is already on the stack at the next line, and the task is kept to
        // collect the result later.
        auto pending = navigator.push(QStringLiteral("/pick"), 7);
        QCOMPARE(navigator.names(), QStringList({"/", "/pick"}));
        QCOMPARE(navigator.top()->argument(), QVariant(7));

        QVERIFY(navigator.pop(QStringLiteral("picked")));
        // waitFor runs the event loop until the task is done, which is needed because the push
        // continues a loop turn after the pop.
        QCOMPARE(QCoro::waitFor(std::move(pending)), QVariant(QStringLiteral("picked")));
        QCOMPARE(navigator.names(), QStringList({"/"}));
    }

    void routeRemovedWithoutResultHandsBackNull()
    {
        Navigator navigator(testRoutes);
        navigator.open(QStringLiteral("/"));
        auto pending = navigator.push(QStringLiteral("/a"));
        navigator.push(QStringLiteral("/b"));
        // Positions count from the bottom, starting at 0: "/" is 0, "/a" is 1 and "/b" is 2, so
        // this takes the middle route away.
        navigator.removeRoute(navigator.routeAt(1));
        // The route above the removed one stays where it was.
        QCOMPARE(navigator.names(), QStringList({"/", "/b"}));
        QVERIFY(QCoro::waitFor(std::move(pending)).isNull());
    }

    // Both ways of going back report false, by which a caller learns that nothing was closed, and
    // the stack keeps its one screen.
    void firstRouteIsNeverPopped()
    {
        Navigator navigator(testRoutes);
        navigator.open(QStringLiteral("/"));
        QVERIFY(!navigator.pop());
        QVERIFY(!navigator.handleBack());
        QCOMPARE(navigator.depth(), 1);
    }

    void nameWithoutRouteOpensNothing()
    {
        Navigator navigator(testRoutes);
        navigator.open(QStringLiteral("/"));
        navigator.push(QStringLiteral("/a"));
        // The wait returns although nothing was popped: a push that opens no route ends by itself
        // with null and does not leave its caller hanging.
        const QVariant result = QCoro::waitFor(navigator.push(QStringLiteral("/nowhere"), 1));
        QVERIFY(result.isNull());
        QCOMPARE(navigator.names(), QStringList({"/", "/a"}));
    }

    // Covers both ways out: the upper route is popped, the lower one removed by position. After
    // the pop the lower holder must still be open, so closing goes by route and not by type.
    void stateHoldersAreClosedWithTheirRoute()
    {
        Navigator navigator(testRoutes);
        navigator.open(QStringLiteral("/"));
        navigator.push(QStringLiteral("/with-holder"));
        navigator.push(QStringLiteral("/with-holder"));
        QCOMPARE(madeHolders.size(), 2);
        const auto lower = madeHolders.at(0);
        const auto upper = madeHolders.at(1);

        navigator.pop();
        QVERIFY(upper->isClosed());
        QVERIFY(!lower->isClosed());
        // A closed holder ignores new states: the 5 is dropped and the state stays 0. Work that
        // finishes after its screen has gone may therefore still call emit.
        upper->emit(5);
        QCOMPARE(upper->state(), 0);

        navigator.removeRoute(navigator.routeAt(1));
        QVERIFY(lower->isClosed());
    }

    // The stack goes from "/", "/add-location", "/with-holder" to "/", "/booking". The removed
    // routes end like popped ones without a result: the holder is closed and the waiting push gets
    // null.
    void pushAndRemoveUntilFirstKeepsOnlyTheFirstScreen()
    {
        Navigator navigator(testRoutes);
        navigator.open(QStringLiteral("/"));
        auto editing = navigator.push(QStringLiteral("/add-location"));
        navigator.push(QStringLiteral("/with-holder"));
        const auto holder = madeHolders.last();

        navigator.pushAndRemoveUntilFirst(QStringLiteral("/booking"), 3);
        QCOMPARE(navigator.names(), QStringList({"/", "/booking"}));
        QCOMPARE(navigator.top()->argument(), QVariant(3));
        QVERIFY(holder->isClosed());
        QVERIFY(QCoro::waitFor(std::move(editing)).isNull());
    }

    void destroyingTheNavigatorClosesEveryRoute()
    {
        // The holder and the task are declared outside the block so that they outlive the
        // navigator and can be checked after it.
        std::shared_ptr<CounterCubit> holder;
        QCoro::Task<QVariant> pending;
        {
            Navigator navigator(testRoutes);
            navigator.open(QStringLiteral("/"));
            pending = navigator.push(QStringLiteral("/with-holder"));
            holder = madeHolders.last();
        }
        QVERIFY(holder->isClosed());
        QVERIFY(QCoro::waitFor(std::move(pending)).isNull());
    }

    // A push continues on the loop turn after its route ends, or at once when the navigator goes
    // away: none stays suspended, its coroutine allocated for good.
    void endedPushesContinue_data()
    {
        QTest::addColumn<bool>("popped");
        QTest::addColumn<bool>("destroyed");
        QTest::addColumn<QVariant>("result");
        QTest::newRow("popped") << true << false << QVariant(5);
        // The value was handed over before the navigator went, so it must still reach the caller
        // and not turn into null.
        QTest::newRow("popped, navigator destroyed before the next turn") << true << true << QVariant(5);
        QTest::newRow("still open when the navigator is destroyed") << false << true << QVariant();
    }

    // Readiness is read before the event loop gets a turn. After a pop alone the task is still
    // pending; once the navigator is destroyed it is ready, popped or not.
    void endedPushesContinue()
    {
        QFETCH(bool, popped);
        QFETCH(bool, destroyed);
        QFETCH(QVariant, result);
        auto navigator = std::make_unique<Navigator>(testRoutes);
        navigator->open(QStringLiteral("/"));
        auto pending = navigator->push(QStringLiteral("/a"));
        if (popped)
            navigator->pop(5);
        if (destroyed)
            navigator.reset();
        // Without a loop turn, only a navigator that is gone has let its pushes continue.
        QCOMPARE(pending.isReady(), destroyed);
        QCOMPARE(QCoro::waitFor(std::move(pending)), result);
    }

    // The caller resumes while the navigator is being destroyed and at once asks it for another
    // route. That second push must end with null straight away, or the caller would wait on a
    // navigator that no longer exists.
    void callerPushingAgainWhileTheNavigatorGoesAwayOpensNothing()
    {
        auto navigator = std::make_unique<Navigator>(testRoutes);
        navigator->open(QStringLiteral("/"));
        std::optional<QVariant> second;
        // The pointers are parameters and not captures: a coroutine copies its parameters into its
        // frame, while captures would go with the temporary lambda at the end of this statement.
        auto caller = [](Navigator *navigator, std::optional<QVariant> *second) -> QCoro::Task<> {
            auto first = navigator->push(QStringLiteral("/a"));
            co_await std::move(first);
            auto next = navigator->push(QStringLiteral("/b"));
            *second = co_await std::move(next);
        }(navigator.get(), &second);
        navigator.reset();
        QVERIFY(caller.isReady());
        // An optional holding a null QVariant means the second push was reached and gave nothing;
        // an empty optional would mean the caller never got that far.
        QCOMPARE(second, std::optional(QVariant()));
    }

    void typedResultIsNothingForAnotherTypeOrNone_data()
    {
        QTest::addColumn<QVariant>("popped");
        QTest::addColumn<std::optional<int>>("expected");
        QTest::newRow("an int") << QVariant(4) << std::optional(4);
        // The text "4" could be converted to the number 4, but pushFor does not convert: a result
        // of another type counts as none.
        QTest::newRow("a text") << QVariant(QStringLiteral("4")) << std::optional<int>();
        QTest::newRow("none") << QVariant() << std::optional<int>();
    }

    void typedResultIsNothingForAnotherTypeOrNone()
    {
        QFETCH(QVariant, popped);
        QFETCH(std::optional<int>, expected);
        Navigator navigator(testRoutes);
        navigator.open(QStringLiteral("/"));
        auto pending = navigator.pushFor<int>(QStringLiteral("/count"));
        navigator.pop(popped);
        QCOMPARE(QCoro::waitFor(std::move(pending)), expected);
    }

    // A screen starts its work when `pushed` arrives: what it opens then must land above it, also
    // when the push removes the routes below.
    void pushedComesAfterThePushSoWhatItOpensGoesAbove()
    {
        Navigator navigator(testRoutes);
        navigator.open(QStringLiteral("/"));
        navigator.open(QStringLiteral("/opens-over"));
        QCOMPARE(navigator.names(), QStringList({"/", "/opens-over", "/over"}));

        // Rebuilds the case with routes to remove: "/opens-over", "/over" and "/a" all lie above
        // "/" when the second "/opens-over" arrives. If the signal came before the removal, the
        // new "/over" could be swept away with them.
        navigator.open(QStringLiteral("/a"));
        navigator.pushAndRemoveUntilFirst(QStringLiteral("/opens-over"));
        QCOMPARE(navigator.names(), QStringList({"/", "/opens-over", "/over"}));
    }

    // The rows follow the stack from the bottom: 0 is "/", 1 is "/a" and 2 is the dialog. The
    // first visible row is therefore 1, the page directly under the dialog.
    void modelMirrorsTheStack()
    {
        Navigator navigator(testRoutes);
        navigator.open(QStringLiteral("/"));
        navigator.push(QStringLiteral("/a"));
        // Built by hand, because the factory above makes pages and not dialogs.
        navigator.pushRoute(std::make_unique<Route>(QStringLiteral("dialog"), QVariant(), QUrl(),
                                                    RouteOptions{RouteKind::Dialog, true, true}));
        QCOMPARE(navigator.rowCount(), 3);
        QCOMPARE(navigator.data(navigator.index(1), Navigator::RouteRole).value<QObject *>(), navigator.routeAt(1));
        // The page under a dialog stays drawn; pages below it do not.
        QCOMPARE(navigator.firstVisibleIndex(), 1);
    }
};

QTEST_MAIN(NavigatorTest)
#include "test_navigator.moc"
