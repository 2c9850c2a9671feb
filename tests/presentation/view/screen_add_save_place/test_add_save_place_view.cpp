// The add-saved-place form offscreen over its real controller: typing a name and choosing an
// address through the address row enables the save button, which saves.
// CORVELA_SCREEN_PNG=<prefix> also saves pictures of the empty and the filled form.

#include "config/routes/route_names.h"
#include "presentation/blocs/place_use_case_fakes.h"
#include "presentation/view/screen_add_save_place/add_save_place_screen.h"
#include "support/screen_rig.h"
#include "support/view_rig.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Corvela_RidePlugin)

using namespace corvela;

namespace {

using FakeAddSavePlace = test::FakeUseCase<AddSavePlaceUseCase, SavePlace, AddSavePlaceParams>;

// Joins the controller on its route to the loaded page. The members are declared in the order they
// are needed: rig before views, which uses its shell, and addPlace before the constructor body
// that hands it to the cubit.
struct Shown
{
    explicit Shown(Language language = Language::en, std::optional<QString> proposedName = std::nullopt)
        : rig(language)
        , views(rig.shell())
    {
        screen =
            rig.open<AddSavePlaceScreen>(RouteNames::addSavePlace, [&](const ScreenContext &context, Route &route) {
                return std::make_unique<AddSavePlaceScreen>(
                    context, route.addStateHolder(std::make_shared<AddSavePlaceCubit>(addPlace)), proposedName);
            });
        // The page is loaded from the route just opened, route 1, so the screen must exist first.
        // Tests check it for null, since a constructor cannot report a failed load.
        page = views.load(rig.navigator().routeAt(1));
        views.settle();
    }

    void save(const QString &suffix) { QVERIFY(views.saveIfAsked(suffix)); }

    test::ScreenRig rig;
    test::ViewRig views;
    std::shared_ptr<FakeAddSavePlace> addPlace = std::make_shared<FakeAddSavePlace>();
    AddSavePlaceScreen *screen = nullptr;
    QQuickItem *page = nullptr;
};

// The full address is longer than the short one, and it is the full one that the form must show
// after the choice.
const RouteStop stop(QStringLiteral("45 Tran Hung Dao, Cau Ong Lanh, District 1, Ho Chi Minh City"), 10.7676, 106.6953,
                     QStringLiteral("45 Tran Hung Dao"));

} // namespace

class AddSavePlaceViewTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void nameAndAddressEnableSaving()
    {
        Shown s;
        QVERIFY(s.page);
        const QStringList texts = s.views.texts();
        for (const QString &shown : {QStringLiteral("Add a frequent place"), QStringLiteral("Place name"),
                                     QStringLiteral("Address"), QStringLiteral("Save place")})
            QVERIFY2(texts.contains(shown), qPrintable(shown));
        s.save(QStringLiteral("add-empty"));

        // The tap itself must succeed even though the button is disabled; what proves the state is
        // that no request reaches the fake.
        QVERIFY(s.views.tap(s.views.find(QStringLiteral("Save place"))));
        QVERIFY(s.addPlace->asks.isEmpty()); // disabled

        // The tap gives the field the focus, so the typed keys land in it. Reading the name back
        // from the controller's body shows that the field is bound to it.
        QVERIFY(s.views.tap(s.views.find(QStringLiteral("Place name"))));
        s.views.type(QStringLiteral("Gym"));
        QCOMPARE(s.screen->body().name, QStringLiteral("Gym"));
        QVERIFY(s.views.tap(s.views.find(QStringLiteral("Address"))));
        QCOMPARE(s.rig.names().last(), QStringLiteral("/add-single-location"));
        // Plays the part of the search screen by ending its route with a stop. The page then needs
        // to settle before the address row shows the new text.
        s.rig.finishTop(QVariant::fromValue(stop));
        s.views.settle();
        QVERIFY(s.views.texts().contains(stop.address));
        s.save(QStringLiteral("add-valid"));

        QVERIFY(s.views.tap(s.views.find(QStringLiteral("Save place"))));
        // Exactly one request counts both taps on the button together: the earlier one while
        // disabled added none, and this one added a single one.
        QCOMPARE(s.addPlace->asks.size(), 1);
        QCOMPARE(s.addPlace->asks.first().name, QStringLiteral("Gym"));
    }

    // The proposed name holds a letter with an accent, and the save button is looked up by its
    // Vietnamese label, so a missing translation would make the lookup fail.
    void vietnameseWithAProposedName()
    {
        Shown s(Language::vi, QStringLiteral("Nhà"));
        QVERIFY(s.page);
        QVERIFY(s.views.find(QStringLiteral("Lưu địa điểm")));
        s.save(QStringLiteral("add-vi"));
    }
};

QTEST_MAIN(AddSavePlaceViewTest)
#include "test_add_save_place_view.moc"
