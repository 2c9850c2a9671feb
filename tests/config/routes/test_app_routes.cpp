// The route table: which screen each name and argument opens, and which names open nothing.

#include "config/routes/add_location_arguments.h"
#include "config/routes/app_routes.h"
#include "config/routes/input_code_arguments.h"
#include "core/async/detached.h"
#include "core/platform/fixed_contacts_service.h"
#include "domain/entities/booking_params.h"
#include "domain/entities/for_other_booking_info.h"
#include "injector/injector.h"
#include "presentation/app_shell.h"
#include "presentation/blocs/add_location/add_location_cubit.h"
#include "presentation/blocs/add_save_place/add_save_place_cubit.h"
#include "presentation/blocs/booking/booking_cubit.h"
#include "presentation/blocs/home/home_cubit.h"
#include "presentation/blocs/list_save_place/list_save_place_cubit.h"
#include "presentation/blocs/pick_address/pick_address_cubit.h"
#include "presentation/blocs/place_use_case_fakes.h"
#include "presentation/blocs/promo_code/promo_code_cubit.h"
#include "presentation/view/screen_add_save_place/add_save_place_screen.h"
#include "presentation/view/screen_input_code/input_code_screen.h"
#include "presentation/view/screen_promo_code/promo_code_list_screen.h"
#include "presentation/view/screen_promo_code_detail/promo_code_detail_args.h"

#include <QTest>

using namespace corvela;

namespace {

// Takes the name from the screen's own meta object, so it reports the concrete class although
// Route hands out a base pointer. Moc records the name with its namespace, and the prefix is cut
// so the table can list plain names: "corvela::HomeScreen" becomes "HomeScreen". The class needs
// Q_OBJECT for this; for TwoHolderScreen, which has none, the name of its base would come back.
QString screenOf(const Route &route)
{
    return QString::fromLatin1(route.screen()->metaObject()->className()).remove(QStringLiteral("corvela::"));
}

// Two holder types with different states, because the injector is asked for holders by type: a
// mix-up between CounterCubit and TextCubit would not compile or would show in the screen's
// fields.
class CounterCubit : public Cubit<int>
{
public:
    using Cubit::Cubit;
};

class TextCubit : public Cubit<QString>
{
public:
    using Cubit::Cubit;
};

// A screen of two state holders and a typed argument, counting its starts.
class TwoHolderScreen : public QObject
{
public:
    // The parameter order is what screenRoute relies on: the context first, then the holders in
    // the order of the template arguments, then the typed argument. Swapping the two holders here
    // means swapping them in the screenRoute calls below as well.
    TwoHolderScreen(ScreenContext context, std::shared_ptr<CounterCubit> counter, std::shared_ptr<TextCubit> text,
                    QString argument)
        : context(std::move(context))
        , counter(std::move(counter))
        , text(std::move(text))
        , argument(std::move(argument))
    {}
    static QUrl view() { return QUrl(QStringLiteral("qrc:/two-holders.qml")); }
    // Counts instead of setting a flag, so a screen started twice would show up as 2.
    void start() { ++starts; }

    ScreenContext context;
    std::shared_ptr<CounterCubit> counter;
    std::shared_ptr<TextCubit> text;
    QString argument;
    int starts = 0;
};

} // namespace

