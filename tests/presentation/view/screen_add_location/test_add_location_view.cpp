// The route editor's view offscreen over its real controller: saved and recent places, typing
// into a row to search (with a place's entrances), choosing an entrance, three stops, and the map
// bar, found by their accessible names. CORVELA_SCREEN_PNG=<prefix> also saves the pictures.

#include "presentation/view/screen_add_location/add_location_rig.h"
#include "support/view_rig.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// The QML module is linked in as a static plugin, so the executable has to import it by name;
// without this the engine could not find the module's types when a page is loaded.
Q_IMPORT_QML_PLUGIN(Corvela_RidePlugin)

using namespace corvela;
using test::stop;

namespace {

// Geometry takes longitude before latitude, the reverse of RouteStop. Each saved place gets the
// same point, so tests can tell them apart only by name and address.
SavePlace savePlace(const QString &name, const QString &address)
{
    return SavePlace{address, Geometry{QStringLiteral("Point"), {106.70, 10.77}}, name};
}

// Gates are numbered from 1 and each lies 0.001 degrees of latitude north of the one before: gate
// 2 is at 10.702, gate 5 at 10.705. A count of 0 gives a place without entrances.
QList<Entrance> gates(int count)
{
    QList<Entrance> out;
    for (int i = 1; i <= count; ++i)
        out.append(Entrance{
            QStringLiteral("Gate %1").arg(i), QStringLiteral("Gate %1").arg(i), {10.7 + i / 1000.0, 106.7}, false});
    return out;
}

void typeText(QWindow *window, const QString &text)
{
    // The keys go to whichever item has the focus in the window, so a row must be tapped first.
    // toLatin1 turns a character outside Latin-1 into 0, so Vietnamese text with such letters
    // cannot be typed this way.
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

struct Shown
{
    explicit Shown(Language language)
        : r(language)
        , views(r.rig.shell())
    {}

    // Set the answers of the fake use cases before calling this, since the page is loaded and
    // settled here. Route 0 is the one the rig starts with; the editor is route 1. The caller has
    // to check the returned page for null.
    QQuickItem *open(std::optional<AddLocationArguments> arguments = std::nullopt)
    {
        r.open(std::move(arguments));
        QQuickItem *page = views.load(r.rig.navigator().routeAt(1));
        views.settle(100);
        return page;
    }

    // A failing QVERIFY returns from this helper only; the test is marked as failed but its next
    // lines still run.
    void save(const QString &suffix) { QVERIFY(views.saveIfAsked(suffix)); }

    // Must stay declared before views, whose initialiser already uses the shell of this rig.
    test::AddLocationRig r;
    test::ViewRig views;
};

} // namespace

class AddLocationViewTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The same steps run once per language. Labels are therefore looked up through the
    // localization by key, while place names stay literal.
    void listsSearchAndEntrances_data()
    {
        QTest::addColumn<Language>("language");
        QTest::newRow("en") << Language::en;
        QTest::newRow("vi") << Language::vi;
    }
    void listsSearchAndEntrances()
    {
        QFETCH(Language, language);
        const QString suffix = language == Language::en ? QStringLiteral("en") : QStringLiteral("vi");
        Shown s(language);
        const Localization &texts = s.r.rig.shell().context().localization();
        s.r.location->answer = RouteStop(QStringLiteral("65 Le Loi, Ben Nghe, District 1"), 10.7736, 106.7018,
                                         QStringLiteral("65 Le Loi"));
        s.r.services->succeed(test::someServices());
        s.r.savePlaces->succeed({savePlace(QStringLiteral("Home"), QStringLiteral("12 Ly Tu Trong, District 1")),
                                 savePlace(QStringLiteral("Work"), QStringLiteral("3 Pasteur, District 1"))});
        RouteStop recent(QStringLiteral("Tan Son Nhat Airport, Tan Binh"), 10.8188, 106.6519,
                         QStringLiteral("Tan Son Nhat Airport"));
        s.r.localStops->succeed({recent});
        QVERIFY(s.open());
        // The lists may arrive after the page is loaded, so this one waits. Once a recent place is
        // shown, the saved places and the heading are checked without waiting.
        QTRY_VERIFY(s.views.texts().contains(QStringLiteral("Tan Son Nhat Airport")));
        QVERIFY(s.views.texts().contains(QStringLiteral("Home")));
        QVERIFY(s.views.texts().contains(texts.text(QStringLiteral("frequent_places"))));
        s.save(QStringLiteral("add_location_lists_") + suffix);

        // Typing into the destination row searches; a place with entrances shows three of them.
        s.r.search->succeed(
            AutoComplete{{QStringLiteral("corvela")},
                         {test::suggestionAt(QStringLiteral("Ben Thanh Market"), 10.7725, 106.6980, gates(5)),
                          test::suggestionAt(QStringLiteral("Ben Thanh Bus Station"), 10.7710, 106.6975)}});
        // The row is found by the accessible name it has while empty, and tapping it gives it the
        // focus that the typing needs.
        QQuickItem *destination = s.views.find(texts.text(QStringLiteral("enter_destination")));
        QVERIFY(destination);
        QVERIFY(s.views.tap(destination));
        typeText(s.views.window(), QStringLiteral("Ben Thanh"));
        // The search answers some time after the last key, so the count is polled. Both
        // suggestions come from the one canned answer, whatever text was typed.
        QTRY_COMPARE(s.r.screen->search()->suggestions()->count(), 2);
        s.views.settle(100);
        // Of the five gates three are listed, and the remaining 5 - 3 = 2 are the number in the
        // "see all" label. Changing the count passed to gates() changes that number too.
        QVERIFY(s.views.find(QStringLiteral("Gate 3")));
        QVERIFY(!s.views.find(QStringLiteral("Gate 4")));
        QVERIFY(s.views.find(texts.text(QStringLiteral("see_all_entrances"), {QStringLiteral("2")})));
        s.save(QStringLiteral("add_location_search_") + suffix);

        QVERIFY(s.views.tap(s.views.find(QStringLiteral("Gate 2"))));
        QTRY_COMPARE(s.r.rig.names().last(), QString(RouteNames::confirmDestination));
        // The route keeps the name of the place in its last slot, even though it was an entrance
        // that was tapped.
        QCOMPARE(s.r.slots().last(), QStringLiteral("Ben Thanh Market"));
    }

