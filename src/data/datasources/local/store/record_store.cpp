#include "data/datasources/local/store/record_store.h"

#include "core/logger.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPromise>
#include <QRegularExpression>
#include <QUrl>

#include <QCoroFuture>

#include <sqlite3.h>
#include <zlib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <variant>

namespace corvela {

namespace {

// The stored form of a record: the CRC-32 of its bytes (4 bytes, little-endian), then the bytes.
// Files of format 0 hold the bare bytes; opening rewrites them in the current format once.
constexpr int storeFormat = 1;
constexpr qsizetype checksumSize = 4;

quint32 checksumOf(QByteArrayView bytes)
{
    return quint32(
        crc32_z(crc32_z(0, nullptr, 0), reinterpret_cast<const Bytef *>(bytes.data()), size_t(bytes.size())));
}

QByteArray sealed(const QByteArray &bytes)
{
    const quint32 sum = checksumOf(bytes);
    QByteArray out;
    out.reserve(checksumSize + bytes.size());
    for (int i = 0; i < checksumSize; ++i)
        out.append(char((sum >> (8 * i)) & 0xff));
    return out + bytes;
}

// The record's bytes, or nothing when they do not match their checksum.
std::optional<QByteArray> unsealed(const QByteArray &stored)
{
    if (stored.size() < checksumSize)
        return std::nullopt;
    quint32 sum = 0;
    for (int i = 0; i < checksumSize; ++i)
        sum |= quint32(quint8(stored[i])) << (8 * i);
    const QByteArrayView bytes = QByteArrayView(stored).sliced(checksumSize);
    if (checksumOf(bytes) != sum)
        return std::nullopt;
    return bytes.toByteArray();
}

QString tableOf(const QString &box)
{
    static const QRegularExpression identifier(QStringLiteral("^[a-z][a-z0-9_]*$"));
    if (!identifier.match(box).hasMatch())
        throw std::invalid_argument("box names are lower-case identifiers: " + box.toStdString());
    return QStringLiteral("\"box_%1\"").arg(box);
}

bool isDamage(int rc);

// One SQLite connection, used on the writer thread only.
class Connection
{
public:
    Connection() = default;
    ~Connection() { close(); }
    Connection(const Connection &) = delete;
    Connection &operator=(const Connection &) = delete;

    bool isOpen() const { return m_db != nullptr; }

    // Opens `path`; answers SQLite's result code (SQLITE_NOTADB for a file that is no database).
    // A file that can be read but not written beside (a read-only or full folder, where the
    // journal cannot be made) is opened for reading only: what it holds is still shown.
    int open(const QString &path, QString *error)
    {
        close();
        m_readOnly = false;
        int rc = sqlite3_open_v2(path.toUtf8().constData(), &m_db,
                                 SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(m_db, 1);
            // The first read of the schema is where a foreign file shows itself.
            rc = exec("SELECT count(*) FROM sqlite_master");
        }
        if (rc == SQLITE_OK)
            rc = configure();
        if (rc != SQLITE_OK && !isDamage(rc & 0xff) && QFileInfo::exists(path))
            rc = openForReading(path);
        if (rc != SQLITE_OK) {
            *error = message();
            close();
        }
        return rc & 0xff;
    }

    bool isReadOnly() const { return m_readOnly; }

    void close()
    {
        for (sqlite3_stmt *statement : std::as_const(m_statements))
            sqlite3_finalize(statement);
        m_statements.clear();
        if (m_db)
            sqlite3_close_v2(m_db);
        m_db = nullptr;
    }

    int exec(const char *sql) { return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr); }

    // A cached prepared statement, reset and with its bindings cleared.
    sqlite3_stmt *statement(const QString &sql)
    {
        sqlite3_stmt *&statement = m_statements[sql];
        if (!statement) {
            if (sqlite3_prepare_v3(m_db, sql.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT, &statement,
                                   nullptr) != SQLITE_OK) {
                m_statements.remove(sql);
                return nullptr;
            }
        }
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        return statement;
    }

    QString message() const { return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("out of memory"); }

