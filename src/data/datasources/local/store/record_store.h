#pragma once
// The embedded record store: one SQLite file of named boxes, each box a table of
// (integer key, record bytes in the value encoding of value_codec.h behind their CRC-32). A
// record that fails its checksum is dropped when its box is loaded, with a log line; a file
// written before records had checksums is rewritten with them when it is opened.
//
// Every SQLite call runs on the store's own writer thread, one job after another in the order
// in which they were asked for. Writes queued together are committed in one transaction, and
// each write's future finishes only after its transaction has been committed, so a write
// reported done survives the process being killed. Typed, in-memory access is `Box<T>`.

#include "data/datasources/local/store/value_codec.h"

#include <QByteArray>
#include <QFuture>
#include <QList>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <memory>

namespace corvela {

class RecordStore
{
public:
    static constexpr auto fileName = "corvela_store.sqlite";

    RecordStore();
    // Performs the writes still queued, then closes the file.
    ~RecordStore();
    RecordStore(const RecordStore &) = delete;
    RecordStore &operator=(const RecordStore &) = delete;

    // Opens the store file in `directory`, creating both when needed. A file that is not a
    // database is kept under a new name (".damaged-<UTC time>") and a fresh store is created in
    // its place; that is logged as an error. So is a damaged database (found now, or while a box
    // is loaded), except that the fresh store then holds every record that could still be read.
    // A file that can be read but not written beside is opened for reading only (logged).
    // Throws StoreError when no store can be opened.
    QCoro::Task<void> open(QString directory);
    bool isOpen() const { return m_open; }
    // Opened for reading only (a read-only or full folder): every write fails with its error.
    bool isReadOnly() const { return m_readOnly; }

    // Declares a record type; opening a box of an undeclared type is a programming error, and
    // so is declaring two types under one number.
    template<StoredRecord T> void registerAdapter()
    {
        registerType(RecordAdapter<T>::typeNumber, QLatin1String(RecordAdapter<T>::typeName));
    }
    template<StoredRecord T> bool isRegistered() const { return m_types.contains(RecordAdapter<T>::typeNumber); }

    struct Row
    {
        qint64 key = 0;
        QByteArray bytes;
    };
    // Creates the box's table when needed and reads all its rows in key order. Box names are
    // lower-case identifiers chosen by the code ([a-z][a-z0-9_]*).
    QCoro::Task<QList<Row>> loadBox(QString box);

    // Queued writes. Each future holds an empty text once the write is committed, or the
    // reason it failed.
    QFuture<QString> put(const QString &box, qint64 key, QByteArray bytes);
    QFuture<QString> clear(const QString &box);

    // Waits for a queued write; throws StoreError when it failed.
    static QCoro::Task<void> committed(QFuture<QString> write);

    class Worker;

private:
    void registerType(quint8 number, const QString &name);

    QString m_path; // of the open store file
    std::unique_ptr<Worker> m_worker;
    // Lets a coroutine that resumes after the store was destroyed notice it.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    QHash<quint8, QString> m_types;
    bool m_open = false;
    bool m_readOnly = false;
};

} // namespace corvela
