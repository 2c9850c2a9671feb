// The address-selection pieces: the recent places list (newest first, limit, re-recorded on tap),
// entrance choice in a search answer, the search row in a real window (the keyboard only when its
// owner asks, what it reports, clear, its right button and its loading animation) and the entrance
// block (folding, "see all" as the place says, pickup rules).

#include "presentation/app_shell.h"
#include "presentation/blocs/add_location/add_location_cubit.h"
#include "presentation/blocs/place_use_case_fakes.h"
#include "presentation/widget/frequent_used_list_model.h"
#include "presentation/widget/search_view_type.h"
#include "presentation/widget/suggestion_list_model.h"
#include "support/view_rig.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// A statically linked QML plugin can be dropped by the linker unless something refers to it;
// without it the QML snippets below could not resolve types such as SearchAddressWidget.
Q_IMPORT_QML_PLUGIN(Corvela_RidePlugin)

using namespace corvela;

namespace {

using FakeSaveStop = test::FakeUseCase<SaveRouteStopUseCase, Unit, RouteStop>;

// Stops made here share one position and differ only in name and time. The name doubles as the
// short address: P3 gives the address "P3, District 1" and the title "P3".
RouteStop stopAt(const QString &name, const QDateTime &when)
{
    RouteStop stop(name + QStringLiteral(", District 1"), 10.77, 106.70, name);
    stop.dateTime = when;
    return stop;
}

Entrance entrance(const QString &label)
{
    return Entrance{label, label, {10.77, 106.70}, false};
}

// Gates are named from 1 while indices start at 0, so index 1 is Gate 2. The commas in the name
// matter: the titles checked below keep just the part before the first one, Ben Thanh Market.
Feature placeWith(int entrances)
{
    Feature f;
    f.properties.name = QStringLiteral("Ben Thanh Market, Le Loi, District 1");
    QList<Entrance> list;
    for (int i = 1; i <= entrances; ++i)
        list.append(entrance(QStringLiteral("Gate %1").arg(i)));
    f.properties.entrances = list;
    return f;
}

QStringList titlesIn(const FrequentUsedListModel &model)
{
    QStringList out;
    for (const RouteStop &s : model.records())
        out.append(s.shortAddress);
    return out;
}

// The keys go to whichever item holds the keyboard in the window, so a field must be focused
// first. Characters outside Latin-1 turn into a zero, so the text has to stay within it.
void typeText(QWindow *window, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

} // namespace

class AddressWidgetsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppShell> shell;
    // Built on a reference to the shell and declared after it, so it is destroyed first.
    std::unique_ptr<test::ViewRig> views;

private Q_SLOTS:
    // Runs once before the other tests, so they share one shell and one rig. The language is fixed
    // because the tests find buttons and texts by their English words.
    void initTestCase()
    {
        shell = std::make_unique<AppShell>(Language::en);
        views = std::make_unique<test::ViewRig>(*shell);
    }

    // The kind depends on the slot and on how many slots there are: the second of two is the plain
    // drop-off, while the second of three is the first drop-off.
    void rowKindsBySlot()
    {
        QCOMPARE(SearchViewTypeHelper::typeForSlot(0, 2), SearchViewType::Pickup);
        QCOMPARE(SearchViewTypeHelper::typeForSlot(1, 2), SearchViewType::DropOff);
        QCOMPARE(SearchViewTypeHelper::typeForSlot(0, 3), SearchViewType::Pickup);
        QCOMPARE(SearchViewTypeHelper::typeForSlot(1, 3), SearchViewType::FirstDropOff);
        QCOMPARE(SearchViewTypeHelper::typeForSlot(2, 3), SearchViewType::SecondDropOff);
    }

