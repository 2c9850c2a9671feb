// The local database over real store files: the recent-stop rules, the pending order, write
// order, and what happens to damaged records and files.

#include "data/datasources/local/app_database.h"

#include "store_outcome.h"
#include "support/log_capture.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace corvela;
using corvela::test::settle;

namespace {

// Opens the store in `dir` and waits until it is ready. QVERIFY returns without a value, so it
// cannot be used in a function that returns one; a failure here ends the whole test program
// through qFatal instead. The caller owns the database, and letting go of the pointer closes it.
std::unique_ptr<AppDatabase> openDatabase(const QString &dir)
{
    auto db = std::make_unique<AppDatabase>(dir);
    const auto opened = settle(db->initDb());
    if (!opened.ok())
        qFatal("initDb failed: %s", qPrintable(opened.error));
    return db;
}

// Waits for the stops as the DAO lists them. The value is dereferenced after the ok() check,
// because a failed read leaves it empty. Tests that expect the read to fail call settle
// themselves, since this helper would end the program.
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

// Builds a stop that has no store key yet, so saving it goes by its position. Tests recognise
// stops by the short address: "A" gives the address "A, Street" and the short address "A". The
// single entrance lies at the stop's own coordinates and starts unselected.
RouteStop stopAt(const QString &address, double lat, double lng)
{
    RouteStop stop(address + QStringLiteral(", Street"), lat, lng, address,
                   {.entrances = QList<Entrance>{{QStringLiteral("Gate"), QStringLiteral("G"), {lat, lng}, false}},
                    .name = address + QStringLiteral(" contact")});
    return stop;
}

// Builds an order without a store key. Tests tell orders apart by `serviceName` or by `createdAt`,
// so the other values are fixed; the two route stops let a test see that nested records are read
// back as well.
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
    // The store is local, so it is gone again before the caller opens the same file through
    // AppDatabase.
    RecordStore store;
    // A QVERIFY that fails here returns from this helper alone: the test is marked as failed but
    // its body goes on.
    QVERIFY(settle(store.open(dir)).ok());
    QVERIFY(settle(store.loadBox(box)).ok());
    // Waiting for each row to be committed keeps the rows in order and shows a failure at the row
    // that caused it.
    for (const RecordStore::Row &row : rows)
        QVERIFY(settle(RecordStore::committed(store.put(box, row.key, row.bytes))).ok());
}

// Reads a box through RecordStore, which gives back the record bytes as they were put, without
// what the store adds to them in the file; use storedRows to see that. A box that cannot be loaded
// gives an empty list, so callers check the number of rows.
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
    // A step without '#' ends here with a stop that has no store key, so the position rules decide
    // where it goes.
    if (!read)
        return fresh;
    // Copying the stop that was read keeps its store key, and that key is what makes the save a
    // change of an existing record. Building a new stop from the same values would lose it.
    RouteStop stop = *read;
    stop.address = fresh.address;
    stop.shortAddress = fresh.shortAddress;
    stop.lat = fresh.lat;
    stop.lng = fresh.lng;
    stop.initDefaultEntrance();
    return stop;
}