    // The file's format number (SQLite's user version), or nothing when it cannot be read.
    std::optional<int> format()
    {
        sqlite3_stmt *query = nullptr;
        std::optional<int> version;
        if (sqlite3_prepare_v2(m_db, "PRAGMA user_version", -1, &query, nullptr) == SQLITE_OK &&
            sqlite3_step(query) == SQLITE_ROW)
            version = sqlite3_column_int(query, 0);
        sqlite3_finalize(query);
        return version;
    }
    int setFormat(int version)
    {
        return exec(QByteArray("PRAGMA user_version = " + QByteArray::number(version)).constData());
    }
    bool inTransaction() const { return !sqlite3_get_autocommit(m_db); }
    // The primary result code of the last call that failed.
    int errorCode() const { return m_db ? sqlite3_errcode(m_db) & 0xff : SQLITE_NOMEM; }

    // Whether SQLite's check of every page finds the file sound. Damage in a page that no read
    // of the boxes visits would otherwise show up only when a later write needs that page.
    bool intact()
    {
        sqlite3_stmt *check = nullptr;
        bool ok = sqlite3_prepare_v2(m_db, "PRAGMA quick_check", -1, &check, nullptr) == SQLITE_OK &&
                  sqlite3_step(check) == SQLITE_ROW &&
                  QByteArrayView(reinterpret_cast<const char *>(sqlite3_column_text(check, 0))) == "ok";
        sqlite3_finalize(check);
        return ok;
    }

private:
    // The file as it stands, without its journal (which cannot be made or read here); writes then
    // fail, each with its error.
    int openForReading(const QString &path)
    {
        close();
        const QByteArray uri = "file:" + QUrl::fromLocalFile(path).path(QUrl::FullyEncoded).toUtf8() + "?immutable=1";
        int rc = sqlite3_open_v2(uri.constData(), &m_db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(m_db, 1);
            rc = exec("SELECT count(*) FROM sqlite_master");
        }
        m_readOnly = rc == SQLITE_OK;
        return rc;
    }

    int configure()
    {
        // WAL: readers never block the writer and a commit is one append. FULL: a commit is on
        // the disk when it returns, which is what "done" promises to callers.
        sqlite3_stmt *mode = nullptr;
        int rc = sqlite3_prepare_v2(m_db, "PRAGMA journal_mode=WAL", -1, &mode, nullptr);
        if (rc == SQLITE_OK && sqlite3_step(mode) != SQLITE_ROW)
            rc = sqlite3_errcode(m_db);
        sqlite3_finalize(mode);
        for (const char *pragma : {"PRAGMA synchronous=FULL", "PRAGMA temp_store=MEMORY", "PRAGMA foreign_keys=OFF"}) {
            if (rc == SQLITE_OK)
                rc = exec(pragma);
        }
        return rc;
    }

    sqlite3 *m_db = nullptr;
    QHash<QString, sqlite3_stmt *> m_statements;
    bool m_readOnly = false;
};

bool isDamage(int rc)
{
    return rc == SQLITE_CORRUPT || rc == SQLITE_NOTADB;
}

// A box table that cannot be read for a reason that will not pass by itself: damage, or a
// schema that is not the one the store writes (a damaged page of the schema can still parse,
// naming other columns). Busy, full, read-only and I/O failures are not of this kind.
bool isUnreadable(int rc)
{
    return isDamage(rc) || rc == SQLITE_ERROR || rc == SQLITE_MISMATCH || rc == SQLITE_FORMAT || rc == SQLITE_SCHEMA ||
           rc == SQLITE_RANGE;
}

// A damaged store replaced by a fresh one: where the damaged file went, and what was kept.
struct Recovery
{
    QString movedAside;
    QStringList kept; // per box: how many records were carried over
};

struct OpenOutcome
{
    QString error;
    bool readOnly = false; // the file could be read, not written
    QString movedAside;    // where a foreign file was put, when one was found
    std::optional<Recovery> recovery;
    int upgraded = 0; // records given their checksums
};

struct LoadOutcome
{
    QString error;
    int errorCode = SQLITE_OK;
    QList<RecordStore::Row> rows;
    std::optional<Recovery> recovery;
};

// Reads the rows of a box table in key order, as far as they can be read (the rows before a
// damaged page are kept).
LoadOutcome readRows(Connection &connection, const QString &table)
{
    LoadOutcome result;
    sqlite3_stmt *select = connection.statement(QStringLiteral("SELECT key, value FROM %1 ORDER BY key").arg(table));
    int rc = select ? SQLITE_ROW : SQLITE_ERROR;
    while (select && (rc = sqlite3_step(select)) == SQLITE_ROW) {
        const void *blob = sqlite3_column_blob(select, 1);
        const int size = sqlite3_column_bytes(select, 1);
        result.rows.append(
            RecordStore::Row{sqlite3_column_int64(select, 0), QByteArray(static_cast<const char *>(blob), size)});
    }
    if (rc != SQLITE_DONE) {
        result.error = connection.message();
        result.errorCode = connection.errorCode();
    }
    if (select)
        sqlite3_reset(select);
    return result;
}

bool createTable(Connection &connection, const QString &table)
{
    const QByteArray create =
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1(key INTEGER PRIMARY KEY, value BLOB NOT NULL)")
            .arg(table)
            .toUtf8();
    return connection.exec(create.constData()) == SQLITE_OK;
}

// Creates the table of a box when needed and reads its rows.
QStringList boxTables(Connection &connection);

LoadOutcome loadRows(Connection &connection, const QString &table)
{
    if (createTable(connection, table))
        return readRows(connection, table);
    if (connection.isReadOnly() && !boxTables(connection).contains(table.mid(1).chopped(1)))
        return {}; // a box the file does not hold yet, in a file that cannot take it: empty
    LoadOutcome result;
    result.error = connection.message();
    result.errorCode = connection.errorCode();
    return result;
}

// The names of the box tables in the file.
QStringList boxTables(Connection &connection)
{
    static const QRegularExpression boxTable(QStringLiteral("^box_[a-z][a-z0-9_]*$"));
    QStringList tables;
    if (sqlite3_stmt *list =
            connection.statement(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        while (sqlite3_step(list) == SQLITE_ROW) {
            const QString name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(list, 0)));
            if (boxTable.match(name).hasMatch())
                tables.append(name);
        }
        sqlite3_reset(list);
    }
    return tables;
}

