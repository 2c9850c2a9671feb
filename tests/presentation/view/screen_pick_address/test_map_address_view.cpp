// The map picking view offscreen, over the picker's and the confirmation screen's controllers:
// the map view is made after its delay and starts the lookup, the panel shows the place, the
// entrance wheel and the note, and the confirm button (found by its accessible name) reaches the
// controller. CORVELA_SCREEN_PNG=<prefix> also saves pictures of both screens in both languages.

#include "config/routes/route_names.h"
#include "presentation/view/screen_confirm_destination/confirm_destination_screen.h"
#include "presentation/view/screen_pick_address/map_picking_fixture.h"
#include "presentation/view/screen_pick_address/pick_address_screen.h"
#include "support/view_rig.h"

#include <QInputMethodEvent>
#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// A QML module linked in statically is registered through this reference to its plugin class;
// without it the linker may drop the plugin and the engine would not find the module's types.
Q_IMPORT_QML_PLUGIN(Corvela_RidePlugin)

using namespace corvela;
using namespace corvela::test;

namespace {

// One screen opened in a rig with its QML view loaded. The rig is declared before the views
// because they are built on its shell, and so it also outlives them. The two fakes are shared with
// the cubit, so a test queues its answers on them before calling show().
struct Shown
{
    explicit Shown(Language language = Language::en)
        : rig(language)
        , views(rig.shell())
    {}

    // Shows the screen on top of "/" and waits until its map has started and the map's own
    // loading indicator has gone.
    template<typename Screen>
    bool show(const QString &name,
              std::function<std::unique_ptr<Screen>(const ScreenContext &, std::shared_ptr<PickAddressCubit>)> make)
    {
        // The route holds the cubit and the rig takes the screen that make() builds, so the
        // pointer kept here is borrowed and is good while that screen's route is open.
        screen = rig.open<Screen>(name, [&](const ScreenContext &context, Route &route) {
            return make(context, route.addStateHolder(std::make_shared<PickAddressCubit>(nearBy, geo)));
        });
        // Route 0 is "/", so the screen just opened is route 1. A view that fails to load ends the
        // wait at once.
        if (!views.load(rig.navigator().routeAt(1)))
            return false;
        // A short address alone is not enough, since a loading dialog may still lie on top. The
        // route names must be exactly "/" and the screen, so a tap sent afterwards meets no
        // dialog. After 4 seconds the wait gives up and the caller's QVERIFY fails.
        return QTest::qWaitFor(
            [&] {
                return !screen->shortAddress().isEmpty() && rig.names() == QStringList({"/", name});
            },
            4000);
    }

    // The wait counts even when no picture is asked for: both tests that call this tap the confirm
    // button right after it. A failed QVERIFY here leaves this helper but not the test that called
    // it, though the test is still recorded as failed.
    void save(const QString &suffix)
    {
        views.settle(600); // the confirm button's delay and the pin's sink
        QVERIFY(views.saveIfAsked(suffix));
    }

    ScreenRig rig;
    ViewRig views;
    std::shared_ptr<FakeGeoLocation> geo = std::make_shared<FakeGeoLocation>();
    std::shared_ptr<FakeNearBy> nearBy = std::make_shared<FakeNearBy>();
    MapAddressScreen *screen = nullptr;
};

// The market lies 30 m north of the start point, with Gate 1 at the market itself, Gate 4 25 m
// further and Gate 7 50 m further, so 30, 55 and 80 m from the start. The commas in the name
// matter: the panel's title is expected to be the part before the first one.
Feature marketWithGates()
{
    const double lat = northBy(kLat, kLng, 30);
    return featureAt(QStringLiteral("Ben Thanh Market, Le Loi, Ben Thanh Ward"), lat, kLng,
                     {entranceAt(QStringLiteral("Gate 1"), lat, kLng),
                      entranceAt(QStringLiteral("Gate 4"), northBy(lat, kLng, 25), kLng),
                      entranceAt(QStringLiteral("Gate 7"), northBy(lat, kLng, 50), kLng)});
}

} // namespace

class MapAddressViewTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The row tags double as the suffixes of the saved pictures, so they need to stay distinct and
    // fit for a file name.
    void pickerShowsThePlaceWithItsEntrancesAndConfirmHandsItBack_data()
    {
        QTest::addColumn<bool>("vietnamese");
        QTest::addColumn<QString>("confirm");
        QTest::newRow("en") << false << "Confirm pickup location";
        QTest::newRow("vi") << true << "Xác nhận vị trí đón";
    }
    // Follows a pickup from lookup to result without touching the wheel, so the entrance handed
    // back must be the one the screen chose by itself, the first.
    void pickerShowsThePlaceWithItsEntrancesAndConfirmHandsItBack()
    {
        QFETCH(bool, vietnamese);
        const Language language = vietnamese ? Language::vi : Language::en;
        QFETCH(QString, confirm);
        Shown s(language);
        // Queued before the screen opens, because the lookup runs while show() is still waiting.
        s.geo->succeed(marketWithGates());
        PickAddressArguments arguments;
        arguments.isPickup = true;
        arguments.latLng = LatLng{kLat, kLng};
        QVERIFY(s.show<PickAddressScreen>(RouteNames::pickAddress, [&](const ScreenContext &context, auto cubit) {
            return std::make_unique<PickAddressScreen>(context, cubit, arguments);
        }));
        // One snapshot of the texts is enough, since show() has already waited for the place. The
        // long address ends in "District 1" because featureAt() appends it to the name.
        const QStringList texts = s.views.texts();
        for (const QString &shown :
             {QStringLiteral("Ben Thanh Market"), QStringLiteral("Gate 1"), QStringLiteral("Gate 4"),
              QStringLiteral("Ben Thanh Market, Le Loi, Ben Thanh Ward, District 1")})
            QVERIFY2(texts.contains(shown), qPrintable(shown));
        // The note belongs to the confirmation screen. The labels must match those of the
        // confirmation test below, or this check would pass without proving anything.
        QVERIFY(!s.views.find(language == Language::en ? QStringLiteral("Add a note for the driver")
                                                       : QStringLiteral("Thêm ghi chú cho tài xế")));
        s.save(QStringLiteral("picker-") + QString::fromLatin1(QTest::currentDataTag()));

        QVERIFY(s.screen->confirmEnabled());
        QVERIFY(s.views.tap(s.views.find(confirm)));
        // The caller of the screen gets its result on a later turn of the event loop, so it is
        // waited for.
        QTRY_VERIFY(s.rig.result());
        const auto picked = routeResult<RouteStop>(*s.rig.result());
        QVERIFY(picked);
        QCOMPARE(picked->entranceName(), std::optional(QStringLiteral("Gate 1")));
    }

    void confirmationTakesTheNoteAndOpensBooking_data()
    {
        QTest::addColumn<bool>("vietnamese");
        QTest::addColumn<QString>("noteField");
        QTest::addColumn<QString>("confirm");
        QTest::newRow("en") << false << "Add a note for the driver"
                            << "Confirm pickup location";
        QTest::newRow("vi") << true << "Thêm ghi chú cho tài xế"
                            << "Xác nhận vị trí đón";
    }
    // The note is typed on the screen and read back from the booking's arguments, which shows that
    // it travels with the first stop, the pickup.
    void confirmationTakesTheNoteAndOpensBooking()
    {
        QFETCH(bool, vietnamese);
        const Language language = vietnamese ? Language::vi : Language::en;
        QFETCH(QString, noteField);
        QFETCH(QString, confirm);
        Shown s(language);
        BookingParams params;
        // No lookup answer is queued in this test: the stops bring their own short addresses, and
        // show() waits for one of those.
        params.routeStops = QList<RouteStop>{stopAt(QStringLiteral("65 Le Loi"), kLat, kLng),
                                             stopAt(QStringLiteral("Saigon Opera House"), 10.7767, 106.7031)};
        QVERIFY(s.show<ConfirmDestinationScreen>(
            RouteNames::confirmDestination, [&](const ScreenContext &context, auto cubit) {
                return std::make_unique<ConfirmDestinationScreen>(context, cubit, params);
            }));
        QVERIFY(s.views.texts().contains(language == Language::en ? QStringLiteral("Confirm pickup")
                                                                  : QStringLiteral("Xác nhận điểm đón")));
        QQuickItem *note = s.views.find(noteField);
        QVERIFY(note);
        // Sets the text directly, without focus or keyboard events. The Vietnamese note is used in
        // both languages, so its accents have to survive whatever language the app runs in.
        note->setProperty("text", QStringLiteral("Đợi ở cổng xanh, gần hiệu thuốc"));
        s.save(QStringLiteral("confirm-") + QString::fromLatin1(QTest::currentDataTag()));

        QVERIFY(s.views.tap(s.views.find(confirm)));
        // The exact list also shows that the confirmation screen has left the stack instead of
        // staying under the booking.
        QTRY_COMPARE(s.rig.names(), QStringList({"/", "/booking"}));
        const auto booked = s.rig.navigator().top()->argument().value<BookingParams>();
        QCOMPARE(booked.routeStops->first().remarks, std::optional(QStringLiteral("Đợi ở cổng xanh, gần hiệu thuốc")));
    }

    // The note keeps 100 characters, counted and cut whole: a keyboard's emoji (one character,
    // two UTF-16 units) that does not fit is left out, never cut in half.
    void noteKeepsAHundredWholeCharacters_data()
    {
        // This emoji lies outside the basic plane, so QString stores it as a surrogate pair and
        // counts 2 for it, where the note's limit counts 1.
        const QString emoji = QStringLiteral("\U0001F600");
        QTest::addColumn<QString>("typed");    // as it stands before the last commit
        QTest::addColumn<QString>("commit");   // the keyboard's last commit
        QTest::addColumn<QString>("expected"); // the remarks the booking gets
        // 99 letters and the emoji make 100 characters but 101 UTF-16 units, so a limit on
        // QString's length would wrongly refuse it.
        QTest::newRow("emoji as the 100th character") << QString(99, u'a') << emoji << QString(99, u'a') + emoji;
        QTest::newRow("emoji past the limit") << QString(100, u'a') << emoji << QString(100, u'a');
        // 100 emoji are 200 units long and must still fit whole.
        QTest::newRow("100 emoji fit") << emoji.repeated(99) << emoji << emoji.repeated(100);
        QTest::newRow("the 101st emoji does not") << emoji.repeated(100) << emoji << emoji.repeated(100);
    }
    // Types in two commits, so that the second one meets a field that is at its limit or one
    // character short of it, then follows the note into the booking.
    void noteKeepsAHundredWholeCharacters()
    {
        QFETCH(QString, typed);
        QFETCH(QString, commit);
        QFETCH(QString, expected);
        Shown s(Language::en);
        BookingParams params;
        params.routeStops = QList<RouteStop>{stopAt(QStringLiteral("65 Le Loi"), kLat, kLng),
                                             stopAt(QStringLiteral("Saigon Opera House"), 10.7767, 106.7031)};
        QVERIFY(s.show<ConfirmDestinationScreen>(
            RouteNames::confirmDestination, [&](const ScreenContext &context, auto cubit) {
                return std::make_unique<ConfirmDestinationScreen>(context, cubit, params);
            }));
        QQuickItem *note = s.views.find(QStringLiteral("Add a note for the driver"));
        QVERIFY(note);
        QVERIFY(s.views.tap(note));
        QTRY_VERIFY(note->hasActiveFocus());
        // Commit events take the path of an on-screen keyboard, which inserts a whole string at
        // once; setting the text property would go round that path.
        for (const QString &piece : {typed, commit}) {
            QInputMethodEvent event;
            event.setCommitString(piece);
            QCoreApplication::sendEvent(note, &event);
        }
        // The field itself must already hold the cut text, so the rider sees what will be sent
        // before confirming.
        QCOMPARE(note->property("text").toString(), expected);
        // No picture is saved in this test, so the delay that save() covers elsewhere has to be
        // waited out here.
        s.views.settle(600); // the confirm button's delay
        QVERIFY(s.views.tap(s.views.find(QStringLiteral("Confirm pickup location"))));
        QTRY_COMPARE(s.rig.names(), QStringList({"/", "/booking"}));
        const auto booked = s.rig.navigator().top()->argument().value<BookingParams>();
        QCOMPARE(booked.routeStops->first().remarks, std::optional(expected));
    }
};

QTEST_MAIN(MapAddressViewTest)
#include "test_map_address_view.moc"
