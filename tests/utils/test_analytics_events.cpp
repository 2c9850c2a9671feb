// The catalogue of analytics events: names, data keys in order, nulls kept, list texts.

#include "support/fake_host.h"
#include "support/json_text.h"
#include "support/log_capture.h"
#include "utils/analytics/analytics_events.h"

#include <QtTest>

using namespace corvela;
using corvela::test::j;
namespace A = corvela::AnalyticsEvents;

namespace {

// The last argument is the same "short" for every stop and occurs in no expected data, so an event
// that picked it up by mistake would fail its row.
RouteStop stop(const char *address, double lat, double lng)
{
    return RouteStop(QString::fromUtf8(address), lat, lng, QStringLiteral("short"));
}

// Tells an event without data from one whose data is null or empty. The bare word cannot be
// mistaken for real data, since a dumped JSON string would carry quotes.
QByteArray dataOf(const AnalyticsEvent &e)
{
    return e.data ? QByteArray::fromStdString(e.data->dump()) : QByteArray("absent");
}

// Fills in the optional parts that the booking events report: promo code SAVE10, payment code
// CASH, distance 3.2 and total 41000. The stops vary by row, because their number decides which
// keys appear.
OrderInfo order(QList<RouteStop> stops)
{
    OrderInfo o(QStringLiteral("SAVE10"), std::move(stops));
    PaymentMethod cash;
    cash.code = QStringLiteral("CASH");
    o.paymentMethod = cash;
    EstimatedFee fee;
    fee.distance = 3.2;
    fee.totalPrice = 41000.0;
    o.estimatedFee = fee;
    return o;
}

} // namespace

// Test columns are stored through Qt's meta-type system, which is how QFETCH gets the event back.
Q_DECLARE_METATYPE(AnalyticsEvent)