struct Upgrade
{
    QString error;
    bool damaged = false; // the error is damage in the file
    int records = 0;      // rewritten
};

// Brings a file of an earlier format to the current one: every record of format 0 gets its
// checksum, in one transaction. A fresh file only gets its format number.
Upgrade upgrade(Connection &connection)
{
    Upgrade result;
    const std::optional<int> format = connection.format();
    if (!format) {
        result.error = connection.message();
        result.damaged = isDamage(connection.errorCode());
        return result;
    }
    if (*format >= storeFormat)
        return result;
    bool ok = connection.exec("BEGIN IMMEDIATE") == SQLITE_OK;
    for (const QString &name : boxTables(connection)) {
        const QString table = QStringLiteral("\"%1\"").arg(name);
        const LoadOutcome rows = ok ? readRows(connection, table) : LoadOutcome{};
        if (!rows.error.isEmpty()) {
            result.damaged = isDamage(rows.errorCode);
            ok = false;
        }
        const QString update = QStringLiteral("UPDATE %1 SET value = ?2 WHERE key = ?1").arg(table);
        for (const RecordStore::Row &row : rows.rows) {
            sqlite3_stmt *statement = ok ? connection.statement(update) : nullptr;
            if (!statement) {
                ok = false;
                break;
            }
            const QByteArray bytes = sealed(row.bytes);
            sqlite3_bind_int64(statement, 1, row.key);
            sqlite3_bind_blob64(statement, 2, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
            ok = sqlite3_step(statement) == SQLITE_DONE;
            sqlite3_reset(statement);
            ++result.records;
        }
    }
    if (ok && connection.setFormat(storeFormat) == SQLITE_OK && connection.exec("COMMIT") == SQLITE_OK)
        return result;
    if (!result.damaged)
        result.damaged = isDamage(connection.errorCode());
    result.error = connection.message();
    connection.exec("ROLLBACK");
    return result;
}

QString moveAside(const QString &path)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = path + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFile::exists(target); ++n)
        target = path + QStringLiteral(".damaged-%1-%2").arg(stamp).arg(n);
    if (!QFile::rename(path, target))
        return {};
    // The journal files belong to the foreign file, never to the fresh store.
    QFile::rename(path + QStringLiteral("-wal"), target + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    return target;
}

