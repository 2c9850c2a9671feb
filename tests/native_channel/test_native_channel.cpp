// The host's "quickBooking" call on "channelFromNative".

#include "native_channel/native_channel.h"
#include "support/fake_host.h"
#include "support/json_text.h"

#include <QCoroTask>
#include <QtTest>

using namespace corvela;
using corvela::test::j;

namespace {

struct Push
{
    QString route;
    QVariant argument;
};

// Runs the host's call; "" when it succeeded with a null answer, else what went wrong.
// (Failures are caught inside a coroutine: waitFor does not return from a task that throws.)
QString call(test::FakeHost &host, const QString &method, const QVariant &argument)
{
    return QCoro::waitFor([](test::FakeHost *host, QString method, QVariant argument) -> QCoro::Task<QString> {
        try {
            auto answering = host->callModule(method, argument);
            const QVariant answer = co_await answering;
            co_return answer.isValid() ? QStringLiteral("answered ") + answer.toString() : QString();
        } catch (const std::exception &e) {
            co_return QString::fromUtf8(e.what());
        }
    }(&host, method, argument));
}

} // namespace

class TestNativeChannel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void quickBookingOpensTheRoute()
    {
        test::FakeHost host;
        QList<Push> pushes;
        NativeChannel([&](const QString &r, const QVariant &a) { pushes.append({r, a}); }).channelMethodFromNative();

        QCOMPARE(call(host, QStringLiteral("quickBooking"), QVariant()), QString());
        QCOMPARE(call(host, QStringLiteral("quickBooking"), QString::fromUtf8(j("[]"))), QString());
        QCOMPARE(
            call(host, QStringLiteral("quickBooking"),
                 QString::fromUtf8(j("[{'address':'1 Le Loi, Q1','short_address':'Le Loi','lat':10.77,'lng':106.70},"
                                     "{'address':'Ben Thanh','short_address':'Market','lat':10.772,'lng':106.698}]"))),
            QString());

        QCOMPARE(pushes.size(), 3);
        for (const Push &p : pushes)
            QCOMPARE(p.route, QStringLiteral("/quick-booking"));
        // Null: no argument at all, so the route editor opens with an empty route.
        QVERIFY(!pushes[0].argument.isValid());
        // An empty list is still a list: destination confirmation with an empty route.
        QVERIFY(pushes[1].argument.canConvert<QList<RouteStop>>());
        QVERIFY(pushes[1].argument.value<QList<RouteStop>>().isEmpty());
        const auto stops = pushes[2].argument.value<QList<RouteStop>>();
        QCOMPARE(stops.size(), 2);
        QCOMPARE(stops[0].shortAddress, QStringLiteral("Le Loi")); // the pickup comes first
        QCOMPARE(stops[1].address, QStringLiteral("Ben Thanh"));
        QCOMPARE(stops[1].lat, 10.772);
        QVERIFY(!stops[1].name && !stops[1].entrances);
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
        QTest::newRow("second element incomplete") << QVariant(
            QString::fromUtf8(j("[{'address':'a','short_address':'s','lat':1.5,'lng':2.5},{'address':'b'}]")));
        QTest::newRow("not a text") << QVariant(QVariantList{});
        QTest::newRow("number") << QVariant(qint64(3));
    }
    void badArgumentsFailTheCallAndNavigateNowhere()
    {
        QFETCH(QVariant, argument);
        test::FakeHost host;
        int pushes = 0;
        NativeChannel([&](const QString &, const QVariant &) { ++pushes; }).channelMethodFromNative();
        QVERIFY(!call(host, QStringLiteral("quickBooking"), argument).isEmpty());
        QCOMPARE(pushes, 0);
    }

    void otherMethodsAreIgnoredAndTheLastHandlerWins()
    {
        test::FakeHost host;
        int first = 0, second = 0;
        NativeChannel([&](const QString &, const QVariant &) { ++first; }).channelMethodFromNative();
        NativeChannel([&](const QString &, const QVariant &) { ++second; }).channelMethodFromNative();

        QCOMPARE(call(host, QStringLiteral("openBooking"), QStringLiteral("[]")), QString());
        QCOMPARE(call(host, QStringLiteral("quickBooking"), QVariant()), QString());
        QCOMPARE(first, 0);
        QCOMPARE(second, 1);
    }
};

QTEST_GUILESS_MAIN(TestNativeChannel)
#include "test_native_channel.moc"