class TestAnalyticsEvents : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Rows that share a number call the same event function with different input. The data column
    // is compared as text, so a changed key order, a dropped null or another number format fails
    // the row.
    void events_data()
    {
        QTest::addColumn<AnalyticsEvent>("event");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QByteArray>("data");

        const QString home = QStringLiteral("Screen_Tindro_Home");
        const QString location = QStringLiteral("Screen_Tindro_Location");
        const QString placeOrder = QStringLiteral("Screen_Tindro_PlaceOrder");
        // The name set on this stop is what row 3 expects as category_address; row 4 uses a stop
        // with no name set and expects null there.
        RouteStop recent = stop("12 Nguyen Hue, Q1", 10.774, 106.703);
        recent.name = QStringLiteral("Office");

        QTest::newRow("1 home") << A::homeScreen() << home << home << QByteArray("absent");
        // Manual input has no place yet, so the address and coordinate keys are left out
        // altogether, while category_address stays as null.
        QTest::newRow("2 destination box")
            << A::homeSelectDropoffManual() << home << QStringLiteral("Tindro_Home_select_dropoff")
            << j("{'type':'manual_input','category_address':null}");
        QTest::newRow("3 recent place")
            << A::homeSelectDropoffRecent(recent) << home << QStringLiteral("Tindro_Home_select_dropoff")
            << j("{'type':'recommend','droppoff_address':'12 Nguyen Hue, Q1','droppoff_lat':10.774,"
                 "'droppoff_lng':106.703,'category_address':'Office'}");
        QTest::newRow("4 saved place") << A::homeSelectDropoffSavedPlace(stop("Home addr", 10.8, 106.6)) << home
                                       << QStringLiteral("Tindro_Home_select_dropoff")
                                       << j("{'type':'saved_place','droppoff_address':'Home addr','droppoff_lat':10.8,"
                                            "'droppoff_lng':106.6,'category_address':null}");
        // The two missing values, detail and phone number, keep their keys with null instead of
        // disappearing.
        QTest::newRow("5 new saved place")
            << A::homeNewSavedPlace(QStringLiteral("Gym"), QStringLiteral("Gym St"), std::nullopt, QStringLiteral("An"),
                                    std::nullopt)
            << home << QStringLiteral("Tindro_Home_new_saved_places")
            << j("{'name':'Gym','address':'Gym St','address_detail':null,'contact_name':'An','phone_number':null}");
        QTest::newRow("6 saved places back") << A::homeSavedPlacesBack() << home
                                             << QStringLiteral("Tindro_Home_saved_places_back") << QByteArray("absent");
        // The first slot is the pickup and the second the drop-off; an empty slot turns its
        // address, latitude and longitude into null together.
        QTest::newRow("7 location, drop-off empty")
            << A::locationScreen({stop("P", 10.5, 106.5), std::nullopt}) << location << location
            << j("{'pickup_address':'P','pickup_lat':10.5,'pickup_lng':106.5,'droppoff_address':null,'droppoff_lat':"
                 "null,'droppoff_lng':null}");
        // With no slots at all the event must not index into the list, and still gives the same
        // six keys.
        QTest::newRow("7 location, no slots") << A::locationScreen({}) << location << location
                                              << j("{'pickup_address':null,'pickup_lat':null,'pickup_lng':null,'"
                                                   "droppoff_address':null,'droppoff_lat':null,'droppoff_lng':null}");
        QTest::newRow("8 change pickup") << A::locationChangePickup(stop("P", 1.25, 2.5)) << location
                                         << QStringLiteral("Tindro_Location_change_pickup")
                                         << j("{'pickup_address':'P','pickup_lat':1.25,'pickup_lng':2.5}");
        QTest::newRow("9 location back") << A::locationBack() << location << QStringLiteral("Tindro_Location_back_btn")
                                         << QByteArray("absent");
        QTest::newRow("10 confirm pickup")
            << A::locationConfirmPickup(QStringLiteral("gate 2"), stop("P", 1.25, 2.5)) << location
            << QStringLiteral("Tindro_Location_confirm_pickup")
            << j("{'note_location':'gate 2','pickup_address':'P','pickup_lat':1.25,'pickup_lng':2.5}");
        // A missing pickup does not suppress the event: all four keys are still there, each null.
        QTest::newRow("10 confirm without pickup")
            << A::locationConfirmPickup(std::nullopt, std::nullopt) << location
            << QStringLiteral("Tindro_Location_confirm_pickup")
            << j("{'note_location':null,'pickup_address':null,'pickup_lat':null,'pickup_lng':null}");
        QTest::newRow("11 place order") << A::placeOrderScreen() << placeOrder << placeOrder << QByteArray("absent");
        QTest::newRow("12 payment") << A::placeOrderPayment() << placeOrder
                                    << QStringLiteral("Tindro_PlaceOrder_payment") << QByteArray("absent");
        QTest::newRow("13 promo") << A::placeOrderPromo() << placeOrder << QStringLiteral("Tindro_PlaceOrder_promo")
                                  << QByteArray("absent");
        QTest::newRow("14 book for") << A::placeOrderBookFor() << placeOrder
                                     << QStringLiteral("Tindro_PlaceOrder_bookfor") << QByteArray("absent");
        // The flag selects action_status: true gives "confirm" here, false gives "back" in the
        // next row.
        QTest::newRow("15 book for removed")
            << A::placeOrderBookForCancel(QStringLiteral("Binh"), QStringLiteral("0901"), true) << placeOrder
            << QStringLiteral("Tindro_PlaceOrder_bookfor_cancel")
            << j("{'bookfor_name':'Binh','bookfor_phone':'0901','action_status':'confirm'}");
        QTest::newRow("15 book for kept") << A::placeOrderBookForCancel(std::nullopt, std::nullopt, false) << placeOrder
                                          << QStringLiteral("Tindro_PlaceOrder_bookfor_cancel")
                                          << j("{'bookfor_name':null,'bookfor_phone':null,'action_status':'back'}");
        QTest::newRow("16 back") << A::placeOrderBack() << placeOrder << QStringLiteral("Tindro_PlaceOrder_back_btn")
                                 << QByteArray("absent");
        // The lists travel as single strings, not JSON arrays, and their texts are neither quoted
        // nor escaped: "P" and "A, x" become "[P,A, x]", so the comma inside an address looks like
        // a separator. Whole coordinates keep their decimal, 10.0 and not 10.
        QTest::newRow("17 add stop")
            << A::placeOrderAddStop({stop("P", 10.0, 106.25), stop("A, x", 10.5, 106.0)}) << placeOrder
            << QStringLiteral("Tindro_PlaceOrder_add_stp")
            << j("{'stp_address':'[P,A, x]','stp_lat':'[10.0,10.5]','stp_lng':'[106.25,106.0]'}");
        // The drop-off keys take the second stop, A, even though B follows. The stp lists hold the
        // stops between the first and the last, which leaves only A, so B appears nowhere in the
        // data.
        QTest::newRow("18 created, three stops")
            << A::placeOrderBookCreated(QStringLiteral("ord-9"),
                                        order({stop("P", 1.5, 2.5), stop("A", 3.5, 4.5), stop("B", 5.5, 6.5)}))
            << placeOrder << QStringLiteral("Tindro_PlaceOrder_book_btn_created")
            << j("{'order_id':'ord-9','droppoff_address':'A','droppoff_lat':3.5,'droppoff_lng':4.5,'pickup_address':'P'"
                 ","
                 "'pickup_lat':1.5,'pickup_lng':2.5,'distance':3.2,'promo_code':'SAVE10','payment_method':'CASH','"
                 "total_fee':41000.0,"
                 "'stp_address':'[A]','stp_lat':'[3.5]','stp_lng':'[4.5]'}");
        // Two stops have nothing between them, so the three stp keys are absent rather than null
        // or "[]". This event is given no order id and reports order_id as null.
        QTest::newRow("19 book, two stops")
            << A::placeOrderBook(order({stop("P", 1.5, 2.5), stop("A", 3.5, 4.5)})) << placeOrder
            << QStringLiteral("Tindro_PlaceOrder_book_btn")
            << j("{'order_id':null,'droppoff_address':'A','droppoff_lat':3.5,'droppoff_lng':4.5,'pickup_address':'P',"
                 "'pickup_lat':1.5,'pickup_lng':2.5,'distance':3.2,'promo_code':'SAVE10','payment_method':'CASH','"
                 "total_fee':41000.0}");
        // No promo code, payment method or fee is set, so those values are expected as null. With
        // four stops the stp lists leave out P and C and hold A and B.
        OrderInfo bare(std::nullopt, QList<RouteStop>{stop("P", 1.5, 2.5), stop("A", 3.5, 4.5), stop("B", 5.5, 6.5),
                                                      stop("C", 7.5, 8.5)});
        QTest::newRow("19 book, four stops, nothing chosen")
            << A::placeOrderBook(bare) << placeOrder << QStringLiteral("Tindro_PlaceOrder_book_btn")
            << j("{'order_id':null,'droppoff_address':'A','droppoff_lat':3.5,'droppoff_lng':4.5,'pickup_address':'P',"
                 "'pickup_lat':1.5,'pickup_lng':2.5,'distance':null,'promo_code':null,'payment_method':null,'total_fee'"
                 ":null,"
                 "'stp_address':'[A,B]','stp_lat':'[3.5,5.5]','stp_lng':'[4.5,6.5]'}");
    }
    void events()
    {
        QFETCH(AnalyticsEvent, event);
        QFETCH(QString, screen);
        QFETCH(QString, action);
        QFETCH(QByteArray, data);
        QCOMPARE(event.screen, screen);
        QCOMPARE(event.action, action);
        QCOMPARE(dataOf(event), data);
    }

    // The event is built inside the callable handed to track, so a failure while building it ends
    // as one logged error and does not reach the caller. A single stop provokes this, because it
    // is a pickup with no drop-off.
    void bookingDataWithoutADropOffIsLoggedAndNotSent()
    {
        test::FakeHost host;
        test::LogCapture log;
        // Answered up front for the two valid events further down; the first one must not reach
        // the host at all.
        host.answer(QStringLiteral("trackEvent"), QVariant());
        const OrderInfo pickupOnly(std::nullopt, QList<RouteStop>{stop("P", 1.5, 2.5)});
        A::track([&] { return A::placeOrderBook(pickupOnly); });
        QCOMPARE(host.callsOf(QStringLiteral("trackEvent")).size(), 0);
        QCOMPARE(log.errors.size(), 1);
        QVERIFY(log.errors[0].startsWith(QStringLiteral("Error: ")));

        // Continues with the same host after the failure, showing that one bad event does not stop
        // later ones. The call count of 2 therefore covers only these events.
        const OrderInfo valid = order({stop("P", 1.5, 2.5), stop("A", 3.5, 4.5)});
        A::track([&] { return A::placeOrderBookCreated(QStringLiteral("o1"), valid); });
        A::track([&] { return A::placeOrderBook(valid); });
        const auto sent = host.callsOf(QStringLiteral("trackEvent"));
        QCOMPARE(sent.size(), 2);
        QVERIFY(
            sent[0].arguments.toString().contains(QLatin1String("\"action\":\"Tindro_PlaceOrder_book_btn_created\"")));
        // The closing quote belongs to the match: without it, the text would also be found in
        // Tindro_PlaceOrder_book_btn_created and the order of the two calls would go unchecked.
        QVERIFY(sent[1].arguments.toString().contains(QLatin1String("\"action\":\"Tindro_PlaceOrder_book_btn\"")));
    }
};

// Runs on a QCoreApplication, so no display or platform plugin is needed.
QTEST_GUILESS_MAIN(TestAnalyticsEvents)
#include "test_analytics_events.moc"
