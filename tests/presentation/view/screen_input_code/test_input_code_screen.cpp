// The driver-code controller: one lookup exactly when the fourth character arrives, the refusal's
// text under the field, the driver sheet (not dismissible, default photo, rating to one decimal),
// confirming (the supplier written into the booking screen's own order, then the order created
// and the module closed), rejecting (code emptied, focus back), the error dialog and the loading
// indicator.

#include "config/routes/input_code_arguments.h"
#include "config/routes/route_names.h"
#include "config/settings.h"
#include "data/datasources/remote/http_client_error.h"
#include "presentation/blocs/booking/booking_rig.h"
#include "presentation/view/screen_input_code/driver_info_bottom_sheet.h"
#include "presentation/view/screen_input_code/input_code_screen.h"
#include "presentation/widget/primary_dialog.h"
#include "support/screen_rig.h"

#include <QSignalSpy>
#include <QTest>

using namespace corvela;
using namespace corvela::test;

namespace {

const QString defaultAvatar = QStringLiteral("https://cdn.example.test/driver-default.png");

DriverInfoBookNow tuan()
{
    DriverInfoBookNow driver;
    driver.id = QStringLiteral("drv-7");
    driver.driverName = QStringLiteral("Nguyen Van Tuan");
    driver.driverPlateNumber = QStringLiteral("59X1-234.56");
    driver.driverRating = 4.86;
    driver.driverAvatar = QStringLiteral("https://cdn.example.test/tuan.png");
    return driver;
}

// A failed exchange whose answer carried `body` (no answer at all when it is empty).
ErrorPtr httpFailure(const QByteArray &body)
{
    if (body.isEmpty())
        return std::make_shared<HttpClientError>(HttpClientError::Kind::Connection, QStringLiteral("refused"));
    return std::make_shared<HttpClientError>(HttpClientError::Kind::BadResponse, QStringLiteral("400"),
                                             HttpResponse{400, QStringLiteral("http://127.0.0.1/x"), {}, body});
}

// The booking screen's state holder with a priced order for "bike", and the code screen opened on
// that very order with a state holder of its own, as the booking panel opens it.
struct Fixture
{
    BookingRig booking;
    ScreenRig rig;
    InputCodeScreen *screen = nullptr;

    Fixture()
    {
        QCoro::waitFor(booking.cubit->init(route()));
        const InputCodeArguments arguments{booking.cubit->orderInfo()};
        screen = rig.open<InputCodeScreen>(
            RouteNames::inputCode,
            [&](const ScreenContext &context, Route &route) {
                return std::make_unique<InputCodeScreen>(
                    context, route.addStateHolder(std::make_shared<BookingCubit>(booking.dependencies())), arguments);
            },
            QVariant::fromValue(arguments));
    }

    // Types `code` one character at a time, as the field reports it.
    void type(const QString &code)
    {
        for (qsizetype i = 1; i <= code.size(); ++i)
            screen->editCode(code.left(i));
    }

    // Finds the driver `driver` for "1234" and returns the raised sheet.
    DriverInfoBottomSheet *findDriver(const DriverInfoBookNow &driver = tuan())
    {
        booking.getDriver->succeed(driver);
        type(QStringLiteral("1234"));
        return sheet();
    }

    // The raised sheet; null when none came up.
    DriverInfoBottomSheet *sheet()
    {
        if (!QTest::qWaitFor([this] { return rig.names().last() == DriverInfoBottomSheet::routeName; }))
            return nullptr;
        return qobject_cast<DriverInfoBottomSheet *>(rig.navigator().top()->screen());
    }
};

} // namespace

class InputCodeScreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        Settings settings = Settings::current();
        settings.defaultDriverAvatar = defaultAvatar;
        Settings::setCurrent(settings);
    }

    void oneLookupWhenTheFourthCharacterArrives()
    {
        Fixture f;
        f.booking.getDriver->fail(httpFailure(R"({"description": "No driver has this code"})"));

        f.type(QStringLiteral("123"));
        QVERIFY(f.booking.getDriver->asks.isEmpty());
        f.screen->editCode(QStringLiteral("1234"));
        QTRY_COMPARE(f.screen->description(), QStringLiteral("No driver has this code"));
        QCOMPARE(f.booking.getDriver->asks,
                 (QList<GetDriverInfoBookNowParams>{{QStringLiteral("1234"), QStringLiteral("bike")}}));
        QCOMPARE(f.screen->code(), QStringLiteral("1234"));

        // Deleting clears the message and asks nothing; the fourth character again asks again.
        f.screen->editCode(QStringLiteral("123"));
        QCOMPARE(f.screen->description(), QString());
        QCOMPARE(f.booking.getDriver->asks.size(), 1);
        f.screen->editCode(QStringLiteral("1235"));
        QTRY_COMPARE(f.booking.getDriver->asks.size(), 2);
        QCOMPARE(f.booking.getDriver->asks.last().code, QStringLiteral("1235"));
    }

    void onlyPlusAndDigitsUpToFourCount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("lookups");

        QTest::newRow("letters dropped") << "1a2b3"
                                         << "123" << 0;
        QTest::newRow("plus kept") << "+123"
                                   << "+123" << 1;
        QTest::newRow("pasted beyond four") << "123456"
                                            << "1234" << 1;
        QTest::newRow("spaces dropped") << "12 34"
                                        << "1234" << 1;
    }

    void onlyPlusAndDigitsUpToFourCount()
    {
        QFETCH(QString, typed);
        QFETCH(QString, code);
        QFETCH(int, lookups);
        Fixture f;
        f.booking.getDriver->fail(httpFailure({}));

        f.screen->editCode(typed);
        QCOMPARE(f.screen->code(), code);
        QTRY_COMPARE(f.booking.getDriver->asks.size(), lookups);
    }

    // A lookup that fails without the back end's description (no answer, an answer of another
    // shape, an unreadable one, an answer naming no driver) shows the general text, never the
    // last code's message or nothing; no driver sheet is raised.
    void failureWithoutDescriptionShowsTheGeneralText_data()
    {
        QTest::addColumn<QString>("second");
        QTest::newRow("no answer") << "";
        QTest::newRow("answer without description") << R"({"message": "bad code"})";
        QTest::newRow("answer not an object") << "[]";
        QTest::newRow("answer not read") << "unreadable";
        QTest::newRow("answer naming no driver") << "empty";
    }

    void failureWithoutDescriptionShowsTheGeneralText()
    {
        QFETCH(QString, second);
        Fixture f;
        f.booking.getDriver->fail(httpFailure(R"({"description": "No driver has this code"})"));
        if (second == QLatin1String("unreadable"))
            f.booking.getDriver->fail(std::make_shared<PlainError>(QStringLiteral("expected a JSON object")));
        else if (second == QLatin1String("empty"))
            f.booking.getDriver->succeed(DriverInfoBookNow{});
        else
            f.booking.getDriver->fail(httpFailure(second.toUtf8()));

        f.type(QStringLiteral("1234"));
        QTRY_COMPARE(f.screen->description(), QStringLiteral("No driver has this code"));
        // Another code pasted over the first: looked up, failed without a text of its own.
        f.screen->editCode(QStringLiteral("5678"));
        QTRY_COMPARE(f.booking.getDriver->asks.size(), 2);
        QTRY_COMPARE(f.screen->description(), f.rig.shell().localization().tr(QStringLiteral("something_went_wrong")));
        QCOMPARE(f.rig.names().last(), QStringLiteral("/input-code"));
    }

    void lookupShowsTheLoadingIndicator()
    {
        Fixture f;
        f.booking.getDriver->fail(httpFailure({}), std::chrono::milliseconds(50));
        f.type(QStringLiteral("1234"));
        QCOMPARE(f.rig.names().last(), QStringLiteral("dialog/loading"));
        QTRY_COMPARE(f.rig.names(), QStringList({"/", "/input-code"}));
    }

    void driverSheetShowsTheDriver_data()
    {
        QTest::addColumn<std::optional<QString>>("avatar");
        QTest::addColumn<std::optional<double>>("rating");
        QTest::addColumn<QString>("shownAvatar");
        QTest::addColumn<QString>("shownRating");

        const std::optional<QString> own = QStringLiteral("https://cdn.example.test/tuan.png");
        QTest::newRow("own photo, rounded up") << own << std::optional(4.86) << *own << "4.9";
        QTest::newRow("no photo") << std::optional<QString>() << std::optional(5.0) << defaultAvatar << "5.0";
        QTest::newRow("empty photo, rounded down")
            << std::optional(QString()) << std::optional(4.84) << defaultAvatar << "4.8";
        QTest::newRow("no rating") << own << std::optional<double>() << *own << "0.0";
    }

    void driverSheetShowsTheDriver()
    {
        QFETCH(std::optional<QString>, avatar);
        QFETCH(std::optional<double>, rating);
        QFETCH(QString, shownAvatar);
        QFETCH(QString, shownRating);
        Fixture f;
        DriverInfoBookNow driver = tuan();
        driver.driverAvatar = avatar;
        driver.driverRating = rating;

        DriverInfoBottomSheet *sheet = f.findDriver(driver);
        QVERIFY(sheet);
        QCOMPARE(sheet->avatarUrl(), shownAvatar);
        QCOMPARE(sheet->rating(), shownRating);
        QCOMPARE(sheet->name(), QStringLiteral("Nguyen Van Tuan"));
        QCOMPARE(sheet->plateNumber(), QStringLiteral("59X1-234.56"));
        // Neither a tap outside nor the back action closes it.
        const Route *route = f.rig.navigator().top();
        QVERIFY(route->isDialog() && !route->barrierDismissible() && !route->backDismissible());
    }

    void confirmingBooksWithTheDriverOnTheBookingScreensOrder()
    {
        Fixture f;
        DriverInfoBottomSheet *sheet = f.findDriver();
        QVERIFY(sheet);

        f.rig.host().answer(QStringLiteral("trackEvent"), QVariant());
        sheet->thisIsMyDriver();
        sheet->thisIsMyDriver(); // a second confirm while the order is created does nothing
        // The booking screen's own state holder holds the same order, now with the driver.
        QCOMPARE(f.booking.order().booknowSupplierId, std::optional(QStringLiteral("drv-7")));
        QTRY_COMPARE(f.booking.createOrder->asks.size(), 1);
        QCOMPARE(f.booking.createOrder->asks.first().booknowSupplierId, std::optional(QStringLiteral("drv-7")));
        QTRY_COMPARE(f.rig.host().closeRequests, 1);
        QTest::qWait(20);
        QCOMPARE(f.booking.createOrder->asks.size(), 1);
        const auto reported = f.rig.host().callsOf(QStringLiteral("onCreateOrderSuccess"));
        QCOMPARE(reported.size(), 1);
        QVERIFY(reported.first().arguments.toString().contains(QStringLiteral("\"order_id\":\"order-1\"")));
        // The booking's analytics reached the host before the close request did.
        QCOMPARE(f.rig.host().callsAtClose, int(f.rig.host().calls.size()));
        QCOMPARE(f.rig.host().calls.last().method, QStringLiteral("trackEvent"));
    }

    void failedCreationShowsTheErrorDialog_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("description") << QByteArray(R"({"description": "Driver busy", "message": "x"})")
                                     << "Driver busy";
        QTest::newRow("message") << QByteArray(R"({"message": "Out of area"})") << "Out of area";
        QTest::newRow("empty text") << QByteArray(R"({"description": ""})")
                                    << "Something went wrong. Please try again.";
        QTest::newRow("no answer") << QByteArray() << "Something went wrong. Please try again.";
    }

    void failedCreationShowsTheErrorDialog()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        Fixture f;
        f.booking.createOrder->clearAnswers();
        f.booking.createOrder->fail(httpFailure(body));
        DriverInfoBottomSheet *sheet = f.findDriver();
        QVERIFY(sheet);

        sheet->thisIsMyDriver();
        QTRY_COMPARE(f.rig.names(), QStringList({"/", "/input-code", "sheet/driver", "dialog"}));
        auto *dialog = qobject_cast<PrimaryDialog *>(f.rig.navigator().top()->screen());
        QCOMPARE(dialog->message(), message);
        QCOMPARE(dialog->positiveTitle(), f.rig.shell().context().tr(QStringLiteral("agree")));
        QVERIFY(!f.rig.navigator().top()->barrierDismissible());
        QVERIFY(!f.rig.toasts().current());

        // "agree" closes the dialog and the sheet; the code stays as typed; nothing closed the module.
        dialog->positiveTap();
        QCOMPARE(f.rig.names(), QStringList({"/", "/input-code"}));
        QCOMPARE(f.screen->code(), QStringLiteral("1234"));
        QCOMPARE(f.rig.host().closeRequests, 0);

        // Back on the booking screen, Book sends the driver chosen here.
        f.booking.createOrder->succeed(Order{QStringLiteral("order-2"), std::nullopt});
        QCoro::waitFor(f.booking.cubit->onBookTap());
        QCOMPARE(f.booking.createOrder->asks.last().booknowSupplierId, std::optional(QStringLiteral("drv-7")));
    }

    void rejectingEmptiesTheCodeAndFocusesTheField()
    {
        Fixture f;
        QSignalSpy focus(f.screen, &InputCodeScreen::codeFocusRequested);
        DriverInfoBottomSheet *sheet = f.findDriver();
        QVERIFY(sheet);

        sheet->notMyDriver();
        QCOMPARE(f.rig.names(), QStringList({"/", "/input-code"}));
        QCOMPARE(f.screen->code(), QString());
        QCOMPARE(focus.size(), 1);
        QVERIFY(!f.booking.order().booknowSupplierId);
        QVERIFY(f.booking.createOrder->asks.isEmpty());
        // The same code typed again looks it up again.
        f.type(QStringLiteral("1234"));
        QTRY_COMPARE(f.booking.getDriver->asks.size(), 2);
    }

    void invalidOrderCreatesNothing()
    {
        Fixture f;
        f.booking.order().estimatedFee.reset();
        DriverInfoBottomSheet *sheet = f.findDriver();
        QVERIFY(sheet);
        sheet->thisIsMyDriver();
        QTest::qWait(20);
        QVERIFY(f.booking.createOrder->asks.isEmpty());
        QCOMPARE(f.rig.names().last(), DriverInfoBottomSheet::routeName);
    }

    void closeIconReleasesTheFieldAndCloses()
    {
        Fixture f;
        QSignalSpy released(f.screen, &InputCodeScreen::codeFocusReleased);
        f.screen->closeScreen();
        QCOMPARE(released.size(), 1);
        QCOMPARE(f.rig.names(), QStringList({"/"}));
    }

    void summaryShowsTheOrder()
    {
        Fixture f;
        QCOMPARE(f.screen->serviceName(), QStringLiteral("BIKE"));
        QCOMPARE(f.screen->routeStops()->rowCount(), 2);
        QVERIFY(f.screen->totalPrice().contains(QStringLiteral("25")));
    }
};

QTEST_MAIN(InputCodeScreenTest)
#include "test_input_code_screen.moc"