// Replaces the damaged store at `path` (open on `connection`) by a fresh one that holds every
// record still readable; the damaged file is kept under a new name. Sets `error` when no fresh
// store could be made.
Recovery recover(Connection &connection, const QString &path, QString *error)
{
    const QStringList tables = boxTables(connection);
    // The rows are copied as stored, so the fresh file takes the damaged one's format. When
    // even that cannot be read, rows in another format fail their checksums and are dropped.
    const int format = connection.format().value_or(storeFormat);
    QList<QPair<QString, QList<RecordStore::Row>>> readable;
    Recovery recovery;
    for (const QString &name : std::as_const(tables)) {
        const QString table = QStringLiteral("\"%1\"").arg(name);
        LoadOutcome rows = readRows(connection, table);
        recovery.kept.append(
            rows.error.isEmpty()
                ? QStringLiteral("%1: %2 records").arg(name).arg(rows.rows.size())
                : QStringLiteral("%1: %2 records, the rest lost (%3)").arg(name).arg(rows.rows.size()).arg(rows.error));
        readable.append({table, std::move(rows.rows)});
    }
    connection.close();
    recovery.movedAside = moveAside(path);
    if (recovery.movedAside.isEmpty()) {
        *error = QStringLiteral("%1 is damaged and cannot be moved aside").arg(path);
        return recovery;
    }
    if (connection.open(path, error) != SQLITE_OK)
        return recovery;
    bool ok = connection.exec("BEGIN IMMEDIATE") == SQLITE_OK && connection.setFormat(format) == SQLITE_OK;
    for (const auto &[table, rows] : std::as_const(readable)) {
        ok = ok && createTable(connection, table);
        // A damaged table can list a key twice: the first reading is kept.
        const QString insert = QStringLiteral("INSERT OR IGNORE INTO %1(key, value) VALUES(?1, ?2)").arg(table);
        for (const RecordStore::Row &row : rows) {
            sqlite3_stmt *statement = ok ? connection.statement(insert) : nullptr;
            if (!statement) {
                ok = false;
                break;
            }
            sqlite3_bind_int64(statement, 1, row.key);
            sqlite3_bind_blob64(statement, 2, row.bytes.constData(), sqlite3_uint64(row.bytes.size()), SQLITE_STATIC);
            ok = sqlite3_step(statement) == SQLITE_DONE;
            sqlite3_reset(statement);
        }
    }
    if (ok && connection.exec("COMMIT") == SQLITE_OK)
        return recovery;
    *error = QStringLiteral("cannot copy what was readable into a fresh store: %1").arg(connection.message());
    connection.exec("ROLLBACK");
    return recovery;
}

void logRecovery(const QString &path, const QString &damage, const Recovery &recovery)
{
    Logger::error(
        QStringLiteral("Error"),
        QStringLiteral("record store %1 is damaged (%2); kept as %3, started a new store with what could be read: %4")
            .arg(path, damage, recovery.movedAside,
                 recovery.kept.isEmpty() ? QStringLiteral("nothing") : recovery.kept.join(QStringLiteral("; "))));
}

} // namespace

class RecordStore::Worker
{
public:
    struct Write
    {
        enum class Op { Put, Clear };
        Op op;
        QString table;
        qint64 key = 0;
        QByteArray bytes;
        std::shared_ptr<QPromise<QString>> done;
    };
    using Task = std::function<void(Connection &)>;

    Worker()
        : m_thread([this] { run(); })
    {}
    ~Worker()
    {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_one();
        m_thread.join();
    }

    void submit(std::variant<Write, Task> job)
    {
        {
            std::lock_guard lock(m_mutex);
            m_queue.push_back(std::move(job));
        }
        m_wake.notify_one();
    }

    template<typename R> QFuture<R> call(std::function<R(Connection &)> work)
    {
        auto promise = std::make_shared<QPromise<R>>();
        promise->start();
        QFuture<R> future = promise->future();
        submit(Task([promise, work = std::move(work)](Connection &connection) {
            promise->addResult(work(connection));
            promise->finish();
        }));
        return future;
    }

private:
    void run()
    {
        for (;;) {
            std::deque<std::variant<Write, Task>> jobs;
            {
                std::unique_lock lock(m_mutex);
                m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
                if (m_queue.empty())
                    break; // stopping, and every queued job is done
                jobs.swap(m_queue);
            }
            std::vector<Write> writes;
            for (auto &job : jobs) {
                if (auto *write = std::get_if<Write>(&job)) {
                    writes.push_back(std::move(*write));
                    continue;
                }
                commit(writes);
                std::get<Task>(job)(m_connection);
            }
            commit(writes);
        }
        m_connection.close();
    }