    // P0 to P4 are a minute apart with P4 the newest. A limit of -1 means no limit, and an empty
    // optional stands for a store that fails to load, unlike a list with nothing in it.
    void recentPlacesNewestFirstWithinTheLimit_data()
    {
        const QDateTime now = QDateTime::currentDateTime();
        QList<RouteStop> five;
        for (int i = 0; i < 5; ++i)
            five.append(stopAt(QStringLiteral("P%1").arg(i), now.addSecs(i * 60)));
        QTest::addColumn<std::optional<QList<RouteStop>>>("stored");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("older stored first")
            << std::optional(QList<RouteStop>{five[0], five[3]}) << -1 << QStringList({"P3", "P0"});
        QTest::newRow("limit 3 of five") << std::optional(five) << 3 << QStringList({"P4", "P3", "P2"});
        QTest::newRow("no limit") << std::optional(five) << -1 << QStringList({"P4", "P3", "P2", "P1", "P0"});
        QTest::newRow("limit above the count") << std::optional(QList<RouteStop>{five[1]}) << 3 << QStringList({"P1"});
        QTest::newRow("empty store") << std::optional(QList<RouteStop>()) << -1 << QStringList();
        QTest::newRow("unreadable store") << std::optional<QList<RouteStop>>() << -1 << QStringList();
    }
    void recentPlacesNewestFirstWithinTheLimit()
    {
        QFETCH(std::optional<QList<RouteStop>>, stored);
        QFETCH(int, limit);
        QFETCH(QStringList, shown);
        auto local = std::make_shared<test::FakeLocalStops>();
        if (stored)
            local->succeed(*stored);
        else
            local->fail(test::someError());
        AddLocationCubit cubit(nullptr, nullptr, nullptr, nullptr, local, nullptr, nullptr);
        FrequentUsedListModel model(cubit, limit);
        model.load();
        QTRY_COMPARE(local->asks, 1);
        // The state is Success for the unreadable store too, where the failure ends as an empty
        // list. Waiting for it also matters for the rows that expect nothing, which would
        // otherwise pass before loading had finished.
        QTRY_VERIFY(std::holds_alternative<GetLocalRouteStopsSuccess>(cubit.state()));
        QCOMPARE(titlesIn(model), shown);
    }

    void tappedRecentPlaceIsRecordedAgainAndHandedOn()
    {
        const RouteStop older = stopAt(QStringLiteral("Older"), QDateTime::currentDateTime().addDays(-1));
        const RouteStop newer = stopAt(QStringLiteral("Newer"), QDateTime::currentDateTime());
        auto local = std::make_shared<test::FakeLocalStops>();
        // Stored oldest first but shown newest first, so row 0 is Newer and row 1 is Older.
        local->succeed({older, newer});
        auto save = std::make_shared<FakeSaveStop>();
        AddLocationCubit cubit(nullptr, nullptr, nullptr, save, local, nullptr, nullptr);
        FrequentUsedListModel model(cubit);
        model.load();
        QTRY_COMPARE(model.count(), 2);

        QCOMPARE(model.select(1), std::optional(older));
        QTRY_COMPARE(save->asks, QList<RouteStop>{older});
        // Row 2 is one past the end: select answers nullopt and must not record anything, so the
        // save count stays at one.
        QCOMPARE(model.select(2), std::nullopt);
        QCOMPARE(save->asks.size(), 1);
    }

    void choosingAnotherEntranceLeavesOnlyThatOneChosen()
    {
        SuggestionListModel model;
        model.reset({placeWith(3)});
        QVERIFY(model.selectEntrance(0, 0));
        // Choosing index 1 after index 0 must also clear the first mark, since at most one
        // entrance is chosen at a time.
        QVERIFY(model.selectEntrance(0, 1));
        const QList<Entrance> marks = *model.at(0).properties.entrances;
        QCOMPARE(QList<bool>({marks[0].isSelected, marks[1].isSelected, marks[2].isSelected}),
                 QList<bool>({false, true, false}));
        QCOMPARE(model.data(model.index(0), Qt::UserRole + 1).toString(), QStringLiteral("Gate 2 - Ben Thanh Market"));
        QCOMPARE(model.at(0).mapToRouteStop().nameWithEntrance(), QStringLiteral("Gate 2 - Ben Thanh Market"));
        // With three entrances index 3 is out of range, and with one place so is place 1; both are
        // refused with false.
        QVERIFY(!model.selectEntrance(0, 3));
        QVERIFY(!model.selectEntrance(1, 0));
    }