    void threeStopsAndTheMapBar_data() { listsSearchAndEntrances_data(); }
    void threeStopsAndTheMapBar()
    {
        QFETCH(Language, language);
        Shown s(language);
        const Localization &texts = s.r.rig.shell().context().localization();
        AddLocationArguments arguments;
        arguments.routeStops =
            QList<std::optional<RouteStop>>{stop(QStringLiteral("65 Le Loi")), stop(QStringLiteral("Ben Thanh Market")),
                                            stop(QStringLiteral("Saigon Opera House"))};
        // Index 2 is the last of the three stops, so the editor opens on a full route with no
        // empty slot.
        arguments.index = 2;
        arguments.needReturnResult = true;
        QVERIFY(s.open(arguments));
        // With a third stop there is something to remove and to swap, but no room for another, so
        // the add button must be gone.
        QVERIFY(s.views.find(texts.text(QStringLiteral("remove_stop"))));
        QVERIFY(s.views.find(texts.text(QStringLiteral("swap_stops"))));
        QVERIFY(!s.views.find(texts.text(QStringLiteral("add_stop"))));
        s.save(QStringLiteral("add_location_three_stops_") + (language == Language::en ? "en" : "vi"));

        // The map bar has to open the map picker on top of the editor, which is why the last route
        // name is compared.
        QVERIFY(s.views.tap(s.views.find(texts.text(QStringLiteral("choose_from_map")))));
        QCOMPARE(s.r.rig.names().last(), QString(RouteNames::pickAddress));
    }
};

QTEST_MAIN(AddLocationViewTest)
#include "test_add_location_view.moc"