    // Performs `writes` in order in one transaction and reports each once it is committed.
    void commit(std::vector<Write> &writes)
    {
        if (writes.empty())
            return;
        std::vector<QString> results(writes.size());
        if (!m_connection.isOpen()) {
            std::fill(results.begin(), results.end(), QStringLiteral("the record store is not open"));
        } else {
            size_t begun = 0; // first write of the running transaction
            bool inTransaction = m_connection.exec("BEGIN IMMEDIATE") == SQLITE_OK;
            for (size_t i = 0; i < writes.size(); ++i) {
                if (!inTransaction) {
                    results[i] = m_connection.message();
                    begun = i + 1;
                    inTransaction = m_connection.exec("BEGIN IMMEDIATE") == SQLITE_OK;
                    continue;
                }
                const QString failure = perform(writes[i]);
                if (failure.isEmpty())
                    continue;
                results[i] = failure;
                // Some failures (disk full, I/O) roll the whole transaction back: the writes
                // before this one are then lost too, and must say so.
                if (!m_connection.inTransaction()) {
                    for (size_t j = begun; j < i; ++j)
                        results[j] = failure;
                    begun = i + 1;
                    inTransaction = m_connection.exec("BEGIN IMMEDIATE") == SQLITE_OK;
                }
            }
            if (inTransaction && m_connection.exec("COMMIT") != SQLITE_OK) {
                const QString failure = m_connection.message();
                m_connection.exec("ROLLBACK");
                for (size_t j = begun; j < writes.size(); ++j)
                    results[j] = failure;
            }
        }
        for (size_t i = 0; i < writes.size(); ++i) {
            writes[i].done->addResult(results[i]);
            writes[i].done->finish();
        }
        writes.clear();
    }

    QString perform(const Write &write)
    {
        QString sql;
        switch (write.op) {
        case Write::Op::Put:
            sql = QStringLiteral("INSERT OR REPLACE INTO %1(key, value) VALUES(?1, ?2)").arg(write.table);
            break;
        case Write::Op::Clear:
            sql = QStringLiteral("DELETE FROM %1").arg(write.table);
            break;
        }
        sqlite3_stmt *statement = m_connection.statement(sql);
        if (!statement)
            return m_connection.message();
        if (write.op == Write::Op::Put) {
            sqlite3_bind_int64(statement, 1, write.key);
            sqlite3_bind_blob64(statement, 2, write.bytes.constData(), sqlite3_uint64(write.bytes.size()),
                                SQLITE_STATIC);
        }
        const int rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        return rc == SQLITE_DONE ? QString() : m_connection.message();
    }

    Connection m_connection;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::variant<Write, Task>> m_queue;
    bool m_stopping = false;
    std::thread m_thread; // last: starts once everything above exists
};

RecordStore::RecordStore()
    : m_worker(std::make_unique<Worker>())
{}

RecordStore::~RecordStore() = default;

void RecordStore::registerType(quint8 number, const QString &name)
{
    if (m_types.contains(number))
        throw std::logic_error(QStringLiteral("record type %1 registered twice (%2, %3)")
                                   .arg(number)
                                   .arg(m_types.value(number), name)
                                   .toStdString());
    m_types.insert(number, name);
}

QCoro::Task<void> RecordStore::open(QString directory)
{
    if (!QDir().mkpath(directory))
        throw StoreError(QStringLiteral("cannot create the store directory %1").arg(directory));
    const QString path = QDir(directory).filePath(QLatin1String(fileName));
    // The future is made in its own statement: g++ 12 mishandles temporaries inside co_await.
    QFuture<OpenOutcome> opening = m_worker->call<OpenOutcome>([path](Connection &connection) {
        OpenOutcome result;
        const auto upgraded = [&] {
            if (!result.error.isEmpty() || !connection.isOpen())
                return result;
            Upgrade step = upgrade(connection);
            if (step.damaged && !result.recovery) {
                result.recovery = recover(connection, path, &result.error);
                if (result.error.isEmpty())
                    step = upgrade(connection);
            }
            if (result.error.isEmpty())
                result.error = step.error;
            result.upgraded = step.error.isEmpty() ? step.records : 0;
            return result;
        };
        const int rc = connection.open(path, &result.error);
        if (connection.isOpen() && connection.isReadOnly()) {
            // Nothing can be repaired or upgraded in place: what can be read is read.
            result.readOnly = true;
            return result;
        }
        if (connection.isOpen()) {
            if (!connection.intact())
                result.recovery = recover(connection, path, &result.error);
            return upgraded();
        }
        if (!isDamage(rc))
            return result;
        result.movedAside = moveAside(path);
        if (result.movedAside.isEmpty()) {
            result.error = QStringLiteral("%1 is not a database and cannot be moved aside").arg(path);
            return result;
        }
        result.error.clear();
        connection.open(path, &result.error);
        return upgraded();
    });
    const std::weak_ptr<int> alive = m_alive;
    const OpenOutcome outcome = co_await opening;
    if (alive.expired())
        throw StoreError(QStringLiteral("the record store was closed while opening"));
    if (!outcome.movedAside.isEmpty())
        Logger::error(QStringLiteral("Error"),
                      QStringLiteral("record store %1 was not a readable database; kept as %2, started a new store")
                          .arg(path, outcome.movedAside));
    if (outcome.recovery && !outcome.recovery->movedAside.isEmpty())
        logRecovery(path, QStringLiteral("its integrity check failed"), *outcome.recovery);
    if (!outcome.error.isEmpty())
        throw StoreError(QStringLiteral("cannot open the record store %1: %2").arg(path, outcome.error));
    if (outcome.upgraded > 0)
        Logger::debug(QStringLiteral("record store %1: %2 records of the format without checksums rewritten with them")
                          .arg(path)
                          .arg(outcome.upgraded));
    if (outcome.readOnly)
        Logger::error(QStringLiteral("Error"),
                      QStringLiteral("record store %1 can only be read here: nothing new will be kept").arg(path));
    m_path = path;
    m_open = true;
    m_readOnly = outcome.readOnly;
}

