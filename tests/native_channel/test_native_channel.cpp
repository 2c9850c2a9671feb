// The host's "quickBooking" call on "channelFromNative".

#include "native_channel/native_channel.h"
#include "support/fake_host.h"
#include "support/json_text.h"

#include <QCoroTask>
#include <QtTest>

using namespace corvela;
using corvela::test::j;

namespace {

// One navigation as the module asked for it. An invalid argument means that the route was opened
// without one, which is different from an empty list.
struct Push
{
    QString route;
    QVariant argument;
};

// Runs the host's call; "" when it succeeded with a null answer, else what went wrong.
// (Failures are caught inside a coroutine: waitFor does not return from a task that throws.)
QString call(test::FakeHost &host, const QString &method, const QVariant &argument)
{
    // The lambda captures nothing and takes what it needs as parameters, because those are copied
    // into the coroutine's frame and stay valid while it is suspended. The host is passed as a
    // pointer; it outlives the task, since waitFor blocks until the task is done.
    return QCoro::waitFor([](test::FakeHost *host, QString method, QVariant argument) -> QCoro::Task<QString> {
        try {
            auto answering = host->callModule(method, argument);
            const QVariant answer = co_await answering;
            // A successful call should answer null. Another answer is turned into text, so that
            // comparing the result with an empty string fails and shows what came back.
            co_return answer.isValid() ? QStringLiteral("answered ") + answer.toString() : QString();
        } catch (const std::exception &e) {
            co_return QString::fromUtf8(e.what());
        }
    }(&host, method, argument));
}

} // namespace

