// The address-selection pieces: the recent places list (newest first, limit, re-recorded on tap),
// entrance choice in a search answer, the search row in a real window (what it shows on rebuild,
// focus, clear, its right button and its loading animation) and the entrance block (folding,
// "see all", pickup rules).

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

Q_IMPORT_QML_PLUGIN(Corvela_RidePlugin)

using namespace corvela;

namespace {

using FakeSaveStop = test::FakeUseCase<SaveRouteStopUseCase, Unit, RouteStop>;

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
    std::unique_ptr<test::ViewRig> views;

private Q_SLOTS:
    void initTestCase()
    {
        shell = std::make_unique<AppShell>(Language::en);
        views = std::make_unique<test::ViewRig>(*shell);
    }

    void rowKindsBySlot()
    {
        QCOMPARE(SearchViewTypeHelper::typeForSlot(0, 2), SearchViewType::Pickup);
        QCOMPARE(SearchViewTypeHelper::typeForSlot(1, 2), SearchViewType::DropOff);
        QCOMPARE(SearchViewTypeHelper::typeForSlot(0, 3), SearchViewType::Pickup);
        QCOMPARE(SearchViewTypeHelper::typeForSlot(1, 3), SearchViewType::FirstDropOff);
        QCOMPARE(SearchViewTypeHelper::typeForSlot(2, 3), SearchViewType::SecondDropOff);
    }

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
        QTRY_VERIFY(std::holds_alternative<GetLocalRouteStopsSuccess>(cubit.state()));
        QCOMPARE(titlesIn(model), shown);
    }

    void tappedRecentPlaceIsRecordedAgainAndHandedOn()
    {
        const RouteStop older = stopAt(QStringLiteral("Older"), QDateTime::currentDateTime().addDays(-1));
        const RouteStop newer = stopAt(QStringLiteral("Newer"), QDateTime::currentDateTime());
        auto local = std::make_shared<test::FakeLocalStops>();
        local->succeed({older, newer});
        auto save = std::make_shared<FakeSaveStop>();
        AddLocationCubit cubit(nullptr, nullptr, nullptr, save, local, nullptr, nullptr);
        FrequentUsedListModel model(cubit);
        model.load();
        QTRY_COMPARE(model.count(), 2);

        QCOMPARE(model.select(1), std::optional(older));
        QTRY_COMPARE(save->asks, QList<RouteStop>{older});
        QCOMPARE(model.select(2), std::nullopt);
        QCOMPARE(save->asks.size(), 1);
    }

    void choosingAnotherEntranceLeavesOnlyThatOneChosen()
    {
        SuggestionListModel model;
        model.reset({placeWith(3)});
        QVERIFY(model.selectEntrance(0, 0));
        QVERIFY(model.selectEntrance(0, 1));
        const QList<Entrance> marks = *model.at(0).properties.entrances;
        QCOMPARE(QList<bool>({marks[0].isSelected, marks[1].isSelected, marks[2].isSelected}),
                 QList<bool>({false, true, false}));
        QCOMPARE(model.data(model.index(0), Qt::UserRole + 1).toString(), QStringLiteral("Gate 2 - Ben Thanh Market"));
        QCOMPARE(model.at(0).mapToRouteStop().nameWithEntrance(), QStringLiteral("Gate 2 - Ben Thanh Market"));
        QVERIFY(!model.selectEntrance(0, 3));
        QVERIFY(!model.selectEntrance(1, 0));
    }

    void pickupRowShowingTheCurrentLocationEmptiesOnFocus()
    {
        QQuickItem *row = views->place(R"(SearchAddressWidget {
            width: 358; type: SearchView.Pickup; text: "12 Ly Tu Trong"; isCurrentLocationPickup: true })");
        QVERIFY(row);
        QSignalSpy actions(row, SIGNAL(action(int, QString)));
        QQuickItem *field = views->find(QStringLiteral("Enter pickup point"));
        QVERIFY(field);
        QCOMPARE(field->property("text").toString(), QStringLiteral("My current location"));

        row->setProperty("shouldFocus", true);
        views->settle();
        QVERIFY(field->hasActiveFocus());
        QCOMPARE(field->property("text").toString(), QString());
        QCOMPARE(actions.size(), 1);
        QCOMPARE(actions.at(0).at(0).toInt(), int(SearchViewAction::Focus));
        // A pickup row has no right button.
        QVERIFY(!views->find(QStringLiteral("Add a stop")));
    }

    void pickupRowPlaysTheLoadingAnimationOnlyWhileLocating()
    {
        QQuickItem *row = views->place(R"(SearchAddressWidget {
            width: 358; type: SearchView.Pickup; isCurrentLocationPickup: true; locating: true })");
        QVERIFY(row);
        const auto shownAnimation = [row]() -> QQuickItem * {
            for (QQuickItem *item : row->findChildren<QQuickItem *>()) {
                if (QByteArray(item->metaObject()->className()).contains("LottieAnimation"))
                    return item->isVisible() ? item : nullptr;
            }
            return nullptr;
        };
        QCOMPARE(views->find(QStringLiteral("Enter pickup point"))->property("text").toString(),
                 QStringLiteral("Getting your current location"));
        QVERIFY(shownAnimation());

        row->setProperty("locating", false);
        views->settle();
        QVERIFY(!shownAnimation());
    }

    void unfocusedRowShowsItsStopAgainUnlessTheOwnerIsSearching()
    {
        QQuickItem *root = views->place(R"(Column {
            width: 358
            property alias first: first
            SearchAddressWidget { id: first; width: 358; type: SearchView.DropOff; text: "Airport" }
            SearchAddressWidget { width: 358; type: SearchView.Pickup; text: "Home" }
        })");
        QVERIFY(root);
        auto *first = root->property("first").value<QQuickItem *>();
        QQuickItem *field = views->find(QStringLiteral("Where to?"));
        QCOMPARE(field->property("text").toString(), QStringLiteral("Airport"));

        views->tap(field);
        QVERIFY(field->hasActiveFocus());
        typeText(views->window(), QStringLiteral("Dist"));
        QCOMPARE(field->property("text").toString(), QStringLiteral("AirportDist"));

        // Searching: the typed text stays after focus leaves.
        first->setProperty("isSearching", true);
        views->tap(views->find(QStringLiteral("Enter pickup point")));
        QVERIFY(!field->hasActiveFocus());
        QCOMPARE(field->property("text").toString(), QStringLiteral("AirportDist"));

        // The owner stops searching and redraws: the stop's name is back.
        first->setProperty("isSearching", false);
        QCOMPARE(field->property("text").toString(), QStringLiteral("Airport"));
    }

    void clearButtonOnlyOnAFocusedNonEmptyField()
    {
        QQuickItem *row =
            views->place(R"(SearchAddressWidget { width: 358; type: SearchView.DropOff; text: "Airport" })");
        QVERIFY(row);
        QSignalSpy actions(row, SIGNAL(action(int, QString)));
        QVERIFY(!views->find(QStringLiteral("Clear"))); // unfocused
        QQuickItem *field = views->find(QStringLiteral("Where to?"));
        views->tap(field);
        views->settle(); // the row lays out its buttons again
        QVERIFY(views->find(QStringLiteral("Clear")));
        QVERIFY(views->tap(views->find(QStringLiteral("Clear"))));
        QCOMPARE(field->property("text").toString(), QString());
        QVERIFY(!views->find(QStringLiteral("Clear"))); // empty
        QCOMPARE(actions.last().at(0).toInt(), int(SearchViewAction::ClearText));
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
        QQuickItem *row = views->place("SearchAddressWidget { width: 358; type: " + QByteArray::number(type) + " }");
        QVERIFY(row);
        QSignalSpy actions(row, SIGNAL(action(int, QString)));
        QVERIFY(views->tap(views->find(button)));
        QCOMPARE(actions.size(), 1);
        QCOMPARE(actions.at(0).at(0).toInt(), action);
        QCOMPARE(actions.at(0).at(1).toString(), QString());
    }

    void entranceBlockShowsThreeThenAllWithItsToggle()
    {
        QQuickItem *block = views->place(R"(AddressHaveEntranceWidget {
            width: 358; title: "Ben Thanh Market"; subtitle: "Le Loi"
            entrances: ["Gate 1", "Gate 2", "Gate 3", "Gate 4", "Gate 5", "Gate 6"] })");
        QVERIFY(block);
        QVERIFY(views->find(QStringLiteral("Gate 3")));
        QVERIFY(!views->find(QStringLiteral("Gate 4")));
        QVERIFY(views->tap(views->find(QStringLiteral("See 3 more entrances"))));
        QVERIFY(views->find(QStringLiteral("Gate 6")));
        QVERIFY(views->find(QStringLiteral("Hide")));

        QQuickItem *three = views->place(R"(AddressHaveEntranceWidget {
            width: 358; title: "Station"; subtitle: "D1"; entrances: ["A", "B", "C"] })");
        QVERIFY(three);
        QVERIFY(views->find(QStringLiteral("C")));
        QVERIFY(!views->texts().join('|').contains(QStringLiteral("more entrances")));
        QVERIFY(!views->find(QStringLiteral("Hide")));

        QVERIFY(views->place(R"(AddressHaveEntranceWidget {
            width: 358; title: "Market"; subtitle: "D1"; entrances: ["A", "B", "C", "D"] })"));
        QVERIFY(views->find(QStringLiteral("See 1 more entrance")));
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
                                                    "subtitle: \"D1\"; entrances: [\"A\", \"B\"]; isPickup: ") +
                                         (isPickup ? "true" : "false") + " }");
        QVERIFY(block);
        QSignalSpy places(block, SIGNAL(placeTapped()));
        QSignalSpy entrances(block, SIGNAL(entranceTapped(int)));
        QVERIFY(views->tap(views->find(QStringLiteral("Station"))));
        QCOMPARE(places.size(), isPickup ? 0 : 1);
        // A pickup's header folds the block instead.
        QCOMPARE(block->property("isExpanded").toBool(), !isPickup);
        if (isPickup)
            QVERIFY(views->tap(views->find(QStringLiteral("Show entrances"))));
        QVERIFY(views->tap(views->find(QStringLiteral("B"))));
        QCOMPARE(entrances.size(), 1);
        QCOMPARE(entrances.at(0).at(0).toInt(), 1);
    }
};

QTEST_MAIN(AddressWidgetsTest)
#include "test_address_widgets.moc"