// Checks the table at two levels: screenRoute with a screen made for the test, and
// onGenerateRoutes with the real names. The injector must be filled before a route is built, since
// the screens take their state holders from it. One shell serves all the test functions, so what a
// test leaves on its navigator is still there for the next; the table tests avoid this by building
// routes without pushing them.
class AppRoutesTest : public QObject
{
    Q_OBJECT
    AppShell shell{Language::en};

private Q_SLOTS:
    // QTest runs this once, before the first test function and its rows. A route whose screen
    // needs a new kind of state holder needs a registration here too, or its row cannot build the
    // screen.
    void initTestCase()
    {
        // The factory makes a new object at each call, which is what lets two routes of the same
        // screen hold different counters.
        injector().registerFactory<CounterCubit>([] { return std::make_shared<CounterCubit>(); });
        injector().registerFactory<TextCubit>([] { return std::make_shared<TextCubit>(); });
        // The state holders of the screens the table builds; none is started here.
        injector().registerFactory<HomeCubit>(&test::quietHomeCubit);
        // Null stands in for the collaborator here and in the factories below. That is enough to
        // build a screen and read its fields, but a test that pushes such a route would start the
        // screen and put the nulls to use.
        injector().registerFactory<ListSavePlaceCubit>([] { return std::make_shared<ListSavePlaceCubit>(nullptr); });
        injector().registerFactory<AddLocationCubit>([] {
            return std::make_shared<AddLocationCubit>(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        });
        injector().registerFactory<AddSavePlaceCubit>([] { return std::make_shared<AddSavePlaceCubit>(nullptr); });
        injector().registerFactory<PromoCodeCubit>(
            [] { return std::make_shared<PromoCodeCubit>(nullptr, nullptr, nullptr); });
        injector().registerFactory<PickAddressCubit>(
            [] { return std::make_shared<PickAddressCubit>(nullptr, nullptr); });
        // The phone's contacts, which the for-other-booking screen reads.
        injector().registerSingleton<ContactsService>(std::make_shared<FixedContactsService>());
        // Unlike the other holders, this one gets a real event bus, made anew for each cubit so
        // that no two bookings hear each other's events. The remaining dependencies keep their
        // default values.
        injector().registerFactory<BookingCubit>([] {
            BookingCubit::Dependencies dependencies;
            dependencies.eventBus = std::make_shared<EventBus>();
            return std::make_shared<BookingCubit>(dependencies);
        });
    }

    // Drops the registrations, and with them the contacts singleton, while the application object
    // still exists.
    void cleanupTestCase() { injector().reset(); }

    // Builds the same screen twice, then takes one of the two through its whole life: built,
    // pushed, started, popped. The other stays off the stack and serves as the comparison.
    void screenRouteGivesTheScreenItsContextFreshHoldersAndArgument()
    {
        auto route = AppRoutes::screenRoute<TwoHolderScreen, CounterCubit, TextCubit>(
            shell.context(), QStringLiteral("/two"), QVariant(), QStringLiteral("typed"));
        // Never pushed: it shows that holders belong to one route, first by having a different
        // counter, then by keeping it open when the first route goes.
        auto other = AppRoutes::screenRoute<TwoHolderScreen, CounterCubit, TextCubit>(
            shell.context(), QStringLiteral("/two"), QVariant(), QString());
        // A static_cast, because qobject_cast needs Q_OBJECT and TwoHolderScreen does not have it.
        // It holds because the template argument above fixes the screen's type.
        auto *screen = static_cast<TwoHolderScreen *>(route->screen());
        const auto *otherScreen = static_cast<TwoHolderScreen *>(other->screen());
        QVERIFY(screen->counter && screen->text);
        QVERIFY(screen->counter != otherScreen->counter);
        QCOMPARE(screen->argument, QStringLiteral("typed"));
        // Compared by address: the context handed to the screen must lead back to the very route
        // it was built for, not to one of the same name.
        QCOMPARE(screen->context.route(), route.get());
        QCOMPARE(route->view(), TwoHolderScreen::view());

        // Started once its route is on the stack; its holders closed when the route goes.
        QCOMPARE(screen->starts, 0);
        // The unique_ptr is moved into the navigator two lines below, so the bare pointer is the
        // test's way to reach the route for the pop.
        Route *raw = route.get();
        // The first route on a stack cannot be popped, so "/" goes under the one being tested.
        shell.navigator().open(QStringLiteral("/"));
        // The push ends only when its route goes. Waiting for it here would block before the pop
        // is reached, so it is left to run on its own.
        startDetached(shell.navigator().pushRoute(std::move(route)));
        QCOMPARE(screen->starts, 1);
        // A shared copy, so the counter can still be asked whether it was closed after its route
        // has left the stack.
        const auto counter = screen->counter;
        raw->pop();
        QVERIFY(counter->isClosed() && screen->text->isClosed());
        QVERIFY(!otherScreen->counter->isClosed());
    }

    // Each row is a name, an argument and the class expected to open. An invalid QVariant stands
    // for a caller that passes no argument.
    void table_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QVariant>("argument");
        QTest::addColumn<QString>("screen"); // empty: no route

        const QVariant stops = QVariant::fromValue(
            QList<RouteStop>{RouteStop(QStringLiteral("1 Le Loi"), 10.77, 106.7, QStringLiteral("Le Loi"))});
        // Default values are enough, as these rows look at the screen's class; what happens to the
        // contents of the parameters is checked in the tests further down.
        const QVariant params = QVariant::fromValue(BookingParams{});
        QTest::newRow("home") << "/" << QVariant() << "HomeScreen";
        QTest::newRow("route editing") << "/add-location" << QVariant::fromValue(AddLocationArguments{})
                                       << "AddLocationScreen";
        // This name opens two different screens, and the argument decides: with no list the user
        // edits the route, with a list the destination is confirmed.
        QTest::newRow("quick booking, no list") << "/quick-booking" << QVariant() << "AddLocationScreen";
        QTest::newRow("quick booking, list") << "/quick-booking" << stops << "ConfirmDestinationScreen";
        // The choice depends on whether a list was given, not on its length: a list of no stops
        // still goes to the confirmation.
        QTest::newRow("quick booking, empty list")
            << "/quick-booking" << QVariant::fromValue(QList<RouteStop>{}) << "ConfirmDestinationScreen";
        QTest::newRow("booking") << "/booking" << params << "BookingScreen";
        QTest::newRow("promo list") << "/promo-code-list" << QVariant() << "PromoCodeListScreen";
        QTest::newRow("promo list, an order")
            << "/promo-code-list" << QVariant::fromValue(OrderInfo()) << "PromoCodeListScreen";
        QTest::newRow("promo detail") << "/promo-code-detail"
                                      << QVariant::fromValue(PromoCodeDetailArgs{QStringLiteral("SAVE10"), {}, {}})
                                      << "PromoCodeDetailScreen";
        // The detail screen cannot do without its arguments, so the name alone opens nothing,
        // whereas the promo list above opens with or without an order.
        QTest::newRow("promo detail without its arguments") << "/promo-code-detail" << QVariant() << "";
        QTest::newRow("add saved place") << "/add-save-place" << QVariant(QStringLiteral("Home"))
                                         << "AddSavePlaceScreen";
        QTest::newRow("add saved place, no name") << "/add-save-place" << QVariant() << "AddSavePlaceScreen";
        QTest::newRow("saved places") << "/save-place-list" << QVariant() << "ListSavePlaceScreen";
        QTest::newRow("single address") << "/add-single-location" << QVariant() << "AddSingleLocationScreen";
        QTest::newRow("pick on map") << "/pick-address" << QVariant() << "PickAddressScreen";
        QTest::newRow("confirm destination") << "/confirm-destination" << params << "ConfirmDestinationScreen";
        QTest::newRow("driver code") << "/input-code" << QVariant() << "InputCodeScreen";
        QTest::newRow("other passenger, none yet") << "/for-other-booking" << QVariant() << "ScreenForOtherBooking";
        QTest::newRow("other passenger") << "/for-other-booking"
                                         << QVariant::fromValue(
                                                ForOtherBookingInfo(QStringLiteral("An"), QStringLiteral("0901")))
                                         << "ScreenForOtherBooking";
        // In a link the query is part of the name and stands in for the argument. The order_id
        // makes it a booking: it is found behind other parameters too, and without it the link
        // opens nothing.
        QTest::newRow("booking link") << "/booking?order_id=123" << QVariant() << "BookingScreen";
        QTest::newRow("booking link among others") << "/booking?x=1&order_id=9" << QVariant() << "BookingScreen";
        QTest::newRow("booking link without order id") << "/booking?x=1" << QVariant() << "";
        QTest::newRow("unknown") << "/settings" << QVariant() << "";
        // The argument is one that "/booking" accepts, so the capital letter alone is what makes
        // this name unknown.
        QTest::newRow("names are exact") << "/Booking" << params << "";
        QTest::newRow("trailing slash") << "/add-location/" << QVariant() << "";
    }