// Holds the write lock of the store file from a second connection, so every write of the
// store fails (busy) until it is released.
class WriteLock
{
public:
    // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first write. Other
    // connections can still read, which lets a test check the lists while writes fail.
    explicit WriteLock(const QString &dir)
    {
        const QByteArray path = QDir(dir).filePath(QLatin1String(RecordStore::fileName)).toUtf8();
        if (sqlite3_open_v2(path.constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
            qFatal("cannot lock the store: %s", sqlite3_errmsg(m_db));
    }
    // Nothing was written, so the rollback merely gives the lock back. A test must let this object
    // go out of scope before it makes a save that should succeed.
    ~WriteLock()
    {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close_v2(m_db);
    }
    // A copy would roll back and close the same connection a second time.
    WriteLock(const WriteLock &) = delete;
    WriteLock &operator=(const WriteLock &) = delete;

private:
    sqlite3 *m_db = nullptr;
};

// SQLite's page numbers of a store file: the first page of box `box`, and the pages below it.
struct Pages
{
    // The page size in bytes; page numbers count from 1, so page n starts at (n - 1) * size.
    int size = 0;
    quint32 root = 0;
    // Stays empty when the box fits into its first page.
    QList<quint32> children;
};

// Asks SQLite where the box begins, then reads the file's bytes itself to find the pages below. It
// has to run while the file is still sound, so tests call it before they damage anything.
Pages pagesOf(const QString &dir, const QString &box)
{
    Pages pages;
    const QString path = QDir(dir).filePath(QLatin1String(RecordStore::fileName));
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *query = nullptr;
    const QByteArray sql = "SELECT rootpage FROM sqlite_master WHERE name = 'box_" + box.toUtf8() + "'";
    sqlite3_prepare_v2(db, sql.constData(), -1, &query, nullptr);
    if (sqlite3_step(query) == SQLITE_ROW)
        pages.root = quint32(sqlite3_column_int64(query, 0));
    // The statement is finalized before the connection is closed, so that the close takes effect
    // at once and the file is read below with no connection of this function open.
    sqlite3_finalize(query);
    sqlite3_close_v2(db);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || pages.root == 0)
        qFatal("no box %s in the store", qPrintable(box));
    const QByteArray header = file.read(100);
    // Numbers in the file have their high byte first. The casts to quint8 matter because char may
    // be signed: a byte of 0xF0 would otherwise turn into a negative number. For example, 0x10
    // 0x00 gives 4096.
    const auto u16 = [](const QByteArray &b, qsizetype at) { return (quint8(b[at]) << 8) | quint8(b[at + 1]); };
    const auto u32 = [&](const QByteArray &b, qsizetype at) {
        return quint32(u16(b, at)) << 16 | quint32(u16(b, at + 2));
    };
    // The size field has two bytes, too few for 65536, so the format writes that size as 1.
    pages.size = u16(header, 16) == 1 ? 65536 : u16(header, 16);
    // Page 3 of a file with 4096-byte pages starts at 2 * 4096 = 8192. The cast to qint64 comes
    // first, so the product is not cut to 32 bits.
    file.seek(qint64(pages.root - 1) * pages.size);
    const QByteArray page = file.read(pages.size);
    // Page 1 begins with the 100-byte file header, and its own page header follows after that.
    const qsizetype at = pages.root == 1 ? 100 : 0;
    if (quint8(page[at]) == 0x05) { // an interior page: each cell starts with a child's number
        const int cells = u16(page, at + 3);
        // The page header takes 12 bytes and is followed by one two-byte offset per cell. The
        // offset counts from the start of the page, so `at` is added when reading the offset but
        // not to the offset itself.
        for (int i = 0; i < cells; ++i)
            pages.children.append(u32(page, u16(page, at + 12 + 2 * i)));
        // The last child is stored in the page header and not in a cell, so a page with n cells
        // has n + 1 children.
        pages.children.append(u32(page, at + 8));
    }
    return pages;
}

// Fills one page with a fixed byte and leaves the file's length and its other pages as they are.
// With number 1 the file header is overwritten too. No store should have the file open at this
// time.
void overwritePage(const QString &dir, const Pages &pages, quint32 number)
{
    QFile file(QDir(dir).filePath(QLatin1String(RecordStore::fileName)));
    // ReadWrite is needed because opening for writing alone would empty the file first.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek(qint64(number - 1) * pages.size));
    file.write(QByteArray(pages.size, char(0xA5)));
}

// Runs `sql` on the store file directly, binding `rows` (key, bytes) to ?1 and ?2 one by one;
// with `query`, collects what it answers instead.
QList<RecordStore::Row> rawSql(const QString &dir, const QByteArray &sql, const QList<RecordStore::Row> &rows = {},
                               bool query = false)
{
    // Prepare compiles the first statement of `sql` and ignores what follows it, so callers pass
    // one statement per call. Errors end the program, since a test with wrongly prepared data
    // would mean nothing.
    QList<RecordStore::Row> out;
    sqlite3 *db = nullptr;
    const QByteArray path = QDir(dir).filePath(QLatin1String(RecordStore::fileName)).toUtf8();
    // SQLITE_OPEN_CREATE lets a test build a store file from nothing, with tables of its own and
    // without RecordStore.
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
        qFatal("cannot open the store file: %s", sqlite3_errmsg(db));
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr) != SQLITE_OK)
        qFatal("%s: %s", sql.constData(), sqlite3_errmsg(db));
    // Without rows the list gets one empty entry, so that the loop runs the statement once with
    // nothing bound.
    const QList<RecordStore::Row> bindings = rows.isEmpty() ? QList<RecordStore::Row>{{}} : rows;
    for (const RecordStore::Row &row : bindings) {
        if (!rows.isEmpty()) {
            sqlite3_bind_int64(statement, 1, row.key);
            // SQLITE_TRANSIENT makes SQLite copy the bytes. An empty QByteArray still has a
            // pointer that is not null, so it is stored as an empty blob and not as NULL, which
            // the value column would refuse.
            sqlite3_bind_blob(statement, 2, row.bytes.constData(), int(row.bytes.size()), SQLITE_TRANSIENT);
        }
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            // A query must answer with the key in the first column and the bytes in the second.
            // The length is passed along because record bytes may contain zeros.
            if (query)
                out.append({sqlite3_column_int64(statement, 0),
                            QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, 1)),
                                       sqlite3_column_bytes(statement, 1))});
        }
        if (rc != SQLITE_DONE)
            qFatal("%s: %s", sql.constData(), sqlite3_errmsg(db));
        // The reset makes the statement ready for the next row; without it the new values could
        // not be bound.
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    sqlite3_close_v2(db);
    return out;
}

// Reads the table past RecordStore, so the bytes include the checksum and rows that the store
// would drop are listed too.
QList<RecordStore::Row> storedRows(const QString &dir, const QString &box)
{
    return rawSql(dir, "SELECT key, value FROM box_" + box.toUtf8() + " ORDER BY key", {}, true);
}

} // namespace

