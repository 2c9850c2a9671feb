// The local database over real store files: the recent-stop rules, the pending order, write
// order, and what happens to damaged records and files.

#include "data/datasources/local/app_database.h"

#include "support/log_capture.h"
#include "store_outcome.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

using namespace corvela;
using corvela::test::settle;

namespace {

std::unique_ptr<AppDatabase> openDatabase(const QString &dir)
{
    auto db = std::make_unique<AppDatabase>(dir);
    const auto opened = settle(db->initDb());
    if (!opened.ok())
        qFatal("initDb failed: %s", qPrintable(opened.error));
    return db;
}

QList<RouteStop> routeStops(AppDatabase &db)
{
    const auto read = settle(db.autoCompleteDao().getRouteStops());
    if (!read.ok())
        qFatal("getRouteStops failed: %s", qPrintable(read.error));
    return *read.value;
}

QList<PendingOrder> pendingOrders(AppDatabase &db)
{
    const auto read = settle(db.orderDao().getPendingOrderList());
    if (!read.ok())
        qFatal("getPendingOrderList failed: %s", qPrintable(read.error));
    return *read.value;
}

RouteStop stopAt(const QString &address, double lat, double lng)
{
    RouteStop stop(address + QStringLiteral(", Street"), lat, lng, address,
                   {.entrances = QList<Entrance>{{QStringLiteral("Gate"), QStringLiteral("G"), {lat, lng}, false}},
                    .name = address + QStringLiteral(" contact")});
    return stop;
}

PendingOrder orderNamed(const QString &serviceName, qint64 createdAt = 1700000000000)
{
    PendingOrder order;
    order.serviceId = QStringLiteral("svc");
    order.serviceName = serviceName;
    order.paymentMethodCode = QStringLiteral("CASH");
    order.totalPrice = 52000;
    order.currency = QStringLiteral("VND");
    order.routeStops = {stopAt(QStringLiteral("P"), 10.77, 106.7), stopAt(QStringLiteral("D"), 10.8, 106.65)};
    order.createdAt = createdAt;
    return order;
}

// Rows written straight into a box, as a damaged file or another version would hold them.
void putRows(const QString &dir, const QString &box, const QList<RecordStore::Row> &rows)
{
    RecordStore store;
    QVERIFY(settle(store.open(dir)).ok());
    QVERIFY(settle(store.loadBox(box)).ok());
    for (const RecordStore::Row &row : rows)
        QVERIFY(settle(RecordStore::committed(store.put(box, row.key, row.bytes))).ok());
}

QList<RecordStore::Row> rowsOf(const QString &dir, const QString &box)
{
    RecordStore store;
    settle(store.open(dir));
    return settle(store.loadBox(box)).value.value_or(QList<RecordStore::Row>{});
}

// "X@10.3,106.3" saves a new stop X there; "#2:X@10.3,106.3" re-saves the third stop as read
// from the box, renamed X, moved there and with its entrance selected.
RouteStop stopFor(const QString &op, AppDatabase &db)
{
    QString step = op;
    std::optional<RouteStop> read;
    if (step.startsWith(QLatin1Char('#'))) {
        const qsizetype colon = step.indexOf(QLatin1Char(':'));
        read = routeStops(db).at(step.mid(1, colon - 1).toInt());
        step = step.mid(colon + 1);
    }
    const QStringList parts = step.split(QLatin1Char('@'));
    const QStringList at = parts[1].split(QLatin1Char(','));
    const RouteStop fresh = stopAt(parts[0], at[0].toDouble(), at[1].toDouble());
    if (!read)
        return fresh;
    RouteStop stop = *read;
    stop.address = fresh.address;
    stop.shortAddress = fresh.shortAddress;
    stop.lat = fresh.lat;
    stop.lng = fresh.lng;
    stop.initDefaultEntrance();
    return stop;
}

} // namespace

class AppDatabaseTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void emptyBoxesGiveEmptyLists()
    {
        QTemporaryDir dir;
        for (int run = 0; run < 2; ++run) { // fresh, then reopened
            auto db = openDatabase(dir.path());
            QCOMPARE(routeStops(*db).size(), 0);
            QCOMPARE(pendingOrders(*db).size(), 0);
        }
        QVERIFY(QFile::exists(dir.filePath(QLatin1String(RecordStore::fileName))));
    }

    void setRouteStop_data()
    {
        QTest::addColumn<QStringList>("ops");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("same position as the third replaces it in place")
            << QStringList{"X@10.3,106.3"} << QStringList{"A", "B", "X"};
        QTest::newRow("latitude differing in the last decimal appends")
            << QStringList{"X@10.300000000000002,106.3"} << QStringList{"A", "B", "C", "X"};
        QTest::newRow("equal latitude alone appends") << QStringList{"X@10.3,106.2"} << QStringList{"A", "B", "C", "X"};
        QTest::newRow("a read stop saved again adds nothing")
            << QStringList{"#1:B2@10.2,106.2"} << QStringList{"A", "B2", "C"};
        QTest::newRow("a read stop moved keeps its own key")
            << QStringList{"#0:A2@10.3,106.3"} << QStringList{"A2", "B", "C"};
        QTest::newRow("with two stops at one position the first is replaced")
            << QStringList{"#2:C2@10.1,106.1", "X@10.1,106.1"} << QStringList{"X", "B", "C2"};
        QTest::newRow("replacing then appending") << QStringList{"X@10.2,106.2", "Y@1,2", "Z@1,2"}
                                                  << QStringList{"A", "X", "C", "Z"};
    }
    void setRouteStop()
    {
        QFETCH(QStringList, ops);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        QHash<QString, RouteStop> lastSaved; // by short address
        QList<qint64> baseKeys;
        {
            auto db = openDatabase(dir.path());
            for (const QString &base : {QStringLiteral("A@10.1,106.1"), QStringLiteral("B@10.2,106.2"), QStringLiteral("C@10.3,106.3")}) {
                const auto saved = settle(db->autoCompleteDao().setRouteStop(stopFor(base, *db)));
                QVERIFY(saved.ok());
                QVERIFY(saved.value->storeKey.has_value());
                baseKeys.append(*saved.value->storeKey);
                lastSaved.insert(saved.value->shortAddress, *saved.value);
            }
            for (const QString &op : ops) {
                const auto saved = settle(db->autoCompleteDao().setRouteStop(stopFor(op, *db)));
                QVERIFY2(saved.ok(), qPrintable(saved.error));
                lastSaved.insert(saved.value->shortAddress, *saved.value);
            }
            const QList<RouteStop> inMemory = routeStops(*db);
            QCOMPARE(inMemory.size(), expected.size());
            for (qsizetype i = 0; i < inMemory.size(); ++i) {
                QCOMPARE(inMemory[i].shortAddress, expected[i]);
                // The whole record is the one saved last: name, entrances, contact included.
                QCOMPARE(inMemory[i], lastSaved.value(expected[i]));
                QCOMPARE(inMemory[i].storeKey, lastSaved.value(expected[i]).storeKey);
                if (i < 3)
                    QCOMPARE(inMemory[i].storeKey, std::optional(baseKeys[i])); // positions keep their keys
            }
        }
        auto reopened = openDatabase(dir.path());
        const QList<RouteStop> stored = routeStops(*reopened);
        QCOMPARE(stored.size(), expected.size());
        for (qsizetype i = 0; i < stored.size(); ++i)
            QCOMPARE(stored[i], lastSaved.value(expected[i]));
    }

    void yesterdaysDateTimeSurvives()
    {
        QTemporaryDir dir;
        RouteStop stop = stopAt(QStringLiteral("A"), 10.1, 106.1);
        stop.dateTime = QDateTime::currentDateTime().addDays(-1);
        openDatabase(dir.path()).reset();
        {
            auto db = openDatabase(dir.path());
            QVERIFY(settle(db->autoCompleteDao().setRouteStop(stop)).ok());
        }
        auto db = openDatabase(dir.path());
        QCOMPARE(routeStops(*db).value(0).dateTime, stop.dateTime);
    }

    void pendingOrderSavedReplacedDeleted()
    {
        QTemporaryDir dir;
        {
            auto db = openDatabase(dir.path());
            const auto first = settle(db->orderDao().savePendingOrder(orderNamed(QStringLiteral("Bike"))));
            QVERIFY(first.ok());
            PendingOrder again = *first.value;
            again.promoCode = QStringLiteral("SALE");
            const auto second = settle(db->orderDao().savePendingOrder(again));
            QCOMPARE(second.value->storeKey, first.value->storeKey); // a record of the box: same key
            QCOMPARE(pendingOrders(*db), QList<PendingOrder>{again});

            QVERIFY(settle(db->orderDao().deleteAllPendingOrder()).ok());
            QCOMPARE(pendingOrders(*db).size(), 0);
            // Its key is gone, so saving the old copy adds it anew.
            const auto third = settle(db->orderDao().savePendingOrder(again));
            QVERIFY(third.value->storeKey != first.value->storeKey);
        }
        auto db = openDatabase(dir.path());
        const QList<PendingOrder> stored = pendingOrders(*db);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored[0].promoCode, std::optional(QStringLiteral("SALE")));
        QCOMPARE(stored[0].routeStops.size(), 2);
    }

    void pendingOrderWithoutCreatedAtReadsZero()
    {
        QTemporaryDir dir;
        const QByteArray full = encodeRecord(orderNamed(QStringLiteral("Old")));
        // An older version wrote seven fields: drop the trailing field 7 (number, tag, 8 bytes).
        QByteArray old = full.left(full.size() - 10);
        old[2] = char(7);
        putRows(dir.path(), QStringLiteral("pending_order"), {{0, old}});
        auto db = openDatabase(dir.path());
        const QList<PendingOrder> stored = pendingOrders(*db);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored[0].serviceName, QStringLiteral("Old"));
        QCOMPARE(stored[0].createdAt, qint64(0));
    }

    // Deletion then save, started without waiting, always ends with the saved order, also
    // when the store is closed right away.
    void writesAreCommittedInCallOrder()
    {
        QTemporaryDir dir;
        {
            auto db = openDatabase(dir.path());
            for (int i = 0; i < 300; ++i) {
                db->orderDao().deleteAllPendingOrder();
                db->orderDao().savePendingOrder(orderNamed(QStringLiteral("order %1").arg(i), i));
                db->autoCompleteDao().setRouteStop(stopAt(QStringLiteral("S%1").arg(i % 7), 10 + i % 7, 106));
            }
            QCOMPARE(pendingOrders(*db).size(), 1);
        }
        auto db = openDatabase(dir.path());
        const QList<PendingOrder> stored = pendingOrders(*db);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored[0].createdAt, qint64(299));
        const QList<RouteStop> stops = routeStops(*db);
        QCOMPARE(stops.size(), 7);
        QCOMPARE(stops[0].shortAddress, QStringLiteral("S0"));
    }

    void damagedRecordFailsOnlyItsCall_data()
    {
        QTest::addColumn<QByteArray>("damaged");
        const QByteArray good = encodeRecord(stopAt(QStringLiteral("B"), 10.2, 106.2));
        QTest::newRow("record ends early") << good.left(good.size() - 5);
        QByteArray renumbered = good;
        renumbered[3] = char(42); // field 0, a required text, under a number nobody knows
        QTest::newRow("required field under an unknown number") << renumbered;
        QByteArray badTag = good;
        badTag[4] = char(0x2a); // the tag of field 0
        QTest::newRow("unknown value tag") << badTag;
    }
    void damagedRecordFailsOnlyItsCall()
    {
        QFETCH(QByteArray, damaged);
        QTemporaryDir dir;
        putRows(dir.path(), QStringLiteral("route_stop"),
                {{0, encodeRecord(stopAt(QStringLiteral("A"), 10.1, 106.1))},
                 {1, damaged},
                 {2, encodeRecord(stopAt(QStringLiteral("C"), 10.3, 106.3))}});
        putRows(dir.path(), QStringLiteral("pending_order"), {{0, encodeRecord(orderNamed(QStringLiteral("Car")))}});
        {
            test::LogCapture log;
            auto db = openDatabase(dir.path());
            const auto read = settle(db->autoCompleteDao().getRouteStops());
            QVERIFY(!read.ok());
            QVERIFY2(read.error.contains(QStringLiteral("record 1 of box \"route_stop\"")), qPrintable(read.error));
            QVERIFY(!log.errors.isEmpty());
            QCOMPARE(pendingOrders(*db).size(), 1); // other boxes are unaffected
            // Saving still follows the rules around the damaged record.
            const auto replaced = settle(db->autoCompleteDao().setRouteStop(stopAt(QStringLiteral("C2"), 10.3, 106.3)));
            QCOMPARE(replaced.value->storeKey, std::optional<qint64>(2));
            const auto added = settle(db->autoCompleteDao().setRouteStop(stopAt(QStringLiteral("D"), 10.4, 106.4)));
            QCOMPARE(added.value->storeKey, std::optional<qint64>(3));
        }
        const QList<RecordStore::Row> rows = rowsOf(dir.path(), QStringLiteral("route_stop"));
        QCOMPARE(rows.size(), 4);
        QCOMPARE(decodeRecord<RouteStop>(rows[0].bytes).shortAddress, QStringLiteral("A"));
        QCOMPARE(rows[1].bytes, damaged); // kept as it was, for whoever repairs it
        QCOMPARE(decodeRecord<RouteStop>(rows[2].bytes).shortAddress, QStringLiteral("C2"));
    }

    void fileThatIsNoDatabaseIsMovedAside()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QLatin1String(RecordStore::fileName));
        QByteArray foreign;
        for (int i = 0; i < 200; ++i)
            foreign.append("these are not the records you are looking for\n");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(foreign);
        }
        test::LogCapture log;
        {
            auto db = openDatabase(dir.path());
            QCOMPARE(routeStops(*db).size(), 0);
            QVERIFY(settle(db->autoCompleteDao().setRouteStop(stopAt(QStringLiteral("A"), 1, 2))).ok());
        }
        QCOMPARE(log.errors.size(), 1);
        QVERIFY2(log.errors[0].contains(QStringLiteral("not a readable database")), qPrintable(log.errors[0]));
        const QStringList kept = QDir(dir.path()).entryList({QLatin1String(RecordStore::fileName) + QStringLiteral(".damaged-*")});
        QCOMPARE(kept.size(), 1);
        QFile keptFile(dir.filePath(kept[0]));
        QVERIFY(keptFile.open(QIODevice::ReadOnly));
        QCOMPARE(keptFile.readAll(), foreign);
        auto db = openDatabase(dir.path());
        QCOMPARE(routeStops(*db).size(), 1);
    }

    void unopenedDatabaseFailsCleanly()
    {
        AppDatabase unopened(QStringLiteral("/nonexistent"));
        QVERIFY_THROWS_EXCEPTION(StoreError, unopened.orderDao());

        // Destroyed while opening: the opening fails instead of touching the destroyed object.
        QTemporaryDir dir;
        auto db = std::make_unique<AppDatabase>(dir.path());
        QCoro::Task<void> opening = db->initDb();
        db.reset();
        QVERIFY(!settle(std::move(opening)).ok());
    }
};

QTEST_GUILESS_MAIN(AppDatabaseTest)
#include "test_app_database.moc"