// Each test registers a handler on a FakeHost through channelMethodFromNative(), plays the host
// with call(), and looks at what the navigation callback received. Two results matter for each
// call: what the host is told, and whether the module navigated.
class TestNativeChannel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quickBookingOpensTheRoute()
    {
        test::FakeHost host;
        QList<Push> pushes;
        // The NativeChannel is a temporary, gone before the first call arrives. The registered
        // handler must therefore hold its own copy of the callback and not refer back to this
        // object.
        NativeChannel([&](const QString &r, const QVariant &a) { pushes.append({r, a}); }).channelMethodFromNative();

        QCOMPARE(call(host, QStringLiteral("quickBooking"), QVariant()), QString());
        QCOMPARE(call(host, QStringLiteral("quickBooking"), QString::fromUtf8(j("[]"))), QString());
        QCOMPARE(
            call(host, QStringLiteral("quickBooking"),
                 QString::fromUtf8(j("[{'address':'1 Le Loi, Q1','short_address':'Le Loi','lat':10.77,'lng':106.70},"
                                     "{'address':'Ben Thanh','short_address':'Market','lat':10.772,'lng':106.698}]"))),
            QString());

        // One push for each successful call, in call order: index 0 is the null argument, 1 the
        // empty list, 2 the route with two stops.
        QCOMPARE(pushes.size(), 3);
        for (const Push &p : pushes)
            QCOMPARE(p.route, QStringLiteral("/quick-booking"));
        // Null: no argument at all, so the route editor opens with an empty route.
        QVERIFY(!pushes[0].argument.isValid());
        // An empty list is still a list: destination confirmation with an empty route.
        QVERIFY(pushes[1].argument.canConvert<QList<RouteStop>>());
        QVERIFY(pushes[1].argument.value<QList<RouteStop>>().isEmpty());
        // The JSON has been turned into typed stops by now; the receiving screen gets no raw text
        // to parse.
        const auto stops = pushes[2].argument.value<QList<RouteStop>>();
        QCOMPARE(stops.size(), 2);
        QCOMPARE(stops[0].shortAddress, QStringLiteral("Le Loi")); // the pickup comes first
        QCOMPARE(stops[1].address, QStringLiteral("Ben Thanh"));
        QCOMPARE(stops[1].lat, 10.772);
        // The host sent neither field, so both stay unset and are not filled with empty values.
        QVERIFY(!stops[1].name && !stops[1].entrances);

        // The edges of a route: three stops, the poles and the date line.
        QCOMPARE(call(host, QStringLiteral("quickBooking"),
                      QString::fromUtf8(j("[{'address':'N','short_address':'n','lat':90.0,'lng':180.0},"
                                          "{'address':'S','short_address':'s','lat':-90.0,'lng':-180.0},"
                                          "{'address':'Bến Thành','short_address':'Chợ','lat':0.0,'lng':0.0}]"))),
                 QString());
        QCOMPARE(pushes.size(), 4);
        // Three stops are the most that is accepted, and the limits themselves count as valid:
        // latitude 90 and -90, longitude 180 and -180. The rows of the next test lie just outside,
        // with four stops, -90.5 and -181.
        QCOMPARE(pushes[3].argument.value<QList<RouteStop>>().size(), 3);
    }

    void badArgumentsFailTheCallAndNavigateNowhere_data()
    {
        QTest::addColumn<QVariant>("argument");
        QTest::newRow("not JSON") << QVariant(QStringLiteral("[{"));
        QTest::newRow("object, not list")
            << QVariant(QString::fromUtf8(j("{'address':'a','short_address':'s','lat':1.5,'lng':2.5}")));
        QTest::newRow("element lacks lat")
            << QVariant(QString::fromUtf8(j("[{'address':'a','short_address':'s','lng':2.5}]")));
        QTest::newRow("element null") << QVariant(QString::fromUtf8(j("[null]")));
        // The first element is complete, the second is not. The whole call has to fail; opening
        // the route with only the good stop would be wrong.
        QTest::newRow("second element incomplete") << QVariant(
            QString::fromUtf8(j("[{'address':'a','short_address':'s','lat':1.5,'lng':2.5},{'address':'b'}]")));
        QTest::newRow("not a text") << QVariant(QVariantList{});
        QTest::newRow("number") << QVariant(qint64(3));
        // What cannot be a route: more than a pickup and two drop-offs, places off the earth,
        // control characters in what the screens show and the back end receives.
        const auto stop = [](const char *lat, const char *lng, const char *address = "A") {
            return QStringLiteral("{\"address\":\"%1\",\"short_address\":\"s\",\"lat\":%2,\"lng\":%3}")
                .arg(QLatin1String(address), QLatin1String(lat), QLatin1String(lng));
        };
        const auto route = [](const QStringList &stops) {
            return QVariant(QStringLiteral("[") + stops.join(QLatin1Char(',')) + QStringLiteral("]"));
        };
        const QString here = stop("10.77", "106.7");
        // From here on the row names matter: the test looks for "stop", "itude" or "address" in
        // them to decide whether the error must start with "quickBooking: ". A new row for a
        // well-formed but impossible route needs one of these words, and a row for a wrong shape
        // must avoid them.
        QTest::newRow("four stops") << route({here, here, here, here});
        QTest::newRow("10,000 stops") << route(QStringList(10000, here));
        QTest::newRow("latitude 95") << route({here, stop("95.0", "106.7")});
        QTest::newRow("latitude -90.5") << route({stop("-90.5", "106.7")});
        QTest::newRow("longitude 200") << route({here, stop("10.77", "200.0")});
        QTest::newRow("longitude -181") << route({stop("10.77", "-181.0")});
        QTest::newRow("NUL in the address") << route({here, stop("10.77", "106.7", "Ben\\u0000Thanh")});
        QTest::newRow("line feed in the short address")
            << QVariant(QString::fromUtf8(j("[{'address':'a','short_address':'Ben\\nThanh','lat':1.5,'lng':2.5}]")));
        QTest::newRow("escape character in the address") << route({stop("10.77", "106.7", "Ben\\u001bThanh")});
    }
    void badArgumentsFailTheCallAndNavigateNowhere()
    {
        QFETCH(QVariant, argument);
        test::FakeHost host;
        int pushes = 0;
        NativeChannel([&](const QString &, const QVariant &) { ++pushes; }).channelMethodFromNative();
        const QString failure = call(host, QStringLiteral("quickBooking"), argument);
        QVERIFY(!failure.isEmpty());
        // A list of complete records that cannot be a route is refused for that, not its shape.
        if (QByteArray(QTest::currentDataTag()).contains("stop") ||
            QByteArray(QTest::currentDataTag()).contains("itude") ||
            QByteArray(QTest::currentDataTag()).contains("address"))
            QVERIFY2(failure.startsWith(QLatin1String("quickBooking: ")), qPrintable(failure));
        // Validation has to finish before navigation starts; a failure reported after a push would
        // still have opened a screen.
        QCOMPARE(pushes, 0);
    }

    void otherMethodsAreIgnoredAndTheLastHandlerWins()
    {
        test::FakeHost host;
        int first = 0, second = 0;
        NativeChannel([&](const QString &, const QVariant &) { ++first; }).channelMethodFromNative();
        // Registers on the same host as the line above. The new handler replaces the old one and
        // does not join it, so a module that is set up again does not navigate twice.
        NativeChannel([&](const QString &, const QVariant &) { ++second; }).channelMethodFromNative();

        // An unknown method succeeds with a null answer and is not reported as an error. Its
        // argument would be a valid empty route, so only the method's name can keep it from
        // navigating.
        QCOMPARE(call(host, QStringLiteral("openBooking"), QStringLiteral("[]")), QString());
        QCOMPARE(call(host, QStringLiteral("quickBooking"), QVariant()), QString());
        // Read after both calls: the replaced handler stayed silent throughout, and the second
        // counted only "quickBooking".
        QCOMPARE(first, 0);
        QCOMPARE(second, 1);
    }
};

QTEST_GUILESS_MAIN(TestNativeChannel)
#include "test_native_channel.moc"