// Qt Test runs the private slots one by one, and a slot named X_data supplies the rows for X. Each
// test works in a temporary folder of its own, so no records pass from one to another. Many tests
// close the database and open it again, because the lists of an open database do not show what
// reached the file.
class AppDatabaseTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void emptyBoxesGiveEmptyLists()
    {
        QTemporaryDir dir;
        for (int run = 0; run < 2; ++run) { // fresh, then reopened
            // The database is destroyed at the end of each run, so the second run opens the file
            // that the first one left.
            auto db = openDatabase(dir.path());
            QCOMPARE(routeStops(*db).size(), 0);
            QCOMPARE(pendingOrders(*db).size(), 0);
        }
        // The file is made by opening alone, although nothing was saved.
        QVERIFY(QFile::exists(dir.filePath(QLatin1String(RecordStore::fileName))));
    }

    // The operations run on the stops A, B and C, saved at (10.1, 106.1), (10.2, 106.2) and (10.3,
    // 106.3). The expected lists are short addresses in list order.
    void setRouteStop_data()
    {
        QTest::addColumn<QStringList>("ops");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("same position as the third replaces it in place")
            << QStringList{"X@10.3,106.3"} << QStringList{"A", "B", "X"};
        // 10.300000000000002 is the double right after 10.3, so this row shows that positions are
        // compared exactly, with no tolerance.
        QTest::newRow("latitude differing in the last decimal appends")
            << QStringList{"X@10.300000000000002,106.3"} << QStringList{"A", "B", "C", "X"};
        QTest::newRow("equal latitude alone appends") << QStringList{"X@10.3,106.2"} << QStringList{"A", "B", "C", "X"};
        QTest::newRow("a read stop saved again adds nothing")
            << QStringList{"#1:B2@10.2,106.2"} << QStringList{"A", "B2", "C"};
        // A is moved onto the position of C. Its own key decides before the position does, so C is
        // not replaced and two stops now share one position.
        QTest::newRow("a read stop moved keeps its own key")
            << QStringList{"#0:A2@10.3,106.3"} << QStringList{"A2", "B", "C"};
        // The first step moves C onto the position of A, so the new stop X matches both; it takes
        // the place of the first and C2 stays.
        QTest::newRow("with two stops at one position the first is replaced")
            << QStringList{"#2:C2@10.1,106.1", "X@10.1,106.1"} << QStringList{"X", "B", "C2"};
        // X takes the place of B, Y matches nothing and is added at the end, and Z has the
        // position of Y and replaces it. The list is therefore A, X, C, Z.
        QTest::newRow("replacing then appending")
            << QStringList{"X@10.2,106.2", "Y@1,2", "Z@1,2"} << QStringList{"A", "X", "C", "Z"};
    }
    void setRouteStop()
    {
        QFETCH(QStringList, ops);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        // Filled from what the save returns and not from what was passed in, because the returned
        // stop carries its store key. A later save under the same short address replaces the
        // earlier entry.
        QHash<QString, RouteStop> lastSaved; // by short address
        QList<qint64> baseKeys;
        {
            auto db = openDatabase(dir.path());
            for (const QString &base :
                 {QStringLiteral("A@10.1,106.1"), QStringLiteral("B@10.2,106.2"), QStringLiteral("C@10.3,106.3")}) {
                const auto saved = settle(db->autoCompleteDao().setRouteStop(stopFor(base, *db)));
                QVERIFY(saved.ok());
                QVERIFY(saved.value->storeKey.has_value());
                baseKeys.append(*saved.value->storeKey);
                lastSaved.insert(saved.value->shortAddress, *saved.value);
            }
            // stopFor runs after the step before it has finished, so an index such as "#2" refers
            // to the list that step left.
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
                // Compared separately, so that a wrong key is reported as such.
                QCOMPARE(inMemory[i].storeKey, lastSaved.value(expected[i]).storeKey);
                // No step removes a stop, so the first three places still belong to the three base
                // stops, whatever replaced their contents.
                if (i < 3)
                    QCOMPARE(inMemory[i].storeKey, std::optional(baseKeys[i])); // positions keep their keys
            }
        }
        // The first database went out of scope with its block, so these stops come from the file.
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
        // The time of day keeps its milliseconds, so the comparison below also catches a stored
        // time that was rounded.
        stop.dateTime = QDateTime::currentDateTime().addDays(-1);
        // Creates the store and closes it at once, so that the save below goes into a file that
        // already exists.
        openDatabase(dir.path()).reset();
        {
            auto db = openDatabase(dir.path());
            QVERIFY(settle(db->autoCompleteDao().setRouteStop(stop)).ok());
        }
        auto db = openDatabase(dir.path());
        // value(0) gives a default stop when the list is empty, so a lost record fails the
        // comparison instead of reading past the end.
        QCOMPARE(routeStops(*db).value(0).dateTime, stop.dateTime);
    }

    void pendingOrderSavedReplacedDeleted()
    {
        QTemporaryDir dir;
        {
            auto db = openDatabase(dir.path());
            const auto first = settle(db->orderDao().savePendingOrder(orderNamed(QStringLiteral("Bike"))));
            QVERIFY(first.ok());
            // The copy is taken from the returned order and so carries its store key; the order
            // passed in has none.
            PendingOrder again = *first.value;
            again.promoCode = QStringLiteral("SALE");
            const auto second = settle(db->orderDao().savePendingOrder(again));
            QCOMPARE(second.value->storeKey, first.value->storeKey); // a record of the box: same key
            QCOMPARE(pendingOrders(*db), QList<PendingOrder>{again});

            // From here on `again` holds a key that is no longer in the box.
            QVERIFY(settle(db->orderDao().deleteAllPendingOrder()).ok());
            QCOMPARE(pendingOrders(*db).size(), 0);
            // Its key is gone, so saving the old copy adds it anew.
            const auto third = settle(db->orderDao().savePendingOrder(again));
            // Had the old key been used again, a stale copy could not be told from the record now
            // stored.
            QVERIFY(third.value->storeKey != first.value->storeKey);
        }
        auto db = openDatabase(dir.path());
        // Read from the file: the deleted order has not come back, and what is left is the copy
        // saved after the deletion.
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
        // Byte 2 comes just before the number of the first field and is set to the seven fields
        // that are left, 0 to 6. With the old number the reader would look for a field after the
        // end.
        old[2] = char(7);
        // The shortened record goes through the store and gets a checksum that fits it, so the
        // missing field is what the test is about.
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
            // Nothing in this loop is waited for: the tasks are dropped while their writes may
            // still be under way, and leaving the block then closes the store.
            for (int i = 0; i < 300; ++i) {
                db->orderDao().deleteAllPendingOrder();
                db->orderDao().savePendingOrder(orderNamed(QStringLiteral("order %1").arg(i), i));
                // i % 7 gives seven positions, with latitudes 10 to 16. From i = 7 on each save
                // falls on a position that is already taken and replaces that stop, so seven stops
                // remain with S0 first.
                db->autoCompleteDao().setRouteStop(stopAt(QStringLiteral("S%1").arg(i % 7), 10 + i % 7, 106));
            }
        }
        auto db = openDatabase(dir.path());
        const QList<PendingOrder> stored = pendingOrders(*db);
        QCOMPARE(stored.size(), 1);
        // createdAt is the loop counter, so 299 shows that the last save won; an empty list would
        // mean that a deletion had overtaken it.
        QCOMPARE(stored[0].createdAt, qint64(299));
        const QList<RouteStop> stops = routeStops(*db);
        QCOMPARE(stops.size(), 7);
        QCOMPARE(stops[0].shortAddress, QStringLiteral("S0"));
    }

    // These records are put through the store, so their checksums fit and they are loaded. It is
    // the decoding that fails, unlike in changedOrShortenedRecordsAreDropped, where the checksum
    // fails.
    void damagedRecordFailsOnlyItsCall_data()
    {
        QTest::addColumn<QByteArray>("damaged");
        const QByteArray good = encodeRecord(stopAt(QStringLiteral("B"), 10.2, 106.2));
        QTest::newRow("record ends early") << good.left(good.size() - 5);
        // Byte 3 is the number of the first field and byte 4 its tag. Each row changes one of them
        // in a fresh copy of the good record.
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
        // The damaged record has key 1 and lies between two good ones, so the saves below have to
        // get past it.
        putRows(dir.path(), QStringLiteral("route_stop"),
                {{0, encodeRecord(stopAt(QStringLiteral("A"), 10.1, 106.1))},
                 {1, damaged},
                 {2, encodeRecord(stopAt(QStringLiteral("C"), 10.3, 106.3))}});
        putRows(dir.path(), QStringLiteral("pending_order"), {{0, encodeRecord(orderNamed(QStringLiteral("Car")))}});
        {
            test::LogCapture log;
            auto db = openDatabase(dir.path());
            // The read fails as a whole and names the record; it does not quietly return the two
            // stops that are readable.
            const auto read = settle(db->autoCompleteDao().getRouteStops());
            QVERIFY(!read.ok());
            QVERIFY2(read.error.contains(QStringLiteral("record 1 of box \"route_stop\"")), qPrintable(read.error));
            QVERIFY(!log.errors.isEmpty());
            QCOMPARE(pendingOrders(*db).size(), 1); // other boxes are unaffected
            // Saving still follows the rules around the damaged record.
            const auto replaced = settle(db->autoCompleteDao().setRouteStop(stopAt(QStringLiteral("C2"), 10.3, 106.3)));
            // C2 has the position of C, whose key is 2. The damaged record before it neither stops
            // the search nor shifts the keys.
            QCOMPARE(replaced.value->storeKey, std::optional<qint64>(2));
            const auto added = settle(db->autoCompleteDao().setRouteStop(stopAt(QStringLiteral("D"), 10.4, 106.4)));
            // No stop lies at (10.4, 106.4), so the new one gets the key after the largest, 2 + 1
            // = 3.
            QCOMPARE(added.value->storeKey, std::optional<qint64>(3));
        }
        const QList<RecordStore::Row> rows = rowsOf(dir.path(), QStringLiteral("route_stop"));
        QCOMPARE(rows.size(), 4);
        QCOMPARE(decodeRecord<RouteStop>(rows[0].bytes).shortAddress, QStringLiteral("A"));
        QCOMPARE(rows[1].bytes, damaged); // kept as it was, for whoever repairs it
        QCOMPARE(decodeRecord<RouteStop>(rows[2].bytes).shortAddress, QStringLiteral("C2"));
    }

    // Every single changed bit and every shortening of a stored record is caught by its
    // checksum: the record is dropped with a log line and the others read as they were.
    void changedOrShortenedRecordsAreDropped()
    {
        QTemporaryDir dir;
        putRows(dir.path(), QStringLiteral("route_stop"),
                {{0, encodeRecord(stopAt(QStringLiteral("A"), 10.1, 106.1))}});
        putRows(dir.path(), QStringLiteral("pending_order"), {{0, encodeRecord(orderNamed(QStringLiteral("Car")))}});
        // Taken with storedRows so that the checksum bytes are part of what gets damaged below.
        const QByteArray stored = storedRows(dir.path(), QStringLiteral("route_stop")).value(0).bytes;
        // With an empty or very short value the loops below would test next to nothing and still
        // pass.
        QVERIFY(stored.size() > 20);
        QList<RecordStore::Row> damaged;
        // A value of n bytes gives 8 * n rows with one bit changed and n shortened ones, of
        // lengths 0 to n - 1, so 9 * n rows in all.
        for (qsizetype i = 0; i < stored.size(); ++i) {
            for (int bit = 0; bit < 8; ++bit) {
                QByteArray flipped = stored;
                flipped[i] = char(flipped[i] ^ (1 << bit));
                // The key is the size before the append plus one, so the keys run from 1 without
                // gaps and key 0 stays with the good record.
                damaged.append({damaged.size() + 1, flipped});
            }
            damaged.append({damaged.size() + 1, stored.left(i)});
        }
        // Written past the store, because put would give each damaged value a new checksum that
        // fits.
        rawSql(dir.path(), "INSERT INTO box_route_stop(key, value) VALUES(?1, ?2)", damaged);

        test::LogCapture log;
        auto db = openDatabase(dir.path());
        const QList<RouteStop> stops = routeStops(*db);
        QCOMPARE(stops.size(), 1);
        QCOMPARE(stops[0].shortAddress, QStringLiteral("A"));
        QCOMPARE(stops[0].storeKey, std::optional<qint64>(0));
        QCOMPARE(pendingOrders(*db).value(0).serviceName, QStringLiteral("Car"));
        // One line for each dropped record, and none for the good one or for the other box.
        QCOMPARE(log.errors.size(), damaged.size());
        QVERIFY2(log.errors.last().contains(
                     QStringLiteral("record %1 of box \"route_stop\" fails its checksum").arg(damaged.last().key)),
                 qPrintable(log.errors.last()));
        // A new stop is added after the dropped ones rather than over a record still listed.
        const auto added = settle(db->autoCompleteDao().setRouteStop(stopAt(QStringLiteral("B"), 10.2, 106.2)));
        QVERIFY2(added.ok(), qPrintable(added.error));
        // The two are the stop that was sound from the start and the new one; the dropped records
        // are still not listed.
        QCOMPARE(routeStops(*db).size(), 2);
    }

    // A file written before records had checksums is read once as it is and rewritten with
    // them, so that later damage is caught.
    void storeWithoutChecksumsIsRewrittenWithThem()
    {
        QTemporaryDir dir;
        const QByteArray stop = encodeRecord(stopAt(QStringLiteral("A"), 10.1, 106.1));
        const QByteArray order = encodeRecord(orderNamed(QStringLiteral("Car")));
        // The tables are made by hand and the values below are bare records, without a checksum in
        // front. No store has touched this file yet.
        rawSql(dir.path(), "CREATE TABLE box_route_stop(key INTEGER PRIMARY KEY, value BLOB NOT NULL)");
        rawSql(dir.path(), "CREATE TABLE box_pending_order(key INTEGER PRIMARY KEY, value BLOB NOT NULL)");
        // Key 3 in a box with a single record shows that the rewriting keeps keys and does not
        // number the records anew.
        rawSql(dir.path(), "INSERT INTO box_route_stop(key, value) VALUES(?1, ?2)", {{3, stop}});
        rawSql(dir.path(), "INSERT INTO box_pending_order(key, value) VALUES(?1, ?2)", {{0, order}});
        // The first run reads the old form and rewrites it, the second reads the rewritten file.
        // Neither may log an error, so a missing checksum in an old file does not count as damage.
        for (int run = 0; run < 2; ++run) {
            test::LogCapture log;
            auto db = openDatabase(dir.path());
            QCOMPARE(routeStops(*db).value(0).shortAddress, QStringLiteral("A"));
            QCOMPARE(pendingOrders(*db).value(0).serviceName, QStringLiteral("Car"));
            QVERIFY2(log.errors.isEmpty(), qPrintable(log.errors.join(QLatin1Char('\n'))));
        }
        const QList<RecordStore::Row> rewritten = storedRows(dir.path(), QStringLiteral("route_stop"));
        QCOMPARE(rewritten.size(), 1);
        QCOMPARE(rewritten[0].key, 3);
        // The record itself is unchanged at the end of the value and the added bytes stand before
        // it.
        QVERIFY(rewritten[0].bytes.endsWith(stop) && rewritten[0].bytes.size() > stop.size());

        // From now on a changed byte is caught.
        QByteArray flipped = rewritten[0].bytes;
        // The exclusive or with 0x10 flips a single bit and leaves the length as it is.
        flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x10);
        rawSql(dir.path(), "UPDATE box_route_stop SET value = ?2 WHERE key = ?1", {{3, flipped}});
        test::LogCapture log;
        auto db = openDatabase(dir.path());
        // The changed record is now dropped. Had the file still been taken for one without
        // checksums, the bytes would have been read as they are.
        QCOMPARE(routeStops(*db).size(), 0);
        QCOMPARE(pendingOrders(*db).size(), 1);
        QCOMPARE(log.errors.size(), 1);
    }

    void fileThatIsNoDatabaseIsMovedAside()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QLatin1String(RecordStore::fileName));
        // The text is 9200 bytes long, far more than SQLite's 100-byte file header, so the file is
        // refused for its content and not for being too short.
        QByteArray foreign;
        for (int i = 0; i < 200; ++i)
            foreign.append("these are not the records you are looking for\n");
        {
            // The inner block closes the file, so the text is on disk before the store is opened.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(foreign);
        }
        test::LogCapture log;
        {
            auto db = openDatabase(dir.path());
            QCOMPARE(routeStops(*db).size(), 0);
            // The store that takes the file's place has to accept writes within the same start.
            QVERIFY(settle(db->autoCompleteDao().setRouteStop(stopAt(QStringLiteral("A"), 1, 2))).ok());
        }
        QCOMPARE(log.errors.size(), 1);
        QVERIFY2(log.errors[0].contains(QStringLiteral("not a readable database")), qPrintable(log.errors[0]));
        // The name of the moved file begins with that of the store file, and what follows
        // ".damaged-" differs, hence the pattern.
        const QStringList kept =
            QDir(dir.path()).entryList({QLatin1String(RecordStore::fileName) + QStringLiteral(".damaged-*")});
        QCOMPARE(kept.size(), 1);
        QFile keptFile(dir.filePath(kept[0]));
        QVERIFY(keptFile.open(QIODevice::ReadOnly));
        // The moved file still has the bytes it had, so nothing of a foreign file is lost.
        QCOMPARE(keptFile.readAll(), foreign);
        auto db = openDatabase(dir.path());
        // The second opening finds the new store with the stop saved above and does not start
        // afresh.
        QCOMPARE(routeStops(*db).size(), 1);
    }

    // Keys of new records never wrap around past the largest key to overwrite a stored record.
    void newKeysAfterTheLargestKey_data()
    {
        QTest::addColumn<QList<qint64>>("stored");
        QTest::addColumn<QList<qint64>>("added"); // the keys two new stops get
        constexpr qint64 max = std::numeric_limits<qint64>::max();
        // With the largest key taken there is no next one, so new keys are the lowest free ones
        // from 0 up.
        QTest::newRow("only the largest") << QList<qint64>{max} << QList<qint64>{0, 1};
        QTest::newRow("zero and the largest") << QList<qint64>{0, max} << QList<qint64>{1, 2};
        // 0 and 1 are taken, so the first new stop gets 2; 3 is taken as well, so the second gets
        // 4.
        QTest::newRow("a gap below") << QList<qint64>{0, 1, 3, max} << QList<qint64>{2, 4};
        // The search starts at 0, so the free keys between -4 and 0 are passed over.
        QTest::newRow("negative keys") << QList<qint64>{-4, 0, max} << QList<qint64>{1, 2};
        // One key is still free above the stored one and is used first; after it the search starts
        // again at 0.
        QTest::newRow("one below the largest") << QList<qint64>{max - 1} << QList<qint64>{max, 0};
    }
    void newKeysAfterTheLargestKey()
    {
        QFETCH(QList<qint64>, stored);
        QFETCH(QList<qint64>, added);
        QTemporaryDir dir;
        QList<RecordStore::Row> rows;
        // The stored stops have latitudes from 10 up and the new ones from 20 up. No positions
        // meet, so both saves need a new key.
        for (int i = 0; i < stored.size(); ++i)
            rows.append({stored[i], encodeRecord(stopAt(QStringLiteral("S%1").arg(i), 10 + i, 106))});
        putRows(dir.path(), QStringLiteral("route_stop"), rows);
        QList<qint64> keys;
        {
            auto db = openDatabase(dir.path());
            for (int i = 0; i < added.size(); ++i) {
                const auto saved =
                    settle(db->autoCompleteDao().setRouteStop(stopAt(QStringLiteral("N%1").arg(i), 20 + i, 106)));
                QVERIFY2(saved.ok(), qPrintable(saved.error));
                // A missing key becomes -1, which is in none of the expected lists and so fails
                // the comparison.
                keys.append(saved.value->storeKey.value_or(-1));
            }
        }
        QCOMPARE(keys, added);
        const QList<RecordStore::Row> after = rowsOf(dir.path(), QStringLiteral("route_stop"));
        // A key used twice would have replaced a record and left fewer rows than this sum.
        QCOMPARE(after.size(), stored.size() + added.size()); // nothing overwritten
    }

    // A write that fails changes nothing that is listed, and later saves follow what is stored.
    void failedWritesLeaveMemoryAsItWas_data()
    {
        QTest::addColumn<QString>("write");
        QTest::newRow("new stop") << "add";
        QTest::newRow("stop moved") << "move";
        QTest::newRow("pending order saved") << "save order";
        QTest::newRow("pending orders deleted") << "delete orders";
    }
    void failedWritesLeaveMemoryAsItWas()
    {
        QFETCH(QString, write);
        QTemporaryDir dir;
        auto db = openDatabase(dir.path());
        QVERIFY(settle(db->autoCompleteDao().setRouteStop(stopAt(QStringLiteral("A"), 10.1, 106.1))).ok());
        QVERIFY(settle(db->orderDao().savePendingOrder(orderNamed(QStringLiteral("Car")))).ok());
        // Both lists are noted before the lock is taken, and reads made during and after the
        // failed write are compared with them.
        const QList<RouteStop> stops = routeStops(*db);
        const QList<PendingOrder> orders = pendingOrders(*db);
        {
            // The lock is held until the end of this block, so the save after it can succeed.
            WriteLock lock(dir.path());
            bool ok = true;
            if (write == QLatin1String("add")) {
                ok = settle(db->autoCompleteDao().setRouteStop(stopAt(QStringLiteral("B"), 10.2, 106.2))).ok();
            } else if (write == QLatin1String("move")) {
                // The copy keeps its store key, so this write changes an existing record, while
                // "add" would make a new one.
                RouteStop moved = stops[0];
                moved.lat = 10.9;
                ok = settle(db->autoCompleteDao().setRouteStop(moved)).ok();
            } else if (write == QLatin1String("save order")) {
                ok = settle(db->orderDao().savePendingOrder(orderNamed(QStringLiteral("Bike")))).ok();
            } else {
                ok = settle(db->orderDao().deleteAllPendingOrder()).ok();
            }
            QVERIFY(!ok);
            // Read while the lock is still held: the lists show what is stored, not what the
            // failed write was about to store.
            QCOMPARE(routeStops(*db), stops);
            QCOMPARE(pendingOrders(*db), orders);
        }
        // Saved again at the stored stop's place, it replaces that stop.
        const auto again = settle(db->autoCompleteDao().setRouteStop(stopAt(QStringLiteral("A2"), 10.1, 106.1)));
        // The save finds A at its old position and with its old key. A stop left in memory by the
        // failed write could have led it to another record.
        QCOMPARE(again.value->storeKey, stops[0].storeKey);
        QCOMPARE(routeStops(*db).size(), 1);
        // Closes the store before the file is opened again, so that the last checks read from the
        // file.
        db.reset();
        auto reopened = openDatabase(dir.path());
        QCOMPARE(routeStops(*reopened).size(), 1);
        // The order is still "Car": neither the failed save of "Bike" nor the failed deletion took
        // effect later on.
        QCOMPARE(pendingOrders(*reopened), orders);
    }

    // Damage found while the boxes are read is handled like a file that is no database, except
    // that the new store keeps every record that could still be read.
    void damagedStoreKeepsWhatCanBeRead_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("page");  // "first": the box's first page; "middle": a page below it
        QTest::addColumn<int>("stopsKept"); // -1: some, not all
        QTest::addColumn<bool>("orderKept");
        // Without its first page the pages below the box cannot be reached, so no stop is kept;
        // the order lies in another table and is.
        QTest::newRow("recent stops: first page") << "route_stop"
                                                  << "first" << 0 << true;
        // One of the pages below is lost with its stops while the others are still readable. How
        // many records a page holds depends on its size, so no exact number is given.
        QTest::newRow("recent stops: a middle page") << "route_stop"
                                                     << "middle" << -1 << true;
        QTest::newRow("pending order: its page") << "pending_order"
                                                 << "first" << 300 << false;
    }
    void damagedStoreKeepsWhatCanBeRead()
    {
        QFETCH(QString, box);
        QFETCH(QString, page);
        QFETCH(int, stopsKept);
        QFETCH(bool, orderKept);
        QTemporaryDir dir;
        QList<RecordStore::Row> stops;
        // 300 stops are enough to spread the box over several pages. Their latitudes run from
        // 10.00 to 12.99 in steps of 0.01, so no two share a position.
        for (int i = 0; i < 300; ++i)
            stops.append({i, encodeRecord(stopAt(QStringLiteral("Stop number %1").arg(i), 10 + i * 0.01, 106))});
        putRows(dir.path(), QStringLiteral("route_stop"), stops);
        putRows(dir.path(), QStringLiteral("pending_order"), {{0, encodeRecord(orderNamed(QStringLiteral("Car")))}});
        // Has to come before the damage, because it reads the very pages that are overwritten
        // next.
        const Pages pages = pagesOf(dir.path(), box);
        // With more than four pages below, the one at size / 2 is neither the first nor the last,
        // so readable stops remain on both sides of the damage.
        if (page == QLatin1String("middle"))
            QVERIFY(pages.children.size() > 4);
        overwritePage(dir.path(), pages,
                      page == QLatin1String("first") ? pages.root : pages.children[pages.children.size() / 2]);

        test::LogCapture log;
        qsizetype kept = 0;
        {
            // Opened here and not with openDatabase, so that a failed opening fails this row and
            // does not end the program.
            auto db = std::make_unique<AppDatabase>(dir.path());
            const auto opened = settle(db->initDb());
            QVERIFY2(opened.ok(), qPrintable(opened.error));
            // Noted for the check after the next start, because for a damaged middle page the
            // number is not known beforehand.
            kept = routeStops(*db).size();
            if (stopsKept >= 0)
                QCOMPARE(kept, qsizetype(stopsKept));
            else
                QVERIFY2(kept > 0 && kept < 300, qPrintable(QString::number(kept)));
            QCOMPARE(pendingOrders(*db).size(), orderKept ? 1 : 0);
            // The new store takes writes.
            QVERIFY(settle(db->autoCompleteDao().setRouteStop(stopAt(QStringLiteral("New"), 50, 50))).ok());
        }
        // One line for the whole file, however many records were lost.
        QCOMPARE(log.errors.size(), 1);
        QVERIFY2(log.errors[0].contains(QStringLiteral("damaged")), qPrintable(log.errors[0]));
        QCOMPARE(
            QDir(dir.path()).entryList({QLatin1String(RecordStore::fileName) + QStringLiteral(".damaged-*")}).size(),
            1);
        // The next start finds a sound store holding what was kept.
        test::LogCapture again;
        auto db = openDatabase(dir.path());
        // The stop "New" at (50, 50) is far from the others and was added, not put in another's
        // place, hence one more than was kept.
        QCOMPARE(routeStops(*db).size(), kept + 1);
        QCOMPARE(pendingOrders(*db).size(), orderKept ? 1 : 0);
        // An error here would mean that the damage had been carried over into the new store.
        QVERIFY(again.errors.isEmpty());
    }

    // However a store file is damaged (cut short at any length, a page overwritten anywhere, its
    // schema naming other columns), the first start opens, and so does every one after it.
    void damagedStoreNeverStopsAStart_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("amount"); // per mille of the file kept, or the page overwritten
        for (int kept : {50, 150, 300, 450, 600, 750, 900, 990})
            QTest::addRow("cut to %d per mille", kept) << "cut" << kept;
        // How many pages the file has depends on their size, so rows past its end are skipped by
        // the test.
        for (int page = 1; page <= 12; ++page)
            QTest::addRow("page %d overwritten", page) << "page" << page;
        QTest::newRow("schema names other columns") << "schema" << 0;
    }
    void damagedStoreNeverStopsAStart()
    {
        QFETCH(QString, damage);
        QFETCH(int, amount);
        QTemporaryDir dir;
        QList<RecordStore::Row> stops;
        for (int i = 0; i < 300; ++i)
            stops.append({i, encodeRecord(stopAt(QStringLiteral("Stop number %1").arg(i), 10 + i * 0.01, 106))});
        putRows(dir.path(), QStringLiteral("route_stop"), stops);
        putRows(dir.path(), QStringLiteral("pending_order"), {{0, encodeRecord(orderNamed(QStringLiteral("Car")))}});
        const QString path = dir.filePath(QLatin1String(RecordStore::fileName));
        if (damage == QLatin1String("cut")) {
            QFile file(path);
            // For a file of 40960 bytes, 150 per mille leaves 6144 bytes, which is one and a half
            // pages of 4096. Cuts can therefore fall within a page as well as between two.
            QVERIFY(file.resize(file.size() * amount / 1000));
        } else if (damage == QLatin1String("page")) {
            // Called for the page size; the page to overwrite is the number given by the row.
            Pages pages = pagesOf(dir.path(), QStringLiteral("route_stop"));
            QFile file(path);
            // Page 12 of 4096 bytes ends at 49152, so a smaller file has no such page. Writing
            // there would lengthen the file and damage nothing.
            if (qint64(amount) * pages.size > file.size())
                QSKIP("the file has fewer pages");
            overwritePage(dir.path(), pages, quint32(amount));
        } else {
            rawSql(dir.path(), "PRAGMA writable_schema = ON");
            // Both statements run on this one connection, because writable_schema holds for the
            // connection that sets it. The new name is as long as the old one and the pages stay
            // sound, so the damage shows when the column `key` is asked for.
            sqlite3 *db = nullptr;
            QVERIFY(sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK);
            QCOMPARE(sqlite3_exec(db,
                                  "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = replace(sql, 'key "
                                  "INTEGER', 'kez INTEGER') WHERE name = 'box_pending_order'",
                                  nullptr, nullptr, nullptr),
                     SQLITE_OK);
            sqlite3_close_v2(db);
        }
        test::LogCapture log;
        // The first start meets the damage and the second meets what the first one left behind, so
        // a repair that leaves an unusable file is caught.
        for (int start = 0; start < 2; ++start) {
            auto db = std::make_unique<AppDatabase>(dir.path());
            const auto opened = settle(db->initDb());
            QVERIFY2(opened.ok(), qPrintable(QStringLiteral("start %1: %2").arg(start + 1).arg(opened.error)));
            // The latitude is 50 in the first start and 51 in the second, so the second save adds
            // a stop and does not replace the one from the first.
            QVERIFY(settle(db->autoCompleteDao().setRouteStop(stopAt(QStringLiteral("New"), 50 + start, 50))).ok());
            QVERIFY(settle(db->orderDao().savePendingOrder(orderNamed(QStringLiteral("Bike")))).ok());
        }
    }

    // A data folder in which nothing new can be made (read-only, or full): the store is opened
    // for reading, its records are shown, and every write fails with its error.
    void storeInAFolderThatTakesNoWritesIsRead()
    {
        QTemporaryDir dir;
        {
            // The records are saved and the store is closed while the folder still takes writes.
            auto db = openDatabase(dir.path());
            QVERIFY(settle(db->autoCompleteDao().setRouteStop(stopAt(QStringLiteral("A"), 10.1, 106.1))).ok());
            QVERIFY(settle(db->orderDao().savePendingOrder(orderNamed(QStringLiteral("Car")))).ok());
        }
        // Immutable: not even root makes files in it, as a journal needs.
        if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), dir.path()}) != 0)
            QSKIP("chattr +i is not available here");
        // Declared after `dir` and therefore run before it is destroyed; the temporary folder
        // could not be removed while it is immutable. It also runs when a QVERIFY below returns
        // early.
        const auto writable = qScopeGuard([&] { QProcess::execute(QStringLiteral("chattr"), {"-i", dir.path()}); });
        test::LogCapture log;
        AppDatabase db(dir.path());
        const auto opened = settle(db.initDb());
        QVERIFY2(opened.ok(), qPrintable(opened.error));
        // Being open and keeping writes are separate states: here the records can be read although
        // no save will last.
        QVERIFY(db.isOpen() && !db.keepsWrites());
        QCOMPARE(routeStops(db).value(0).shortAddress, QStringLiteral("A"));
        QCOMPARE(pendingOrders(db).value(0).serviceName, QStringLiteral("Car"));
        QVERIFY(!settle(db.autoCompleteDao().setRouteStop(stopAt(QStringLiteral("B"), 10.2, 106.2))).ok());
        QVERIFY(!settle(db.orderDao().deleteAllPendingOrder()).ok());
        // The failed deletion must not empty the list in memory either.
        QCOMPARE(pendingOrders(db).size(), 1);
        QVERIFY2(!log.errors.isEmpty() && log.errors[0].contains(QStringLiteral("can only be read")),
                 qPrintable(log.errors.join(QLatin1Char('\n'))));
    }

    void unopenedDatabaseFailsCleanly()
    {
        // No initDb is called, so the folder, which does not exist, plays no part in the failure.
        AppDatabase unopened(QStringLiteral("/nonexistent"));
        // The exception comes from the call that asks for the DAO, before there is a task to wait
        // for.
        QVERIFY_THROWS_EXCEPTION(StoreError, unopened.orderDao());

        // Destroyed while opening: the opening fails instead of touching the destroyed object.
        QTemporaryDir dir;
        auto db = std::make_unique<AppDatabase>(dir.path());
        // The task is kept and not waited for, so that the database can be destroyed before the
        // opening has finished.
        QCoro::Task<void> opening = db->initDb();
        db.reset();
        // settle turns the exception into an outcome. Besides the failure, this shows that the
        // task ends at all, since a task that never finished would keep settle waiting.
        QVERIFY(!settle(std::move(opening)).ok());
    }
};

// Makes a main function with an event loop but no GUI, which is enough for settle to wait on tasks
// and lets the test run without a display.
QTEST_GUILESS_MAIN(AppDatabaseTest)
#include "test_app_database.moc"
