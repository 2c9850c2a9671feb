// The single address view offscreen over its real controller: the field has the keyboard at
// start, typing searches, a tapped suggestion is handed back; the recent places otherwise.
// CORVELA_SCREEN_PNG=<prefix> also saves the pictures.

#include "config/routes/route_names.h"
#include "domain/usecases/query_auto_complete_usecase.h"
#include "domain/usecases/save_route_stop_use_case.h"
#include "presentation/blocs/place_use_case_fakes.h"
#include "presentation/view/screen_add_single_location/add_single_location_screen.h"
#include "support/screen_rig.h"
#include "support/view_rig.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// The QML module is linked statically, and its plugin has to be named here. Otherwise the linker
// may leave it out and the QML types would not be found when the view loads.
Q_IMPORT_QML_PLUGIN(Corvela_RidePlugin)

using namespace corvela;

namespace {

using FakeAutoComplete = test::FakeUseCase<QueryAutoCompleteUsecase, AutoComplete, QueryAutoCompleteParam>;
using FakeSaveStop = test::FakeUseCase<SaveRouteStopUseCase, Unit, RouteStop>;

// Sends one key click per character, so the field sees the text grow as under a real keyboard.
// Keep the text to Latin-1: toLatin1() turns other characters, such as many Vietnamese letters,
// into 0.
void typeText(QWindow *window, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

} // namespace

class AddSingleLocationViewTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Runs the whole test once per language, since the field is looked up by its translated text.
    void typingSearchesAndATappedSuggestionIsReturned_data()
    {
        QTest::addColumn<Language>("language");
        QTest::newRow("en") << Language::en;
        QTest::newRow("vi") << Language::vi;
    }
    void typingSearchesAndATappedSuggestionIsReturned()
    {
        QFETCH(Language, language);
        // Keeps the pictures of the two languages from overwriting each other.
        const QString suffix = language == Language::en ? QStringLiteral("_en") : QStringLiteral("_vi");
        test::ScreenRig rig(language);
        // Built on the rig's shell and declared after the rig, so it is destroyed before the shell
        // it refers to.
        test::ViewRig views(rig.shell());
        const Localization &texts = rig.shell().context().localization();
        auto search = std::make_shared<FakeAutoComplete>();
        auto saveStop = std::make_shared<FakeSaveStop>();
        auto localStops = std::make_shared<test::FakeLocalStops>();
        localStops->succeed({RouteStop(QStringLiteral("Tan Son Nhat Airport, Tan Binh"), 10.8188, 106.6519,
                                       QStringLiteral("Tan Son Nhat Airport"))});
        Feature market;
        // Longitude comes first. With a position the market needs no detail, which is why the
        // holder below gets null in the place of that use case.
        market.geometry = Geometry{QStringLiteral("Point"), {106.698, 10.7725}};
        market.properties.name = QStringLiteral("Ben Thanh Market, Le Loi, District 1");
        search->succeed(AutoComplete{{QStringLiteral("corvela")}, {market}});
        auto *screen = rig.open<AddSingleLocationScreen>(
            RouteNames::addSingleLocation, [&](const ScreenContext &context, Route &route) {
                return std::make_unique<AddSingleLocationScreen>(
                    context, route.addStateHolder(std::make_shared<AddLocationCubit>(search, nullptr, nullptr, saveStop,
                                                                                     localStops, nullptr, nullptr)));
            });
        // Index 0 is the root route, so 1 is the screen just opened.
        QVERIFY(views.load(rig.navigator().routeAt(1)));
        views.settle(100);
        QTRY_VERIFY(views.texts().contains(QStringLiteral("Tan Son Nhat Airport")));
        QQuickItem *field = views.find(texts.text(QStringLiteral("number_street_ward_district")));
        QVERIFY(field);
        // The key clicks go to the window and not to the field, so the field must hold the focus
        // before typing starts.
        QTRY_VERIFY(field->hasActiveFocus());
        QVERIFY(views.saveIfAsked(QStringLiteral("add_single_location_recent") + suffix));

        typeText(views.window(), QStringLiteral("Ben Thanh"));
        // The fifth character, at "Ben T", already reaches the search limit, so searching begins
        // while the rest is still being typed. The list is polled until the market is in it.
        QTRY_COMPARE(screen->search()->suggestions()->count(), 1);
        views.settle(100);
        QVERIFY(views.saveIfAsked(QStringLiteral("add_single_location_search") + suffix));
        // The row is looked up by the part of the name before its first comma, then tapped in the
        // window, so the view's own handling of the tap is tested along with the controller.
        QVERIFY(views.tap(views.find(QStringLiteral("Ben Thanh Market"))));
        QTRY_VERIFY(rig.result());
        QCOMPARE(routeResult<RouteStop>(*rig.result())->shortAddress, QStringLiteral("Ben Thanh Market"));
    }
};

QTEST_MAIN(AddSingleLocationViewTest)
#include "test_add_single_location_view.moc"