QCoro::Task<QList<RecordStore::Row>> RecordStore::loadBox(QString box)
{
    const QString table = tableOf(box);
    if (!m_open)
        throw StoreError(QStringLiteral("the record store is not open"));
    QFuture<LoadOutcome> loading = m_worker->call<LoadOutcome>([table, path = m_path](Connection &connection) {
        LoadOutcome result = loadRows(connection, table);
        if (!isUnreadable(result.errorCode))
            return result;
        // Damage found while opening the boxes is damage like any other: the boxes read so far
        // were read whole, and the fresh store holds them as they were.
        QString error;
        Recovery recovery = recover(connection, path, &error);
        result = error.isEmpty() ? loadRows(connection, table) : LoadOutcome{error, SQLITE_ERROR, {}, {}};
        result.recovery = std::move(recovery);
        return result;
    });
    const std::weak_ptr<int> alive = m_alive;
    LoadOutcome outcome = co_await loading;
    if (alive.expired())
        throw StoreError(QStringLiteral("the record store was closed while reading the box \"%1\"").arg(box));
    if (outcome.recovery && !outcome.recovery->movedAside.isEmpty())
        logRecovery(m_path, QStringLiteral("reading the box \"%1\" failed").arg(box), *outcome.recovery);
    if (!outcome.error.isEmpty())
        throw StoreError(QStringLiteral("cannot read the box \"%1\": %2").arg(box, outcome.error));
    // A record whose bytes changed or were cut short since they were written is dropped: what
    // it would decode to cannot be trusted. It stays in the file until its key is written again.
    QList<Row> rows;
    rows.reserve(outcome.rows.size());
    for (const Row &row : std::as_const(outcome.rows)) {
        if (std::optional<QByteArray> bytes = unsealed(row.bytes))
            rows.append(Row{row.key, std::move(*bytes)});
        else
            Logger::error(QStringLiteral("Error"),
                          QStringLiteral("record %1 of box \"%2\" fails its checksum; dropped").arg(row.key).arg(box));
    }
    co_return rows;
}

namespace {
std::shared_ptr<QPromise<QString>> startedPromise()
{
    auto promise = std::make_shared<QPromise<QString>>();
    promise->start();
    return promise;
}
} // namespace

QFuture<QString> RecordStore::put(const QString &box, qint64 key, QByteArray bytes)
{
    auto done = startedPromise();
    QFuture<QString> future = done->future();
    m_worker->submit(Worker::Write{Worker::Write::Op::Put, tableOf(box), key, sealed(bytes), std::move(done)});
    return future;
}

QFuture<QString> RecordStore::clear(const QString &box)
{
    auto done = startedPromise();
    QFuture<QString> future = done->future();
    m_worker->submit(Worker::Write{Worker::Write::Op::Clear, tableOf(box), 0, {}, std::move(done)});
    return future;
}

QCoro::Task<void> RecordStore::committed(QFuture<QString> write)
{
    const QString failure = co_await write;
    if (!failure.isEmpty())
        throw StoreError(QStringLiteral("a write to the record store failed: %1").arg(failure));
}

} // namespace corvela
