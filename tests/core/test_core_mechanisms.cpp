// State delivery, results, the registry, the event bus and detached work.

#include "core/async/detached.h"
#include "core/bloc/cubit.h"
#include "core/bloc/ui_state.h"
#include "core/event_bus/event_bus_mixin.h"
#include "data/repositories/repository_mixin.h"
#include "injector/injector.h"
#include "support/log_capture.h"

#include <QCoroTimer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <variant>

using namespace corvela;

namespace {

struct NeverEqualState
{
    int n = 0;
    // False even for an object compared with itself, so a cubit that drops equal states still
    // delivers every one of these.
    bool operator==(const NeverEqualState &) const { return false; }
};

using TestState = std::variant<UIInitialState, UILoadingState, UIDataLoadedState<QString>, UIDataLoadedState<int>,
                               UIErrorState, NeverEqualState>;

// Records the delivered states in order. Only the default constructor makes the connection; one
// inherited through the using line would leave seen empty.
class TestCubit : public Cubit<TestState>
{
public:
    using Cubit::Cubit;
    QList<TestState> seen;
    TestCubit()
    {
        // Sender and receiver are the same object in one thread, so the slot runs inside emit and
        // seen is up to date when emit returns. It reads state(), which must therefore already
        // hold the new value when the signal goes out.
        connect(this, &CubitBase::stateChanged, this, [this] { seen.append(state()); });
    }
};

struct OtherEvent : Event
{
    int value = 0;
};

// Gives a result or a failure only after suspending once, so callers meet the asynchronous path.
// The timer lives in the coroutine frame and survives the wait, but it fires only while an event
// loop runs.
QCoro::Task<int> later(int value, bool fail)
{
    QTimer timer;
    timer.start(1);
    co_await timer;
    if (fail)
        throw std::runtime_error("decode failed");
    co_return value;
}

} // namespace

