// The compact stop list: the icon of each stop's role by position and count, one-line names, and
// taps reporting the row, in a real Qt Quick window.

#include "presentation/app_shell.h"
#include "presentation/widget/route_stop_list_model.h"
#include "support/view_rig.h"

#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// A statically linked QML module is only usable when something refers to its plugin class. This
// import makes that reference, so the linker keeps the plugin and the rig can create
// RouteStopsWidget by name.
Q_IMPORT_QML_PLUGIN(Corvela_RidePlugin)

using namespace corvela;

namespace {

// Each name goes in twice: with a city suffix as the first argument and bare as the last. A test
// that finds the bare text on screen therefore knows which of the two the row shows. The
// coordinates are the same for each stop, so only position and text tell stops apart.
QList<RouteStop> route(const QStringList &names)
{
    QList<RouteStop> stops;
    for (const QString &name : names)
        stops.append(RouteStop(name + QStringLiteral(", Ho Chi Minh City"), 10.77, 106.70, name));
    return stops;
}

// Keeps what follows the last slash of each row's icon address, so a value ending in
// "/ic_pickup.png" gives "ic_pickup.png" and the expected lists do not depend on the folder.
QStringList icons(const RouteStopListModel &model)
{
    QStringList out;
    const int role = model.roleNames().key("icon");
    for (int row = 0; row < model.rowCount(); ++row)
        out.append(model.data(model.index(row), role).toString().section(QLatin1Char('/'), -1));
    return out;
}

} // namespace

class RouteStopsWidgetTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<AppShell> shell;
    // Built on `*shell`, so it is declared after it and must be destroyed before it.
    std::unique_ptr<test::ViewRig> views;

    // Gives the widget a pointer to the caller's model, so the model must stay alive while the
    // widget is in use. Returns null when the QML could not be placed, which is why callers check
    // the result before touching it.
    QQuickItem *placeWidget(RouteStopListModel &model)
    {
        // The separator is exactly 1 high because the height check for three rows counts on it.
        QQuickItem *widget = views->place("RouteStopsWidget { width: 320; separator: Rectangle { height: 1; "
                                          "color: 'grey' } }");
        if (widget)
            widget->setProperty("routeStops", QVariant::fromValue(&model));
        // Lets the window catch up with the new model before the caller reads texts or sizes.
        views->settle();
        return widget;
    }

private Q_SLOTS:
    void initTestCase()
    {
        shell = std::make_unique<AppShell>(Language::en);
        views = std::make_unique<test::ViewRig>(*shell, QSize(390, 400));
    }

    void cleanupTestCase()
    {
        // The rig goes first, while the shell it was built on still exists.
        views.reset();
        shell.reset();
    }

    // The icon depends on the count as well as the position: row 1 is ic_drop_off.png in a route
    // of two but ic_one_drop_off.png in a route of three. Row 3 of four is plain again.
    void iconsFollowPositionAndCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("pickup alone") << 1 << QStringList{"ic_pickup.png"};
        QTest::newRow("one drop-off is plain") << 2 << QStringList{"ic_pickup.png", "ic_drop_off.png"};
        QTest::newRow("two drop-offs are numbered")
            << 3 << QStringList{"ic_pickup.png", "ic_one_drop_off.png", "ic_two_drop_off.png"};
        QTest::newRow("later stops are plain")
            << 4 << QStringList{"ic_pickup.png", "ic_one_drop_off.png", "ic_two_drop_off.png", "ic_drop_off.png"};
    }

    void iconsFollowPositionAndCount()
    {
        QFETCH(int, count);
        QFETCH(QStringList, expected);
        RouteStopListModel model;
        model.setStops(route(QStringList{"A", "B", "C", "D"}.mid(0, count)));
        QCOMPARE(icons(model), expected);
    }

    // Row 1 holds the same stop B before and after, yet its icon must go from ic_drop_off.png to
    // ic_one_drop_off.png, because the count went from 2 to 3.
    void iconsChangeWhenTheRouteGrows()
    {
        RouteStopListModel model;
        model.setStops(route({"A", "B"}));
        model.setStops(route({"A", "B", "C"}));
        QCOMPARE(icons(model), QStringList({"ic_pickup.png", "ic_one_drop_off.png", "ic_two_drop_off.png"}));
    }

    // A screen hands its stops over with every state: the same stops must not rebuild the rows,
    // a changed entrance must.
    void sameStopsKeepTheirRows()
    {
        const QList<RouteStop> stops = route({"A", "B"});
        RouteStopListModel model;
        model.setStops(stops);
        // Attached after the first fill, so the reset of that fill is not counted.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.setStops(stops);
        QCOMPARE(resets.count(), 0);

        QList<RouteStop> withEntrance = stops;
        // A default entrance is the only difference: name, address text and position stay equal,
        // so the comparison of stops has to look at entrances too.
        withEntrance[1].entrances = QList<Entrance>{Entrance{}};
        model.setStops(withEntrance);
        QCOMPARE(resets.count(), 1);
    }

    void rowsShowNamesAndReportTheirIndex()
    {
        RouteStopListModel model;
        const QString longName = QStringLiteral("Ben Thanh Market, Le Loi, Ben Thanh Ward, District 1, Ho Chi Minh "
                                                "City, Vietnam, south gate by the bus station");
        model.setStops(route({QStringLiteral("65 Le Loi"), longName, QStringLiteral("Bitexco")}));
        QQuickItem *widget = placeWidget(model);
        QVERIFY(widget);
        // The string form of SIGNAL is needed because `tap` is declared in QML and has no C++
        // member to point at.
        QSignalSpy taps(widget, SIGNAL(tap(int)));

        QVERIFY(views->texts().contains(QStringLiteral("65 Le Loi")));
        QQuickItem *longRow = views->find(longName);
        QVERIFY(longRow);
        QCOMPARE(longRow->height(), 44.0); // one line, however long the name
        QQuickItem *first = views->find(QStringLiteral("65 Le Loi"));
        QVERIFY(first);
        QCOMPARE(longRow->height(), first->height());

        // Tapping the last row before the first gives 2 and then 0, so a widget that reported the
        // order of the taps would fail.
        QVERIFY(views->tap(views->find(QStringLiteral("Bitexco"))));
        QVERIFY(views->tap(first));
        QCOMPARE(taps.count(), 2);
        QCOMPARE(taps.at(0).at(0).toInt(), 2);
        QCOMPARE(taps.at(1).at(0).toInt(), 0);
        // Two separators between three rows of 44.
        QCOMPARE(widget->height(), 3 * 44.0 + 2);
        QVERIFY(views->saveIfAsked(QStringLiteral("route_stops")));
    }

    void emptyRouteShowsNothing()
    {
        RouteStopListModel model;
        QQuickItem *widget = placeWidget(model);
        QVERIFY(widget);
        QSignalSpy taps(widget, SIGNAL(tap(int)));
        QCOMPARE(widget->height(), 0.0);
        QVERIFY(views->texts().isEmpty());
        // There is no row to look up, so the click goes to a fixed point of the window.
        QTest::mouseClick(views->window(), Qt::LeftButton, {}, QPoint(100, 10));
        QCOMPARE(taps.count(), 0);
    }
};

QTEST_MAIN(RouteStopsWidgetTest)
#include "test_route_stops_widget.moc"
