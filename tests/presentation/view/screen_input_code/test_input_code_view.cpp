// The driver-code screen offscreen over its real controller: the code typed into the cells is
// looked up at the fourth key, a refusal shows under the cells, the close icon closes; the driver
// sheet shows the driver and "not my driver" empties the code.
// CORVELA_SCREEN_PNG=<prefix> also saves pictures of the empty and the refused screen and of the sheet.

#include "config/routes/input_code_arguments.h"
#include "config/routes/route_names.h"
#include "data/datasources/remote/http_client_error.h"
#include "presentation/blocs/booking/booking_rig.h"
#include "presentation/view/screen_input_code/driver_info_bottom_sheet.h"
#include "presentation/view/screen_input_code/input_code_screen.h"
#include "support/screen_rig.h"
#include "support/view_rig.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// Drives the driver-code page through its QML window and its controller together. Each test builds
// one Shown, whose constructor prepares a booking, opens the controller on that booking's order
// and loads the page drawn over it. Lookups are answered by the booking's fake driver use case, so
// the tests queue an answer there before the fourth character goes in. Results are then checked
// both in the controller's state and in the texts drawn, once per language.
Q_IMPORT_QML_PLUGIN(Corvela_RidePlugin)

using namespace corvela;

namespace {

struct Shown
{
    explicit Shown(Language language)
        : rig(language)
        , views(rig.shell())
    {
        // The order has to exist before the next line copies it into the arguments, so the
        // constructor blocks until the booking's init has finished.
        QCoro::waitFor(booking.cubit->init(test::route(3)));
        const InputCodeArguments arguments{booking.cubit->orderInfo()};
        screen = rig.open<InputCodeScreen>(
            RouteNames::inputCode,
            [&](const ScreenContext &context, Route &route) {
                // The screen gets a BookingCubit of its own, but one built from the same fakes, so
                // its lookups are answered and counted by booking.getDriver.
                return std::make_unique<InputCodeScreen>(
                    context, route.addStateHolder(std::make_shared<BookingCubit>(booking.dependencies())), arguments);
            },
            QVariant::fromValue(arguments));
        // Route 0 is "/", so index 1 is the code screen just opened.
        page = views.load(rig.navigator().routeAt(1));
        views.settle();
    }

    // Looks the key up in the rig's own language, so one test body can name the expected texts for
    // both rows.
    QString tr(const char *key) { return rig.shell().context().tr(QString::fromLatin1(key)); }

    // Members are built in this order whatever the initialiser list says: views takes the shell of
    // rig, so rig must stay declared before it.
    test::BookingRig booking;
    test::ScreenRig rig;
    test::ViewRig views;
    InputCodeScreen *screen = nullptr;
    QQuickItem *page = nullptr;
};

// The avatar is left unset, and the rating of 4.86 is what the sheet must draw as "4.9".
DriverInfoBookNow driver()
{
    DriverInfoBookNow d;
    d.id = QStringLiteral("drv-7");
    d.driverName = QStringLiteral("Nguyễn Văn Tuấn");
    d.driverPlateNumber = QStringLiteral("59X1-234.56");
    d.driverRating = 4.86;
    return d;
}

} // namespace

class InputCodeViewTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void typedCodeIsLookedUpAndRefusalShown_data()
    {
        QTest::addColumn<Language>("language");
        QTest::newRow("en") << Language::en;
        QTest::newRow("vi") << Language::vi;
    }

    void typedCodeIsLookedUpAndRefusalShown()
    {
        QFETCH(Language, language);
        Shown s(language);
        QVERIFY(s.page);
        const QString lang = language == Language::en ? QStringLiteral("en") : QStringLiteral("vi");
        for (const QString &shown : {s.tr("enter_code"), s.tr("enter_code_title"), QStringLiteral("BIKE")})
            QVERIFY2(s.views.texts().contains(shown), qPrintable(shown));
        // The language in the suffix keeps the picture of one data row from overwriting that of
        // the other.
        QVERIFY(s.views.saveIfAsked(QStringLiteral("input-code-empty-") + lang));

        const QString refusal = language == Language::en ? QStringLiteral("No driver has this code")
                                                         : QStringLiteral("Không tìm thấy tài xế với mã này");
        // The refusal is the back end's own text, not a translation key, so it must come out of
        // the JSON body and reach the page word for word, accented letters included.
        s.booking.getDriver->fail(std::make_shared<HttpClientError>(
            HttpClientError::Kind::BadResponse, QStringLiteral("404"),
            HttpResponse{404,
                         QStringLiteral("http://127.0.0.1/x"),
                         {},
                         QStringLiteral(R"({"description": "%1"})").arg(refusal).toUtf8()}));
        // Letters never reach the cells; the fourth digit looks the code up.
        QVERIFY(s.views.tap(s.views.find(s.tr("enter_code"))));
        // The tap before this gives the cells the keyboard. Of the four keys the "a" is dropped,
        // leaving "123", one short of a lookup.
        s.views.type(QStringLiteral("12a3"));
        QCOMPARE(s.screen->code(), QStringLiteral("123"));
        QVERIFY(s.booking.getDriver->asks.isEmpty());
        s.views.type(QStringLiteral("4"));
        QTRY_COMPARE(s.screen->description(), refusal);
        QCOMPARE(s.booking.getDriver->asks.size(), 1);
        // The controller already holds the message here; the page needs a moment to draw it before
        // its texts are read.
        s.views.settle();
        QVERIFY(s.views.texts().contains(refusal));
        QVERIFY(s.views.saveIfAsked(QStringLiteral("input-code-refused-") + lang));

        // Deleting a digit clears the message.
        QTest::keyClick(s.views.window(), Qt::Key_Backspace);
        QCOMPARE(s.screen->code(), QStringLiteral("123"));
        s.views.settle();
        QVERIFY(!s.views.texts().contains(refusal));

        QVERIFY(s.views.tap(s.views.find(s.tr("close"))));
        QCOMPARE(s.rig.names(), QStringList({"/"}));
    }

    void driverSheet_data()
    {
        QTest::addColumn<Language>("language");
        QTest::newRow("en") << Language::en;
        QTest::newRow("vi") << Language::vi;
    }

    void driverSheet()
    {
        QFETCH(Language, language);
        Shown s(language);
        s.booking.getDriver->succeed(driver());
        // The code goes straight to the controller in one piece, since typing into the cells is
        // covered by the other test.
        s.screen->editCode(QStringLiteral("1234"));
        // The lookup answers asynchronously, so the sheet's route has to be on top before its view
        // can be loaded.
        QTRY_COMPARE(s.rig.names().last(), DriverInfoBottomSheet::routeName);
        // The sheet is a route of its own and is loaded separately from the page that the
        // constructor drew.
        QVERIFY(s.views.load(s.rig.navigator().top()));
        s.views.settle(200);
        for (const QString &shown : {s.tr("confirm_driver"), s.tr("driver_connected"), QStringLiteral("4.9"),
                                     QStringLiteral("Nguyễn Văn Tuấn"), QStringLiteral("59X1-234.56")})
            QVERIFY2(s.views.texts().contains(shown), qPrintable(shown));
        QVERIFY(s.views.find(s.tr("this_is_my_driver")));
        QVERIFY(
            s.views.saveIfAsked(QStringLiteral("input-code-driver-") + QString::fromLatin1(QTest::currentDataTag())));

        // Rejecting must remove the sheet's route alone, leaving the code screen open with an
        // empty code.
        QVERIFY(s.views.tap(s.views.find(s.tr("not_my_driver"))));
        QCOMPARE(s.rig.names(), QStringList({"/", "/input-code"}));
        QCOMPARE(s.screen->code(), QString());
    }
};

QTEST_MAIN(InputCodeViewTest)
#include "test_input_code_view.moc"