// Covers the mechanisms the rest of the program leans on: cubits that drop equal states,
// handleException turning thrown things into results, the registry, the event bus and detached
// tasks. Much of this finishes only when the event loop runs, so the tests drive it with
// QCoro::waitFor, QTRY_COMPARE or qWait. Each slot builds its own objects, so the order of the
// slots does not matter.
class CoreMechanismsTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cubitDeliversOnlyUnequalStates()
    {
        TestCubit cubit;
        const ErrorPtr e1 = std::make_shared<PlainError>(QStringLiteral("a"));
        cubit.emit(UIInitialState{}); // equal to the initial state
        cubit.emit(UILoadingState{true});
        cubit.emit(UILoadingState{true});
        cubit.emit(UILoadingState{false}); // loading off always follows loading on
        cubit.emit(UIDataLoadedState<QString>{QStringLiteral("x")});
        cubit.emit(UIDataLoadedState<QString>{QStringLiteral("x")});
        cubit.emit(UIDataLoadedState<int>{0}); // the data type is part of the kind
        cubit.emit(UIErrorState{e1});
        cubit.emit(UIErrorState{e1});
        cubit.emit(UIErrorState{std::make_shared<PlainError>(QStringLiteral("a"))}); // errors compare by identity
        cubit.emit(NeverEqualState{});
        cubit.emit(NeverEqualState{});
        // Twelve emits give eight deliveries. Dropped are the initial state and the second of each
        // equal pair: loading on, the text "x" and the error e1. Both NeverEqualState values
        // arrive, at 6 and 7.
        QCOMPARE(cubit.seen.size(), 8);
        QVERIFY(std::holds_alternative<UILoadingState>(cubit.seen[0]));
        QVERIFY(!std::get<UILoadingState>(cubit.seen[1]).isLoading);
        QVERIFY(std::holds_alternative<UIDataLoadedState<int>>(cubit.seen[3]));
        QVERIFY(std::holds_alternative<NeverEqualState>(cubit.seen[7]));
    }

    void cubitIsSilentAfterClose()
    {
        TestCubit cubit;
        cubit.close();
        cubit.emit(UILoadingState{true});
        QVERIFY(cubit.seen.isEmpty());
        // A closed cubit does not store the new state either, so state() keeps what it held before
        // close().
        QVERIFY(std::holds_alternative<UIInitialState>(cubit.state()));
    }

    void handleExceptionWrapsEveryFailure()
    {
        test::LogCapture log;
        // waitFor runs the event loop until the task is done, which lets the timer in later()
        // fire.
        const auto ok = QCoro::waitFor(handleException([] { return later(7, false); }));
        QVERIFY(ok.isSuccess());
        QCOMPARE(ok.data(), 7);

        const auto decoding = QCoro::waitFor(handleException([] { return later(7, true); }));
        QVERIFY(decoding.isFailed());
        // A standard exception arrives as a PlainError carrying the text of what().
        QVERIFY(dynamic_cast<const PlainError *>(decoding.error().get()));
        QCOMPARE(decoding.error()->message(), QStringLiteral("decode failed"));

        // The co_return after the throw is never reached, but it makes the lambda a coroutine, so
        // the exception travels through the task.
        const auto thrownText = QCoro::waitFor(handleException([]() -> QCoro::Task<QString> {
            throw QStringLiteral("just a text");
            co_return QString();
        }));
        QCOMPARE(thrownText.error()->message(), QStringLiteral("just a text"));

        const auto recoverable = QCoro::waitFor(handleException([]() -> QCoro::Task<> {
            throw PlatformError(QStringLiteral("host gone"));
            co_return;
        }));
        QVERIFY(dynamic_cast<const PlatformError *>(recoverable.error().get())); // kept as it is
        // Each failure logs one line, in order, and the successful call before them logs none.
        QCOMPARE(log.errors, QStringList({QStringLiteral("Error: decode failed"), QStringLiteral("Error: just a text"),
                                          QStringLiteral("Error: host gone")}));

        const auto absent =
            QCoro::waitFor(handleException([]() -> QCoro::Task<std::optional<int>> { co_return std::nullopt; }));
        QVERIFY(absent.isSuccess()); // an absent value is still a success
        QVERIFY(!absent.data().has_value());
    }

    void injectorLifetimes()
    {
        Injector registry;
        registry.registerSingleton<QString>(std::make_shared<QString>(QStringLiteral("config")));
        registry.registerFactory<TestCubit>([] { return std::make_shared<TestCubit>(); });
        QCOMPARE(registry.get<QString>(), registry.get<QString>());
        // Both pointers live until the comparison ends, so two separate cubits cannot share an
        // address.
        QVERIFY(registry.get<TestCubit>() != registry.get<TestCubit>());
        QVERIFY_THROWS_EXCEPTION(std::logic_error, registry.get<int>());
    }

    void eventsArriveAfterTheFiringCodeAndNotAfterCancel()
    {
        auto bus = std::make_shared<EventBus>();
        struct Holder : EventBusMixin
        {
            using EventBusMixin::EventBusMixin;
        };
        // The two holders share nothing but the bus, so what home hears from booking must have
        // passed through it.
        Holder home(bus), booking(bus);
        QStringList heard;
        home.listenEvent<PendingOrderCreatedEvent>([&](const auto &) { heard << QStringLiteral("pending"); });
        // Listening for the base type hears every event fired here, which is why OtherEvent adds a
        // second "any" below.
        home.listenEvent<Event>([&](const auto &) { heard << QStringLiteral("any"); });

        booking.fireEvent(PendingOrderCreatedEvent{});
        booking.fireEvent(OtherEvent{});
        QVERIFY(heard.isEmpty()); // never inside fireEvent
        QTRY_COMPARE(heard, QStringList({QStringLiteral("pending"), QStringLiteral("any"), QStringLiteral("any")}));

        heard.clear();
        booking.fireEvent(PendingOrderCreatedEvent{});
        home.cancelSubscriptions(); // cancelled before delivery: nothing arrives
        // Absence cannot be waited for, so the loop runs for 20 ms to give a wrong delivery time
        // to show up.
        QTest::qWait(20);
        QVERIFY(heard.isEmpty());
    }

    void detachedWorkFinishesAndLogsItsFailure()
    {
        test::LogCapture log;
        int result = 0;
        // The pointer is a parameter because parameters are copied into the coroutine frame. The
        // lambda itself is a temporary that is gone after this statement, so a capture would
        // dangle once the coroutine resumes.
        startDetached([](int *out) -> QCoro::Task<> {
            auto answering = later(5, false);
            *out = co_await answering;
        }(&result));
        startDetached(later(1, true));
        // Still 0, since nothing resumes the task before the event loop runs.
        QCOMPARE(result, 0);
        QTRY_COMPARE(result, 5);
        QTRY_COMPARE(log.errors, QStringList{QStringLiteral("Error: decode failed")});
    }
};

QTEST_GUILESS_MAIN(CoreMechanismsTest)
#include "test_core_mechanisms.moc"