    // Runs once for each row of table_data, on a route that is built and inspected but not pushed.
    void table()
    {
        QFETCH(QString, name);
        QFETCH(QVariant, argument);
        QFETCH(QString, screen);
        const auto route = AppRoutes::onGenerateRoutes(shell.context(), name, argument);
        // Rows without a screen end here, since the checks below read from the route and need one.
        if (screen.isEmpty()) {
            QVERIFY(!route);
            return;
        }
        QVERIFY(route);
        // The route keeps the full name it was asked for, query included: "/booking?order_id=123"
        // is not shortened to "/booking".
        QCOMPARE(route->name(), name);
        QCOMPARE(screenOf(*route), screen);
        QVERIFY(!route->isDialog());
    }

    // The caller passes a bare list, but the confirmation screen works on BookingParams, so the
    // table must replace the argument. Two stops are used so that a lost or reordered one would be
    // noticed.
    void quickBookingWrapsTheListIntoBookingParams()
    {
        const QList<RouteStop> stops{RouteStop(QStringLiteral("1 Le Loi"), 10.77, 106.7, QStringLiteral("Le Loi")),
                                     RouteStop(QStringLiteral("2 Hai Ba Trung"), 10.78, 106.69, QStringLiteral("HBT"))};
        const auto route =
            AppRoutes::onGenerateRoutes(shell.context(), QStringLiteral("/quick-booking"), QVariant::fromValue(stops));
        const auto params = route->argument().value<BookingParams>();
        QCOMPARE(params.routeStops, std::optional(stops));
        QVERIFY(!params.orderId);

        // An empty list must arrive as a list that is present and empty. Comparing with a filled
        // optional tells it apart from no list at all.
        const auto empty = AppRoutes::onGenerateRoutes(shell.context(), QStringLiteral("/quick-booking"),
                                                       QVariant::fromValue(QList<RouteStop>{}));
        QCOMPARE(empty->argument().value<BookingParams>().routeStops, std::optional(QList<RouteStop>{}));
    }