    // The row holds the keyboard when, and only while, its owner asks; it reports the keyboard
    // it gains (with its text) or loses, and never takes it back by itself.
    void rowTakesTheKeyboardOnlyWhenAsked()
    {
        // Both rows are loaded together, with the second asking for the keyboard from the start.
        // The aliases let the test reach them as properties of the root.
        QQuickItem *root = views->place(R"(Column {
            width: 358
            property alias first: first
            property alias second: second
            SearchAddressWidget { id: first; width: 358; kind: SearchView.Pickup; text: "Home"; hint: "Enter pickup point" }
            SearchAddressWidget { id: second; width: 358; kind: SearchView.DropOff; hint: "Where to?"; focused: true }
        })");
        QVERIFY(root);
        auto *first = root->property("first").value<QQuickItem *>();
        auto *second = root->property("second").value<QQuickItem *>();
        // The rows are known here only as QQuickItem, so their signals are named in string form,
        // and the argument types must match the declared ones.
        QSignalSpy firstActions(first, SIGNAL(action(int, QString)));
        QSignalSpy secondBlurs(second, SIGNAL(blurred()));
        QQuickItem *pickup = views->find(QStringLiteral("Enter pickup point"));
        QQuickItem *destination = views->find(QStringLiteral("Where to?"));
        QVERIFY(destination->hasActiveFocus());
        QCOMPARE(pickup->property("text").toString(), QStringLiteral("Home"));

        // The rider taps the pickup: it takes the keyboard and says so; the drop-off, though still
        // asked to hold it, does not take it back.
        views->tap(pickup);
        views->settle();
        QVERIFY(pickup->hasActiveFocus());
        // Taking the keyboard is reported once, as Focus with the text the row already holds; the
        // other row reports the loss through blurred.
        QCOMPARE(firstActions.size(), 1);
        QCOMPARE(firstActions.at(0).at(0).toInt(), int(SearchViewAction::Focus));
        QCOMPARE(firstActions.at(0).at(1).toString(), QStringLiteral("Home"));
        QCOMPARE(secondBlurs.size(), 1);

        // The owner asks again: the keyboard goes; the owner lets go of a row: it gives it up.
        second->setProperty("focused", false);
        // The property was still true from loading, and setting true again would have been no
        // change. Going through false first makes this a fresh request; that false adds no blur,
        // as the row was not holding the keyboard.
        second->setProperty("focused", true);
        QVERIFY(destination->hasActiveFocus());
        second->setProperty("focused", false);
        QVERIFY(!destination->hasActiveFocus());
        QCOMPARE(secondBlurs.size(), 2);

