// The booking screen's view offscreen over its real controller: what the panel and the top
// controls show in the main states, in both languages, and the Book button reached by its name.
// CORVELA_SCREEN_PNG=<prefix> saves a picture of every state.

#include "config/routes/route_names.h"
#include "presentation/blocs/booking/booking_rig.h"
#include "presentation/view/screen_booking/booking_screen.h"
#include "presentation/widget/map/map_view.h"
#include "support/screen_rig.h"
#include "support/view_rig.h"

#include <QQuickItem>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

// References the statically linked plugin, so the linker keeps it and the QML module's types are
// registered before a view is loaded.
Q_IMPORT_QML_PLUGIN(Corvela_RidePlugin)

using namespace corvela;
using namespace corvela::test;
using namespace std::chrono_literals;

namespace {

// The states statesShow() walks through. Each value picks fake answers, a number of stops or a
// later cubit call there, so a new value needs a row in statesShow_data() and, unless it is priced
// like the default, its own branch.
enum class Shape { loading, priced, rejectedPromo, passenger, threeStops, tooltip, feeError };

// One booking screen with its fakes, shell and offscreen view. A test first replaces the fake
// answers it cares about, then calls open(), then settle(); answers changed after open() may come
// too late for the start.
struct Shown
{
    // The view rig is built from the shell of the screen rig, so `rig` must stay declared before
    // `views`, whatever the order in this list.
    explicit Shown(Language language)
        : rig(language)
        , views(rig.shell())
    {
        // The reply for the booking call is prepared here, so a test that taps Book only has to
        // count the calls.
        rig.host().answer(QStringLiteral("onCreateOrderSuccess"), QVariant());
        PaymentMethod cash = method(QStringLiteral("CASH"), QStringLiteral("cash-1"), true);
        cash.nameEnUs = QStringLiteral("Cash");
        cash.nameViVn = QStringLiteral("Tiền mặt");
        // Whatever BookingRig had prepared is dropped first, which leaves cash as the one payment
        // method answered. It has a name in each language because the rows run in both.
        fakes.getPayments->clearAnswers();
        fakes.getPayments->succeed({cash});
    }

    BookingScreen *open(int stops)
    {
        BookingParams params;
        params.routeStops = *route(stops);
        // The factory sets `cubit` before the screen is built, because the screen needs it.
        // settle() and the tests dereference both, so nothing here works before open().
        screen = rig.open<BookingScreen>(
            RouteNames::booking,
            [&](const ScreenContext &context, Route &route) {
                // The route holds the cubit as well as this struct, so a test can still read its
                // state through its own share.
                cubit = route.addStateHolder(std::make_shared<BookingCubit>(fakes.dependencies()));
                return std::make_unique<BookingScreen>(context, cubit, params);
            },
            QVariant::fromValue(params));
        // Index 1 is the booking route; index 0 is the first screen beneath it.
        views.load(rig.navigator().routeAt(1));
        return screen;
    }

    // Waits for the start to finish and the map to settle (its view comes after a second).
    bool settle()
    {
        // The arrival time is the sign that the start is over. After 3 s without it the result is
        // false, and the caller's QVERIFY stops the test before it reads missing data. A state
        // whose services answer later than that cannot use settle().
        if (!QTest::qWaitFor([this] { return cubit->orderInfo() && cubit->orderInfo()->eta; }, 3000))
            return false;
        QTest::qWait(2500);
        views.settle(100);
        return true;
    }

    // Members are destroyed from the bottom up, so the view goes before the shell it shows, and
    // the fakes go last, after the cubit that was built on them.
    BookingRig fakes;
    ScreenRig rig;
    ViewRig views;
    std::shared_ptr<BookingCubit> cubit;
    // Not owned: the route received the screen as a unique_ptr, so this pointer is good only while
    // that route is open.
    BookingScreen *screen = nullptr;
};

// The subtotal (40000) differs from the 32000 given to fee(), so a test looking for ₫40,000 really
// checks the subtotal. A promo error, when given, travels inside a fee that still has prices.
EstimatedFee pricedFee(std::optional<QString> promoError = std::nullopt)
{
    EstimatedFee f = fee(32000, std::move(promoError));
    f.subtotalPrice = 40000;
    f.distance = 4200;
    f.polylines = QStringLiteral("szw`As_gjSrInPbLjRzJ~\\vLz^vLbe@fJzm@bGnd@zEb`@");
    return f;
}

// The id "bike" must equal the id in the EstimatedFeeData answers, which is how a test's fee is
// meant for this service. With `requests` it also offers two special requests, one with a price
// and one without.
ServiceProvider bike(bool requests)
{
    ServiceProvider s = service(QStringLiteral("bike"));
    s.name = QStringLiteral("Corvela Bike");
    s.vehicleInfo = VehicleInfo{2};
    s.currency = QStringLiteral("VND");
    if (requests) {
        SpecialRequest pet;
        pet.id = QStringLiteral("pet");
        pet.name = QStringLiteral("Pet");
        pet.type = QStringLiteral("BOOLEAN");
        pet.serviceId = s.id;
        pet.price = 10000;
        // Copied from the pet request, so the type and service id stay the same; only the id and
        // name change, and the price is removed.
        SpecialRequest quiet = pet;
        quiet.id = QStringLiteral("quiet");
        quiet.name = QStringLiteral("Quiet ride");
        quiet.price.reset();
        s.requests = QList<SpecialRequest>{pet, quiet};
    }
    return s;
}

// Walks the visual tree (childItems, not QObject children) depth first and goes on below a match,
// so nested maps would be counted too. The item must not be null.
QList<MapView *> mapViewsUnder(QQuickItem *item)
{
    QList<MapView *> out;
    if (auto *view = qobject_cast<MapView *>(item))
        out.append(view);
    for (QQuickItem *child : item->childItems())
        out += mapViewsUnder(child);
    return out;
}

// The first match in depth-first order wins, the item itself included; nullptr when no item has
// the name.
QQuickItem *itemNamed(QQuickItem *item, const QString &objectName)
{
    if (item->objectName() == objectName)
        return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = itemNamed(child, objectName))
            return found;
    return nullptr;
}

} // namespace

class BookingViewTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Only the services are replaced here, so the ₫25,000 comes from the estimate BookingRig
    // prepares by default.
    void bookNowCreatesTheOrderAndCloses()
    {
        Shown s(Language::en);
        s.fakes.getServices->clearAnswers();
        s.fakes.getServices->succeed({bike(false)});
        s.open(2);
        QVERIFY(s.settle());
        const QStringList texts = s.views.texts();
        for (const QString &shown :
             {QStringLiteral("Choose a ride"), QStringLiteral("Corvela Bike"), QStringLiteral("₫25,000"),
              QStringLiteral("2 seats"), QStringLiteral("A"), QStringLiteral("B")})
            QVERIFY2(texts.contains(shown), qPrintable(shown + QStringLiteral(" in ") + texts.join(u'|')));

        // The map came a second later, with the stops' markers.
        const QList<MapView *> maps = mapViewsUnder(s.views.window()->contentItem());
        QCOMPARE(maps.size(), 1);
        // Two stops were opened, hence two markers.
        QCOMPARE(maps.first()->markers().size(), 2);

        QVERIFY(s.views.tap(s.views.find(QStringLiteral("Book now"))));
        // Booking finishes asynchronously, so the close is waited for. The calls are counted after
        // it, so a second report sent before closing would fail the test.
        QTRY_COMPARE(s.rig.host().closeRequests, 1);
        QCOMPARE(s.rig.host().callsOf(QStringLiteral("onCreateOrderSuccess")).size(), 1);
    }

    // A long fee leaves less room in the service row: the arrival text still follows the seats
    // on their line, after the dot.
    void arrivalStaysBesideTheSeatsWithALongFee_data()
    {
        QTest::addColumn<Language>("language");
        QTest::newRow("en") << Language::en;
        QTest::newRow("vi") << Language::vi;
    }
    void arrivalStaysBesideTheSeatsWithALongFee()
    {
        QFETCH(Language, language);
        Shown s(language);
        s.fakes.getServices->clearAnswers();
        s.fakes.getServices->succeed({bike(false)});
        EstimatedFee expensive = pricedFee();
        // Eight digits each for total and subtotal, shown as ₫12,345,000 for the total, take far
        // more width than the usual five.
        expensive.totalPrice = 12345000;
        expensive.subtotalPrice = 15000000;
        s.fakes.estimate->clearAnswers();
        s.fakes.estimate->succeed({EstimatedFeeData{QStringLiteral("bike"), expensive, std::nullopt}});
        s.open(2);
        QVERIFY(s.settle());
        QVERIFY(s.views.findText(QStringLiteral("₫12,345,000")));
        QQuickItem *seats = s.views.findText(s.screen->panel()->seatsText());
        QQuickItem *eta = s.views.findText(s.screen->panel()->etaText());
        QVERIFY(seats && eta);
        // The two texts may have different parents, so their rectangles are compared in scene
        // coordinates.
        const QRectF seatsAt = seats->mapRectToScene(seats->boundingRect());
        const QRectF etaAt = eta->mapRectToScene(eta->boundingRect());
        // Equal tops show that the arrival text did not wrap to a line of its own; the checks
        // below add that it starts right of the seats and is not elided.
        QCOMPARE(etaAt.top(), seatsAt.top());
        QVERIFY(etaAt.left() > seatsAt.right());
        QVERIFY(!eta->property("truncated").toBool());
        QQuickItem *dot = itemNamed(s.views.window()->contentItem(), QStringLiteral("arrivalDot"));
        QVERIFY(dot && dot->isVisible());
        QVERIFY(s.views.saveIfAsked(QStringLiteral("long-fee-") + QString::fromLatin1(QTest::currentDataTag())));
    }

    // Seven states in two languages make 14 rows, tagged like "priced-en". The tag also names the
    // picture. The loading rows have no text to find, since that state returns before the text
    // check.
    void statesShow_data()
    {
        QTest::addColumn<Language>("language");
        QTest::addColumn<Shape>("shape");
        QTest::addColumn<QString>("shown"); // a text or accessible name the state must show
        const QList<std::tuple<Shape, QString, QString, QString>> shapes{
            {Shape::loading, QStringLiteral("loading"), QString(), QString()},
            {Shape::priced, QStringLiteral("priced"), QStringLiteral("₫40,000"), QStringLiteral("₫40,000")},
            {Shape::rejectedPromo, QStringLiteral("rejected-promo"), QStringLiteral("LATE50"),
             QStringLiteral("LATE50")},
            {Shape::passenger, QStringLiteral("passenger"), QStringLiteral("For Nguyen Thi M..."),
             QStringLiteral("Đặt cho Nguyen Thi M...")},
            {Shape::threeStops, QStringLiteral("three-stops"), QStringLiteral("Swap the stops"),
             QStringLiteral("Đổi thứ tự điểm dừng")},
            {Shape::tooltip, QStringLiteral("tooltip"), QStringLiteral("See all"), QStringLiteral("Xem tất cả")},
            {Shape::feeError, QStringLiteral("fee-error"), QStringLiteral("Fare unavailable"),
             QStringLiteral("Chưa có giá cước")},
        };
        for (const auto &[shape, name, en, vi] : shapes) {
            QTest::addRow("%s-en", qPrintable(name)) << Language::en << shape << en;
            QTest::addRow("%s-vi", qPrintable(name)) << Language::vi << shape << vi;
        }
    }

    void statesShow()
    {
        QFETCH(Language, language);
        QFETCH(Shape, shape);
        QFETCH(QString, shown);
        Shown s(language);
        s.fakes.getServices->clearAnswers();
        // Only the tooltip state gets a service with special requests.
        s.fakes.getServices->succeed({bike(shape == Shape::tooltip)});
        s.fakes.estimate->clearAnswers();
        if (shape == Shape::feeError)
            s.fakes.estimate->succeed(
                {EstimatedFeeData{QStringLiteral("bike"), std::nullopt,
                                  HttpError{QStringLiteral("Busy"), QStringLiteral("No drivers")}}});
        else if (shape == Shape::rejectedPromo)
            s.fakes.estimate->succeed(
                {EstimatedFeeData{QStringLiteral("bike"), pricedFee(QStringLiteral("expired")), std::nullopt}});
        else
            s.fakes.estimate->succeed({EstimatedFeeData{QStringLiteral("bike"), pricedFee(), std::nullopt}});
        // Set before open(), because the cubit is created there from these dependencies.
        if (shape == Shape::rejectedPromo)
            s.fakes.config->promoCode = QStringLiteral("late50");
        // Replaces the services answer given above with one that takes 10 s, far longer than this
        // state is looked at, so the screen is still loading when checked.
        if (shape == Shape::loading)
            s.fakes.getServices->clearAnswers(), s.fakes.getServices->succeed({bike(false)}, 10s);

        s.open(shape == Shape::threeStops ? 3 : 2);
        if (shape == Shape::loading) {
            s.views.settle(100);
            // The order matters: orderInfo() is dereferenced only once the screen says it has a
            // booking.
            QVERIFY(!s.screen->hasBooking() || !s.cubit->orderInfo()->service);
            QVERIFY(s.views.saveIfAsked(QStringLiteral("loading-") + QString::fromLatin1(QTest::currentDataTag())));
            return;
        }
        QVERIFY(s.settle());
        if (shape == Shape::passenger) {
            // The passenger is set after the start has settled, as a change to a running screen.
            // The 20 letters of the name are expected as the first 12 and three dots: "Nguyen Thi
            // M...".
            s.cubit->updateForOtherBookingInfo(
                ForOtherBookingInfo(QStringLiteral("Nguyen Thi Minh Khai"), QStringLiteral("0909123456")));
            s.views.settle(100);
            QVERIFY(!s.views.find(QStringLiteral("Zentap")));
        }
        const QStringList texts = s.views.texts();
        // Some expected strings are accessible names and not visible texts, so either one is
        // enough. On failure the message lists the wanted string and then all texts found.
        QVERIFY2(texts.contains(shown) || s.views.find(shown), qPrintable(shown + u'|' + texts.join(u'|')));
        QVERIFY(s.views.saveIfAsked(QString::fromLatin1(QTest::currentDataTag())));
    }
};

QTEST_MAIN(BookingViewTest)
#include "test_booking_view.moc"
