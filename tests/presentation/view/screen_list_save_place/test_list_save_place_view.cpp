// The saved-places list view offscreen, over its real controller: the rows and the empty view
// show what the controller holds, and taps by accessible name reach it.
// CORVELA_SCREEN_PNG=<prefix> also saves pictures of the list and the empty view.

#include "config/routes/route_names.h"
#include "presentation/blocs/place_use_case_fakes.h"
#include "presentation/view/screen_list_save_place/list_save_place_screen.h"
#include "support/screen_rig.h"
#include "support/view_rig.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Draws the saved-places page offscreen and works it by tapping items found by their accessible
// names. Each test builds a Shown and calls its open(), which queues the load's answer, opens the
// controller, waits for loading to end and only then loads the page. Taps are followed into the
// controller through the rig's route names, returned result and tracked events. After a change to
// the list the view must settle before its texts are read again.
Q_IMPORT_QML_PLUGIN(Corvela_RidePlugin)

using namespace corvela;

namespace {

using FakeSaveStop = test::FakeUseCase<SaveRouteStopUseCase, Unit, RouteStop>;

SavePlace place(const QString &name, const QString &address, double lat, double lng)
{
    return SavePlace{address, Geometry{QStringLiteral("Point"), {lng, lat}}, name};
}

struct Shown
{
    explicit Shown(Language language = Language::en)
        : rig(language)
        , views(rig.shell())
    {}

    // The list screen with `places` loaded (or a failed load), drawn.
    QQuickItem *open(std::optional<QList<SavePlace>> places)
    {
        // No value means that the load fails; an empty list would be a load that succeeds with
        // nothing saved. Either answer must be queued before the screen opens, because opening
        // starts the load.
        if (places)
            savePlaces->succeed(*places);
        else
            savePlaces->fail(test::someError());
        screen = rig.open<ListSavePlaceScreen>(
            RouteNames::savePlaceList, [this](const ScreenContext &context, Route &route) {
                // Selecting a place needs only the use case that records the stop, so the cubit's
                // other six arguments are null.
                return std::make_unique<ListSavePlaceScreen>(
                    context, route.addStateHolder(std::make_shared<ListSavePlaceCubit>(savePlaces)),
                    route.addStateHolder(std::make_shared<AddLocationCubit>(nullptr, nullptr, nullptr, saveStop,
                                                                            nullptr, nullptr, nullptr)));
            });
        // QVERIFY cannot be used in a function that returns a value, so a load still running after
        // 2000 ms is reported as a null page, which the caller checks.
        if (!QTest::qWaitFor([this] { return !screen->isLoading(); }, 2000))
            return nullptr;
        // Index 1 is the list screen, above "/" at index 0.
        QQuickItem *page = views.load(rig.navigator().routeAt(1));
        views.settle();
        return page;
    }

    // A failure here marks the test as failed but leaves only this helper; the test carries on.
    void save(const QString &suffix) { QVERIFY(views.saveIfAsked(suffix)); }

    // Declared before views, whose constructor takes this rig's shell; reversing the two would use
    // the rig before it is built.
    test::ScreenRig rig;
    test::ViewRig views;
    std::shared_ptr<test::FakeSavePlaces> savePlaces = std::make_shared<test::FakeSavePlaces>();
    std::shared_ptr<FakeSaveStop> saveStop = std::make_shared<FakeSaveStop>();
    ListSavePlaceScreen *screen = nullptr;
};

// Home comes first, which the test of a newly added place relies on when it compares positions.
const QList<SavePlace> places{
    place(QStringLiteral("Home"), QStringLiteral("12 Ly Tu Trong, Ben Nghe, District 1, Ho Chi Minh City"), 10.7769,
          106.7009),
    place(QStringLiteral("Work"), QStringLiteral("3 Pasteur, Ben Nghe, District 1"), 10.7745, 106.7035),
    place(QStringLiteral("Grandma's"), QStringLiteral("45 Tran Hung Dao, District 5"), 10.7540, 106.6680)};

} // namespace

class ListSavePlaceViewTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rowsShowThePlacesAndATapHandsOneBack()
    {
        Shown s;
        QVERIFY(s.open(places));
        const QStringList texts = s.views.texts();
        for (const QString &shown : {QStringLiteral("Saved places"), QStringLiteral("Home"), QStringLiteral("Work"),
                                     QStringLiteral("3 Pasteur, Ben Nghe, District 1"), QStringLiteral("Add new")})
            QVERIFY2(texts.contains(shown), qPrintable(shown));
        // The heading of the empty view must be absent while there are rows.
        QVERIFY(!texts.contains(QStringLiteral("Got a favourite place?")));
        s.save(QStringLiteral("list"));

        QVERIFY(s.views.tap(s.views.find(QStringLiteral("Work"))));
        QTRY_VERIFY(s.rig.result());
        // The short address is the place's name, so it proves which row the tap reached.
        QCOMPARE(routeResult<RouteStop>(*s.rig.result())->shortAddress, QStringLiteral("Work"));
    }

    void addRowOpensTheAddScreenAndTheNewPlaceShowsFirst()
    {
        Shown s;
        QVERIFY(s.open(places));
        QVERIFY(s.views.tap(s.views.find(QStringLiteral("Add new"))));
        QCOMPARE(s.rig.names().last(), QStringLiteral("/add-save-place"));
        // Takes the part of the add screen: its route ends with a saved place, which the list puts
        // on top.
        s.rig.finishTop(
            QVariant::fromValue(place(QStringLiteral("Gym"), QStringLiteral("8 Nguyen Hue"), 10.77, 106.70)));
        s.views.settle();
        const QStringList texts = s.views.texts();
        // Presence is checked first because indexOf gives -1 for a missing text, and -1 would pass
        // the comparison with Home's position below.
        QVERIFY(texts.indexOf(QStringLiteral("Gym")) >= 0);
        QVERIFY(texts.indexOf(QStringLiteral("Gym")) < texts.indexOf(QStringLiteral("Home")));
    }

    void failedLoadShowsTheEmptyViewWhoseButtonAdds()
    {
        Shown s;
        QVERIFY(s.open(std::nullopt));
        const QStringList texts = s.views.texts();
        QVERIFY(texts.contains(QStringLiteral("Got a favourite place?")));
        // The empty view replaces the "Add new" row with a button of its own, which must open the
        // same add screen.
        QVERIFY(!texts.contains(QStringLiteral("Add new")));
        s.save(QStringLiteral("empty"));
        QVERIFY(s.views.tap(s.views.find(QStringLiteral("Add a place"))));
        QCOMPARE(s.rig.names().last(), QStringLiteral("/add-save-place"));
    }

    void backButtonClosesTheScreen()
    {
        Shown s;
        QVERIFY(s.open(places));
        QVERIFY(s.views.tap(s.views.find(QStringLiteral("Back"))));
        // Closing is waited for, and the event is read afterwards because it is reported only once
        // the list has closed.
        QTRY_COMPARE(s.rig.names(), QStringList({"/"}));
        QCOMPARE(s.rig.trackedActions(), QStringList({"Tindro_Home_saved_places_back"}));
    }

    void showsVietnameseTexts()
    {
        Shown s(Language::vi);
        QVERIFY(s.open(places));
        // The expected words are written out rather than looked up by key, so a missing or wrong
        // translation fails the test.
        QVERIFY(s.views.texts().contains(QStringLiteral("Địa điểm đã lưu")));
        QVERIFY(s.views.find(QStringLiteral("Thêm mới")));
        s.save(QStringLiteral("list-vi"));
    }
};

QTEST_MAIN(ListSavePlaceViewTest)
#include "test_list_save_place_view.moc"
