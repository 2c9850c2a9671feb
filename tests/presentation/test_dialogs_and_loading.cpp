// Dialog dismissal rules, the single loading slot, and the listener that turns general states
// into toasts and the loading indicator.

#include "config/routes/navigator.h"
#include "core/bloc/cubit.h"
#include "core/bloc/ui_state.h"
#include "presentation/localization.h"
#include "presentation/utils/dialog_utils.h"
#include "presentation/utils/toast_util.h"
#include "presentation/widget/bloc_listener_widget.h"
#include "presentation/widget/loading_dialog.h"
#include "presentation/widget/primary_dialog.h"

#include <QTest>

#include <variant>

using namespace corvela;

namespace {

// Accepts every name and gives the route an empty QUrl, so the navigators in these tests work on
// names and depth alone, with no QML view behind them.
std::unique_ptr<Route> pages(const QString &name, const QVariant &argument)
{
    return std::make_unique<Route>(name, argument, QUrl());
}

// The data table stores these as int and dismissal() casts them back. Both sides go through the
// enumerator names, so their order may change freely.
enum class Action { Positive, Negative, TapOutside, Back };

using State = std::variant<UIInitialState, UILoadingState, UIErrorState, UIDataLoadedState<int>>;
// The place of a state in the variant matters to the listener test, which records index(): 1 is
// loading, 2 is an error and 3 is loaded data.
class TestCubit : public Cubit<State>
{
public:
    using Cubit::Cubit;
};

} // namespace

class DialogsAndLoadingTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // LoadingDialog is reached through static calls, so its state outlives a test. QtTest runs
    // this after every row and every function, so a check that fails between show() and hide()
    // does not leave the indicator marked as showing for the next one.
    void cleanup() { LoadingDialog::hide(); }

    // Each row pairs a dialog with one way to leave it. Buttons close every dialog listed, a tap
    // outside closes only the dismissible one, and back closes the dismissible and the service
    // dialog but not the fixed or the ongoing order one.
    void dismissal_data()
    {
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<QString>("ran"); // which action ran, if any

        // The action column is declared as int and QTest checks each streamed value against its
        // column's type, so the scoped enum has to be cast.
        const auto A = [](Action a) { return int(a); };
        QTest::newRow("dismissible: outside") << "dismissible" << A(Action::TapOutside) << true << "";
        QTest::newRow("dismissible: back") << "dismissible" << A(Action::Back) << true << "";
        QTest::newRow("dismissible: positive") << "dismissible" << A(Action::Positive) << true << "positive";
        QTest::newRow("dismissible: negative") << "dismissible" << A(Action::Negative) << true << "negative";
        QTest::newRow("fixed: outside") << "fixed" << A(Action::TapOutside) << false << "";
        QTest::newRow("fixed: back") << "fixed" << A(Action::Back) << false << "";
        QTest::newRow("fixed: positive") << "fixed" << A(Action::Positive) << true << "positive";
        // The service dialog is the mixed case: it refuses a tap outside yet gives way to back, so
        // the two actions cannot share one flag in the table.
        QTest::newRow("service: outside") << "service" << A(Action::TapOutside) << false << "";
        QTest::newRow("service: back") << "service" << A(Action::Back) << true << "";
        QTest::newRow("service: change location") << "service" << A(Action::Positive) << true << "positive";
        QTest::newRow("ongoing order: outside") << "ongoing" << A(Action::TapOutside) << false << "";
        QTest::newRow("ongoing order: back") << "ongoing" << A(Action::Back) << false << "";
        QTest::newRow("ongoing order: got it") << "ongoing" << A(Action::Positive) << true << "positive";
    }

    void dismissal()
    {
        QFETCH(QString, dialog);
        QFETCH(int, action);
        QFETCH(bool, closed);
        QFETCH(QString, ran);

        Localization localization(Language::en);
        Navigator navigator(pages);
        // The page at the bottom makes the depth readable: 2 means the dialog is open, 1 means it
        // has closed.
        navigator.open(QStringLiteral("/"));
        QString seen;
        bool stackClosedFirst = false;
        // Each action checks that its dialog was already gone when it ran.
        const auto positive = [&] {
            seen = QStringLiteral("positive");
            // Read inside the callback, the depth tells the order of events: it is 1 if the route
            // was removed first and would still be 2 if the callback ran before the dialog closed.
            stackClosedFirst = navigator.depth() == 1;
        };
        const auto negative = [&] {
            seen = QStringLiteral("negative");
            stackClosedFirst = navigator.depth() == 1;
        };

        PrimaryDialog *shown = nullptr;
        if (dialog == QLatin1String("service")) {
            shown = DialogUtils::showServiceNotSupportDialog(navigator, localization, positive);
        } else if (dialog == QLatin1String("ongoing")) {
            shown = DialogUtils::showOnGoingOrderDialog(navigator, localization, positive);
            // Expected texts are looked up by key, so rewording a translation does not break the
            // test, while using another key does. The empty negative title checks that this dialog
            // offers a single button.
            QCOMPARE(shown->title(), localization.text(QStringLiteral("cannot_book_order_this_time")));
            QCOMPARE(shown->positiveTitle(), localization.text(QStringLiteral("got_it")));
            QVERIFY(shown->negativeTitle().isEmpty());
        } else {
            DialogUtils::PrimaryDialogOptions options;
            // This is all that sets "fixed" apart from "dismissible"; both get the same titles and
            // callbacks.
            options.dismissible = dialog == QLatin1String("dismissible");
            options.negativeTitle = QStringLiteral("Cancel");
            options.onNegativeTap = negative;
            shown = DialogUtils::showPrimaryDialog(navigator, QStringLiteral("Sure?"), positive, QStringLiteral("OK"),
                                                   options);
        }
        QCOMPARE(navigator.depth(), 2);
        Route *route = navigator.top();
        QVERIFY(route->isDialog());

        // The actions enter at different points: buttons through the dialog object, a tap outside
        // through its route, and back through the navigator, which has to ask the top route.
        switch (Action(action)) {
        case Action::Positive:
            shown->positiveTap();
            break;
        case Action::Negative:
            shown->negativeTap();
            break;
        case Action::TapOutside:
            route->tapOutside();
            break;
        case Action::Back:
            navigator.handleBack();
            break;
        }
        QCOMPARE(navigator.depth(), closed ? 1 : 2);
        QCOMPARE(seen, ran);
        // Rows that expect no callback leave the flag false, so it only means something when one
        // ran.
        if (!ran.isEmpty())
            QVERIFY(stackClosedFirst);
    }

    void loadingHasOneSlot()
    {
        Navigator navigator(pages);
        navigator.open(QStringLiteral("/"));
        LoadingDialog::show(navigator);
        // The second call must not stack another route: the depth stays 2 instead of growing to 3.
        LoadingDialog::show(navigator);
        QCOMPARE(navigator.depth(), 2);
        // It refuses the back action and taps outside.
        QVERIFY(!navigator.handleBack());
        navigator.top()->tapOutside();
        QCOMPARE(navigator.depth(), 2);

        // One hide() undoes both show() calls, so calls are not counted and need not be paired.
        LoadingDialog::hide();
        QCOMPARE(navigator.names(), QStringList({"/"}));
        QVERIFY(!LoadingDialog::isShowing());
        LoadingDialog::hide(); // nothing shown: harmless
        QCOMPARE(navigator.depth(), 1);
    }

    void hideRemovesItsOwnRouteWhereverItIs()
    {
        Navigator navigator(pages);
        navigator.open(QStringLiteral("/"));
        LoadingDialog::show(navigator);
        // With another page on top, a hide() that merely popped the stack would take "/above" and
        // leave the loading route behind.
        navigator.push(QStringLiteral("/above"));
        LoadingDialog::hide();
        QCOMPARE(navigator.names(), QStringList({"/", "/above"}));
    }

    void listenerShowsGeneralStatesThenCallsTheScreen()
    {
        Localization localization(Language::en);
        ToastUtil toasts(localization);
        Navigator navigator(pages);
        navigator.open(QStringLiteral("/"));
        TestCubit cubit;
        QList<int> kinds;
        bool loadingShownBeforeListener = false;
        // The callback compares the indicator with the state it is handed, which proves the
        // listener updates the indicator before calling the screen. For isLoading false the two
        // must agree as well, so by then the indicator has to be gone.
        BlocListenerWidget<TestCubit> listener(cubit, navigator, toasts, [&](const State &state) {
            kinds.append(int(state.index()));
            if (std::holds_alternative<UILoadingState>(state))
                loadingShownBeforeListener = LoadingDialog::isShowing() == std::get<UILoadingState>(state).isLoading;
        });

        cubit.emit(UILoadingState{true});
        QVERIFY(loadingShownBeforeListener);
        QVERIFY(LoadingDialog::isShowing());
        cubit.emit(UILoadingState{false});
        QVERIFY(!LoadingDialog::isShowing());
        cubit.emit(UIErrorState{PlainError(QStringLiteral("boom")).share()});
        // The error carries "boom", but the toast shows the general text instead of the raw
        // message.
        QCOMPARE(toasts.message(), localization.text(QStringLiteral("something_went_wrong")));
        cubit.emit(UIDataLoadedState<int>{3});
        // Two loading states, one error and one data state give 1, 1, 2, 3. There is no leading
        // entry for the state the cubit held when the listener was attached.
        QCOMPARE(kinds, QList<int>({1, 1, 2, 3}));
        QCOMPARE(navigator.depth(), 1);
    }
};

QTEST_MAIN(DialogsAndLoadingTest)
#include "test_dialogs_and_loading.moc"