        // Typing reports each edit; the owner's text is what the field shows.
        views->tap(pickup);
        typeText(views->window(), QStringLiteral("ab"));
        QCOMPARE(firstActions.last().at(0).toInt(), int(SearchViewAction::OnChanged));
        // Typing continues after the existing text, so Home and ab report Homeab: the action
        // carries the whole text, not just the new letters.
        QCOMPARE(firstActions.last().at(1).toString(), QStringLiteral("Homeab"));
        // The test plays the owner here and writes the reported text back. The empty string
        // afterwards must clear the field even though it has been typed in.
        first->setProperty("text", QStringLiteral("Homeab"));
        QCOMPARE(pickup->property("text").toString(), QStringLiteral("Homeab"));
        first->setProperty("text", QString());
        QCOMPARE(pickup->property("text").toString(), QString());
    }

    void pickupRowPlaysTheLoadingAnimationOnlyWhileLocating()
    {
        QQuickItem *row = views->place(R"(SearchAddressWidget {
            width: 358; kind: SearchView.Pickup; hint: "Enter pickup point"; locating: true })");
        QVERIFY(row);
        // Finds the first descendant whose class name contains the word, as the full name may
        // carry extra characters. It gives null both when there is no animation and when it is
        // hidden, so the row may either unload it or just hide it.
        const auto shownAnimation = [row]() -> QQuickItem * {
            for (QQuickItem *item : row->findChildren<QQuickItem *>()) {
                if (QByteArray(item->metaObject()->className()).contains("LottieAnimation"))
                    return item->isVisible() ? item : nullptr;
            }
            return nullptr;
        };
        QVERIFY(shownAnimation());
        row->setProperty("locating", false);
        views->settle();
        QVERIFY(!shownAnimation());
        // A pickup row has no right button.
        QVERIFY(!views->find(QStringLiteral("Add a stop")));
    }

    void clearButtonShowsWhenTheOwnerSaysAndReportsClear()
    {
        QQuickItem *row = views->place(
            R"(SearchAddressWidget { width: 358; kind: SearchView.DropOff; hint: "Where to?"; text: "Airport" })");
        QVERIFY(row);
        QSignalSpy actions(row, SIGNAL(action(int, QString)));
        // The row has text but is not clearable yet: text alone does not bring up the button.
        QVERIFY(!views->find(QStringLiteral("Clear")));
        row->setProperty("clearable", true);
        views->settle(); // the row lays out its buttons again
        QVERIFY(views->tap(views->find(QStringLiteral("Clear"))));
        QCOMPARE(actions.last().at(0).toInt(), int(SearchViewAction::ClearText));
        // The report comes with an empty text, not with Airport.
        QCOMPARE(actions.last().at(1).toString(), QString());
    }

    void rightButtonReportsTheActionOfItsKind_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("action");
        QTest::newRow("drop-off adds") << int(SearchViewType::DropOff) << "Add a stop" << int(SearchViewAction::Add);
        QTest::newRow("first removes") << int(SearchViewType::FirstDropOff) << "Remove this stop"
                                       << int(SearchViewAction::Remove);
        QTest::newRow("second swaps") << int(SearchViewType::SecondDropOff) << "Swap the stops"
                                      << int(SearchViewAction::Swap);
    }
    void rightButtonReportsTheActionOfItsKind()
    {
        QFETCH(int, type);
        QFETCH(QString, button);
        QFETCH(int, action);
        QQuickItem *row = views->place("SearchAddressWidget { width: 358; kind: " + QByteArray::number(type) + " }");
        QVERIFY(row);
        QSignalSpy actions(row, SIGNAL(action(int, QString)));
        QVERIFY(views->tap(views->find(button)));
        QCOMPARE(actions.size(), 1);
        QCOMPARE(actions.at(0).at(0).toInt(), action);
        QCOMPARE(actions.at(0).at(1).toString(), QString());
    }

    // A place of four or more entrances is folded to three, with a toggle for the rest; the rule
    // is the place's own, read through the suggestions' roles.
    void entranceBlockShowsWhatThePlaceSays_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("multi");
        QTest::addColumn<int>("folded");
        QTest::newRow("three: all, no toggle") << 3 << false << 3;
        QTest::newRow("four: three and one more") << 4 << true << 3;
        QTest::newRow("six: three and three more") << 6 << true << 3;
    }
    void entranceBlockShowsWhatThePlaceSays()
    {
        QFETCH(int, count);
        QFETCH(bool, multi);
        QFETCH(int, folded);
        SuggestionListModel model;
        model.reset({placeWith(count)});
        // This hash maps role numbers to names; key() goes the other way, so the test does not
        // depend on how the roles are numbered.
        const auto roles = model.roleNames();
        QCOMPARE(model.data(model.index(0), roles.key("isMultiEntrance")).toBool(), multi);
        QCOMPARE(model.data(model.index(0), roles.key("foldedEntrances")).toInt(), folded);

        QStringList names;
        for (int i = 1; i <= count; ++i)
            names.append(QStringLiteral("\"Gate %1\"").arg(i));
        // The values come from the data row, not from the model, so the block is tested on its
        // own. The first arg() fills %1 and %2 in one go and the second fills %3: four gates give
        // four quoted names, true and 3.
        QQuickItem *block = views->place(QStringLiteral("AddressHaveEntranceWidget { width: 358; title: \"Ben Thanh "
                                                        "Market\"; subtitle: \"Le Loi\"; entrances: [%1]; "
                                                        "isMultiEntrance: %2; foldedEntrances: %3 }")
                                             .arg(names.join(QLatin1Char(',')), multi ? "true" : "false")
                                             .arg(folded)
                                             .toUtf8());
        QVERIFY(block);
        QVERIFY(views->find(QStringLiteral("Gate 3")));
        if (!multi) {
            // The words "more entrance" are common to the singular and plural labels, so one
            // search over the joined texts rules out both.
            QVERIFY(!views->texts().join('|').contains(QStringLiteral("more entrance")));
            QVERIFY(!views->find(QStringLiteral("Hide")));
            return;
        }
        QVERIFY(!views->find(QStringLiteral("Gate 4")));
        // Four entrances leave 4 - 3 = 1 hidden and the singular label; six leave 3 and read "See
        // 3 more entrances".
        const QString toggle = count - folded == 1 ? QStringLiteral("See 1 more entrance")
                                                   : QStringLiteral("See %1 more entrances").arg(count - folded);
        QVERIFY(views->tap(views->find(toggle)));
        // The last gate is looked for, since it shows that the list is unfolded to its end.
        QVERIFY(views->find(QStringLiteral("Gate %1").arg(count)));
        QVERIFY(views->find(QStringLiteral("Hide")));
    }

    void pickupCannotChooseThePlaceItself_data()
    {
        QTest::addColumn<bool>("isPickup");
        QTest::newRow("pickup") << true;
        QTest::newRow("drop-off") << false;
    }
    void pickupCannotChooseThePlaceItself()
    {
        QFETCH(bool, isPickup);
        QQuickItem *block = views->place(QByteArray("AddressHaveEntranceWidget { width: 358; title: \"Station\"; "
                                                    "subtitle: \"D1\"; entrances: [\"A\", \"B\"]; "
                                                    "isMultiEntrance: false; foldedEntrances: 2; isPickup: ") +
                                         (isPickup ? "true" : "false") + " }");
        QVERIFY(block);
        QSignalSpy places(block, SIGNAL(placeTapped()));
        QSignalSpy entrances(block, SIGNAL(entranceTapped(int)));
        QVERIFY(views->tap(views->find(QStringLiteral("Station"))));
        // For a pickup the tap on the title is not reported, so an entrance has to be picked; for
        // a drop-off it counts as choosing the place.
        QCOMPARE(places.size(), isPickup ? 0 : 1);
        // A pickup's header folds the block instead.
        QCOMPARE(block->property("isExpanded").toBool(), !isPickup);
        // The tap above folded the pickup's entrances away, and they have to be opened again
        // before B can be tapped; the drop-off's stayed open.
        if (isPickup)
            QVERIFY(views->tap(views->find(QStringLiteral("Show entrances"))));
        QVERIFY(views->tap(views->find(QStringLiteral("B"))));
        QCOMPARE(entrances.size(), 1);
        // The signal carries the position in the list counted from 0, so B is 1.
        QCOMPARE(entrances.at(0).at(0).toInt(), 1);
    }
};

QTEST_MAIN(AddressWidgetsTest)
#include "test_address_widgets.moc"
