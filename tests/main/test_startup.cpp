// Start-up: the module comes up from the host's configuration, or closes without showing.

#include "config/app_config.h"
#include "data/datasources/local/app_database.h"
#include "injector/injector.h"
#include "main.h"
#include "support/fake_host.h"
#include "support/json_text.h"
#include "support/log_capture.h"

#include <QCoroTask>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtTest>

using namespace corvela;
using corvela::test::j;

namespace {

// Stands in for the real root view and draws nothing, so start-up can run without a GUI. The
// length of the list tells how often the module was shown, and an empty list means it never was.
class RecordingRootView : public RootView
{
public:
    void show(const QLocale &locale) override { shown.append(locale); }
    QList<QLocale> shown;
};

} // namespace

// Each start follows the same path: a FakeHost is given a recording view and an answer to
// "setConfig", then corvela::main() runs and the outcome is read from three places: the locales
// shown, the close requests and the logged errors. The injector is global state shared by the
// tests, so it is emptied between starts.
class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Must come before a path is asked for: test mode redirects the application data folder to a
    // separate location. Two tests below delete that folder, which would otherwise be the one used
    // by real runs.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Drops what an earlier test or data row registered. Without it, the check that no AppConfig
    // is registered after a failed start could see the one from a previous start.
    void init() { injector().reset(); }

    void closesWithoutAUsableConfiguration_data()
    {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<QString>("logLine"); // the start of the one error line

        const auto config = [](const char *json) { return QVariant(QString::fromUtf8(j(json))); };
        // This row and the next three never yield a JSON object, and their error line starts
        // differently from that of the rows after them, where an object was read but a key in it
        // is missing or wrong.
        QTest::newRow("null") << QVariant() << QStringLiteral("Error: ");
        QTest::newRow("not a text") << QVariant(qint64(1)) << QStringLiteral("Error: ");
        QTest::newRow("not JSON") << QVariant(QStringLiteral("env=prod")) << QStringLiteral("Error: ");
        QTest::newRow("JSON list") << config("[]") << QStringLiteral("Error: ");
        QTest::newRow("env missing") << config("{'token':'t'}") << QStringLiteral("Create app config error: ");
        // The names of environments are compared with case: "prod" is accepted in another test,
        // "PROD" is refused here just like the unknown "dev".
        QTest::newRow("env upper case") << config("{'env':'PROD','token':'t'}")
                                        << QStringLiteral("Create app config error: Invalid env param");
        QTest::newRow("env unknown") << config("{'env':'dev','token':'t'}")
                                     << QStringLiteral("Create app config error: Invalid env param");
        QTest::newRow("env not text") << config("{'env':1,'token':'t'}") << QStringLiteral("Create app config error: ");
        QTest::newRow("token missing") << config("{'env':'prod'}") << QStringLiteral("Create app config error: ");
        QTest::newRow("token null") << config("{'env':'prod','token':null}")
                                    << QStringLiteral("Create app config error: ");
        // The key may be left out, but when present it has to be text. A phone number written as a
        // JSON number is refused, not converted.
        QTest::newRow("optional key not text")
            << config("{'env':'stg','token':'t','user_id':84901234567}") << QStringLiteral("Create app config error: ");
        // Sent as header values on every request: a line break would add headers of its own.
        QTest::newRow("token with CR LF") << config("{'env':'uat','token':'t\\r\\nX-Admin: 1'}")
                                          << QStringLiteral("Create app config error: \"token\" holds control");
        QTest::newRow("token with LF") << config("{'env':'uat','token':'t\\nX: 1'}")
                                       << QStringLiteral("Create app config error: \"token\" holds control");
        QTest::newRow("user agent with CR") << config("{'env':'uat','token':'t','user_agent':'UA\\rX: 1'}")
                                            << QStringLiteral("Create app config error: \"user_agent\" holds control");
        QTest::newRow("user agent with NUL") << config("{'env':'uat','token':'t','user_agent':'UA\\u0000'}")
                                             << QStringLiteral("Create app config error: \"user_agent\" holds");
    }
    void closesWithoutAUsableConfiguration()
    {
        QFETCH(QVariant, answer);
        QFETCH(QString, logLine);
        test::FakeHost host;
        test::LogCapture log;
        auto view = std::make_shared<RecordingRootView>();
        host.attachRootView(view);
        // Has to be set before main() runs, because main() asks the host for it during start-up.
        host.answer(QStringLiteral("setConfig"), answer);

        QCoro::waitFor(corvela::main());
        // Retried because the close request may reach the host only after main()'s task has
        // finished. Exactly one is expected, so a second request is a failure too.
        QTRY_COMPARE(host.closeRequests, 1);
        QCOMPARE(log.errors.size(), 1);
        QVERIFY2(log.errors[0].startsWith(logLine), qPrintable(log.errors[0]));
        QVERIFY(view->shown.isEmpty());
        // A refused configuration must leave no trace in the registry, where later code would take
        // it for a usable one.
        QVERIFY(!injector().isRegistered<AppConfig>());
    }

    // A data folder where no store can be made (here a file stands in its place) is logged and
    // the module still starts: booking needs no write.
    void startsWithoutAStoreThatCannotBeOpened()
    {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        QDir(folder).removeRecursively();
        // Only the parent is created. The last part of the path has to stay free, because a plain
        // file is about to take that name.
        QDir().mkpath(QFileInfo(folder).path());
        {
            // The inner scope closes the file before start-up. It stays on disk, so a folder of
            // that name cannot be created and the store cannot be opened.
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        test::FakeHost host;
        test::LogCapture log;
        auto view = std::make_shared<RecordingRootView>();
        host.attachRootView(view);
        host.answer(QStringLiteral("setConfig"), QString::fromUtf8(j("{'env':'uat','token':'t1','language':'vi'}")));
        QCoro::waitFor(corvela::main());
        QTRY_COMPARE(view->shown.size(), 1);
        // Removed before the remaining checks, since a failing check returns at once and the
        // leftover file would then block the store for the tests that follow.
        QFile::remove(folder);
        QCOMPARE(host.closeRequests, 0);
        // The store failure is the one error allowed: it is logged once and does not lead to a
        // close request.
        QCOMPARE(log.errors.size(), 1);
        QVERIFY2(log.errors[0].contains(QStringLiteral("store")), qPrintable(log.errors[0]));
    }

    // Riders sharing a phone: what one rider's runs stored (the pending order, recent places) is
    // never seen by a configuration of another user id, nor by one without an id; it is there
    // again for the rider who made it.
    void eachRiderSeesOnlyWhatTheirRunsStored()
    {
        // The store lives on disk and survives from one run of the test program to the next, so
        // old orders would spoil the counts below.
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)).removeRecursively();
        // Performs one full start for a configuration and hands out the database it opened, or
        // null if the view was not shown within five seconds. The host and the view end with the
        // call; the returned pointer keeps the database alive.
        const auto startAs = [](const QByteArray &config) -> std::shared_ptr<AppDatabase> {
            // Needed here as well as in init(), which runs once for the whole test while this test
            // starts the module four times. Otherwise a rider could be handed the previous rider's
            // database.
            injector().reset();
            test::FakeHost host;
            auto view = std::make_shared<RecordingRootView>();
            host.attachRootView(view);
            host.answer(QStringLiteral("setConfig"), QString::fromUtf8(config));
            QCoro::waitFor(corvela::main());
            if (!QTest::qWaitFor([&] { return !view->shown.isEmpty(); }, 5000))
                return nullptr;
            return injector().get<AppDatabase>();
        };
        // Sums up both kinds of stored data in one line, so a single comparison covers them and a
        // failure shows both counts.
        const auto contents = [](AppDatabase &db) {
            return QStringLiteral("%1 pending, %2 recent")
                .arg(QCoro::waitFor(db.orderDao().getPendingOrderList()).size())
                .arg(QCoro::waitFor(db.autoCompleteDao().getRouteStops()).size());
        };
        {
            const auto first = startAs(j("{'env':'uat','token':'t1','user_id':'0901234567'}"));
            QVERIFY(first);
            PendingOrder order;
            order.serviceId = QStringLiteral("svc_bike");
            order.routeStops = {RouteStop(QStringLiteral("65 Le Loi"), 10.7736, 106.7018, QStringLiteral("Le Loi"))};
            order.createdAt = QDateTime::currentMSecsSinceEpoch();
            QCoro::waitFor(first->orderDao().savePendingOrder(order));
            QCoro::waitFor(first->autoCompleteDao().setRouteStop(order.routeStops.first()));
            // Shows that both writes can be read back. Without this, the zeros expected for the
            // other riders would also appear if nothing had been stored.
            QCOMPARE(contents(*first), QStringLiteral("1 pending, 1 recent"));
        }
        // Two cases must stay apart from the first rider: a different user id, and no id at all,
        // which must not fall back to somebody's data.
        for (const QByteArray &other :
             {j("{'env':'uat','token':'t2','user_id':'0907654321'}"), j("{'env':'uat','token':'t3'}")}) {
            const auto db = startAs(other);
            QVERIFY(db);
            QCOMPARE(contents(*db), QStringLiteral("0 pending, 0 recent"));
        }
        // Same user id as the first start but another token: the data is found by the rider, not
        // by the login. It also proves that the starts in between hid the data and did not delete
        // it.
        const auto again = startAs(j("{'env':'uat','token':'t4','user_id':'0901234567'}"));
        QVERIFY(again);
        QCOMPARE(contents(*again), QStringLiteral("1 pending, 1 recent"));
        injector().reset();
    }

    void startsWithAUsableConfiguration_data()
    {
        QTest::addColumn<QByteArray>("config");
        QTest::addColumn<QLocale::Language>("language");
        QTest::newRow("Vietnamese, every key")
            << j("{'env':'uat','token':'t1','refresh_token':'r','user_id':'0901','user_name':'An','promo_code':'P',"
                 "'user_agent':'UA','language':'vi'}")
            << QLocale::Vietnamese;
        // The remaining keys are optional; leaving them out must not cause a close request or an
        // error line.
        QTest::newRow("only env and token, English")
            << j("{'env':'prod','token':'t1','language':'en'}") << QLocale::English;
        // Unlike the environment, an unrecognised language is no error. "VI" does not match "vi",
        // and the module starts in English.
        QTest::newRow("language in upper case") << j("{'env':'stg','token':'t1','language':'VI'}") << QLocale::English;
    }
    void startsWithAUsableConfiguration()
    {
        QFETCH(QByteArray, config);
        QFETCH(QLocale::Language, language);
        test::FakeHost host;
        test::LogCapture log;
        auto view = std::make_shared<RecordingRootView>();
        host.attachRootView(view);
        host.answer(QStringLiteral("setConfig"), QString::fromUtf8(config));
        const Language expected = language == QLocale::Vietnamese ? Language::vi : Language::en;
        // For a Vietnamese row the language is first set to English, and the other way round. If
        // main() left the language alone, the check below would then fail instead of passing by
        // luck.
        setCurrentLanguage(expected == Language::vi ? Language::en : Language::vi); // start from the other one

        QCoro::waitFor(corvela::main());
        QTRY_COMPARE(view->shown.size(), 1);
        QCOMPARE(view->shown[0].language(), language);
        QCOMPARE(currentLanguage(), expected);
        QCOMPARE(host.closeRequests, 0);
        // Also covers the store: a line about one that could not be opened would show up here.
        QCOMPARE(log.errors, QStringList());
        // The registry is filled before the view shows, with the one shared configuration.
        QVERIFY(injector().isRegistered<AppConfig>());
        QCOMPARE(injector().get<AppConfig>()->token, QStringLiteral("t1"));
        // Two lookups must give the same address, so the registry hands out one instance and does
        // not build a new one for each request.
        QCOMPARE(injector().get<AppConfig>().get(), injector().get<AppConfig>().get());
    }
};

// A core application is enough, because the recording view replaces the only part that would need
// a window.
QTEST_GUILESS_MAIN(TestStartup)
#include "test_startup.moc"