    // With no argument the proposed name is empty and the screen still opens; QString() compares
    // equal to any empty text.
    void addSavePlaceTakesATextAsTheProposedName()
    {
        const auto named =
            AppRoutes::onGenerateRoutes(shell.context(), QStringLiteral("/add-save-place"), QStringLiteral("Work"));
        QCOMPARE(static_cast<AddSavePlaceScreen *>(named->screen())->initialName(), QStringLiteral("Work"));
        const auto unnamed =
            AppRoutes::onGenerateRoutes(shell.context(), QStringLiteral("/add-save-place"), QVariant());
        QCOMPARE(static_cast<AddSavePlaceScreen *>(unnamed->screen())->initialName(), QString());
    }

    // The order travels inside the QVariant as a value. Its promo code, "OLD", is the mark that
    // shows the screen received this order and not a default one.
    void promoListWorksOnTheOrderItIsGiven()
    {
        const OrderInfo order(QStringLiteral("OLD"), QList<RouteStop>{});
        const auto route = AppRoutes::onGenerateRoutes(shell.context(), QStringLiteral("/promo-code-list"),
                                                       QVariant::fromValue(order));
        QCOMPARE(static_cast<PromoCodeListScreen *>(route->screen())->orderInfo().promoCode,
                 std::optional(QStringLiteral("OLD")));
    }

    // Here the argument carries a shared pointer, and the comparison is of addresses, not
    // contents. The code screen must hold the same order object as its caller, so that a change
    // made on one side is seen on the other.
    void driverCodeWorksOnTheBookingScreensOwnOrder()
    {
        const auto order = std::make_shared<OrderInfo>(std::nullopt, QList<RouteStop>{});
        const auto route = AppRoutes::onGenerateRoutes(shell.context(), QStringLiteral("/input-code"),
                                                       QVariant::fromValue(InputCodeArguments{order}));
        QCOMPARE(static_cast<InputCodeScreen *>(route->screen())->orderInfo(), order);
    }

    // The id is decoded on its way out of the link: "64f0%2Fab" arrives as "64f0/ab". No argument
    // is passed, so the BookingParams read back here were made from the name alone, with the stops
    // left unset.
    void bookingLinkCarriesTheOrderId()
    {
        const auto route =
            AppRoutes::onGenerateRoutes(shell.context(), QStringLiteral("/booking?order_id=64f0%2Fab"), QVariant());
        const auto params = route->argument().value<BookingParams>();
        QCOMPARE(params.orderId, std::optional(QStringLiteral("64f0/ab")));
        QVERIFY(!params.routeStops);
    }

    // Without a query the given parameters must pass through unchanged. The id "77" makes them
    // differ from a default BookingParams, so replacing them with a new one would fail the
    // comparison.
    void exactBookingNameKeepsItsParams()
    {
        BookingParams given;
        given.orderId = QStringLiteral("77");
        const auto route =
            AppRoutes::onGenerateRoutes(shell.context(), QStringLiteral("/booking"), QVariant::fromValue(given));
        QCOMPARE(route->argument().value<BookingParams>(), given);
    }
};

// Supplies main() with an application object. The moc output is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(AppRoutesTest)
#include "test_app_routes.moc"
