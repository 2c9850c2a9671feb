#pragma once
// One named box of the record store: every record of one type, held in memory in key order.
// Reads are answered from memory, which holds what is committed: writes are committed in call
// order on the store's writer thread, and change memory only once their commit succeeded
// (their tasks complete then). A failed write leaves memory as it was.

#include "core/logger.h"
#include "data/datasources/local/store/record_store.h"

#include <QCoroTask>

#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>

namespace corvela {

template<StoredRecord T> class Box
{
public:
    // Opens box `name` of the (open) store and reads all its records. A stored record that
    // cannot be read stays in the file untouched, is logged, and makes `values()` fail until
    // it is overwritten or cleared.
    static QCoro::Task<std::unique_ptr<Box>> open(RecordStore &store, QString name)
    {
        if (!store.isRegistered<T>())
            throw std::logic_error(std::string("record type not registered: ") + RecordAdapter<T>::typeName);
        auto loading = store.loadBox(name);
        const QList<RecordStore::Row> rows = co_await loading;
        std::unique_ptr<Box> box(new Box(store, name));
        for (const RecordStore::Row &row : rows) {
            Entry entry;
            try {
                entry.record = decodeRecord<T>(row.bytes);
                remember(*entry.record, row.key);
            } catch (const StoreError &e) {
                entry.damage = e.message();
                Logger::error(QStringLiteral("Error"), box->describe(row.key, entry.damage));
            }
            box->m_entries.emplace_hint(box->m_entries.end(), row.key, std::move(entry));
        }
        if (!rows.isEmpty())
            box->keyGiven(rows.last().key);
        co_return box;
    }

    const QString &name() const { return m_name; }
    qsizetype size() const { return qsizetype(m_entries.size()); }
    bool containsKey(qint64 key) const { return m_entries.contains(key); }
    // The key the next added record gets: one above every key given so far (keys are not given
    // twice in a run), or, once the largest key possible was given, the lowest key that is
    // neither stored nor being written.
    qint64 nextKey() const
    {
        if (m_nextKey)
            return *m_nextKey;
        qint64 key = 0;
        while (m_entries.contains(key) || m_writing.contains(key))
            ++key; // stops before the box holds 2^63 records
        return key;
    }

    // The readable record under `key`; null when there is none or it is damaged.
    const T *find(qint64 key) const
    {
        const auto it = m_entries.find(key);
        return it == m_entries.end() || !it->second.record ? nullptr : &*it->second.record;
    }

    // Every record in key order. Throws StoreError when a stored record cannot be read.
    QList<T> values() const
    {
        QList<T> out;
        out.reserve(size());
        for (const auto &[key, entry] : m_entries) {
            if (!entry.record)
                throw StoreError(describe(key, entry.damage));
            out.append(*entry.record);
        }
        return out;
    }

    // Calls `visit(key, record)` for every readable record in key order.
    template<typename F> void forEachReadable(F &&visit) const
    {
        for (const auto &[key, entry] : m_entries) {
            if (entry.record)
                visit(key, *entry.record);
        }
    }

    // Stores `record` under `key`, replacing what was there; it then carries that key.
    QCoro::Task<void> put(qint64 key, T record)
    {
        remember(record, key);
        keyGiven(key);
        QFuture<QString> write = m_store.put(m_name, key, encodeRecord(record));
        const auto writing = m_writing.insert(key);
        const std::weak_ptr<int> alive = m_alive;
        auto committing = RecordStore::committed(std::move(write));
        try {
            co_await std::move(committing);
        } catch (const StoreError &) {
            if (!alive.expired())
                m_writing.erase(writing);
            throw;
        }
        if (alive.expired())
            co_return; // committed; the box that would list it is gone
        m_writing.erase(writing);
        m_entries.insert_or_assign(key, Entry{std::move(record), {}});
    }

    // Removes every record; keys already given are not given again in this run.
    QCoro::Task<void> clear()
    {
        const std::weak_ptr<int> alive = m_alive;
        auto committing = RecordStore::committed(m_store.clear(m_name));
        co_await std::move(committing);
        if (!alive.expired())
            m_entries.clear();
    }

private:
    struct Entry
    {
        std::optional<T> record;
        QString damage; // why the stored bytes could not be read
    };

    Box(RecordStore &store, QString name)
        : m_store(store)
        , m_name(std::move(name))
    {}

    static void remember(T &record, qint64 key)
    {
        if constexpr (requires { record.storeKey = std::optional<qint64>(key); })
            record.storeKey = key;
    }

    // Keeps later keys above `key`, without overflowing past the largest key.
    void keyGiven(qint64 key)
    {
        if (!m_nextKey)
            return;
        if (key == std::numeric_limits<qint64>::max())
            m_nextKey.reset();
        else
            m_nextKey = qMax(*m_nextKey, key + 1);
    }

    QString describe(qint64 key, const QString &damage) const
    {
        return QStringLiteral("record %1 of box \"%2\" cannot be read: %3").arg(key).arg(m_name, damage);
    }

    RecordStore &m_store;
    QString m_name;
    std::map<qint64, Entry> m_entries;   // committed records
    std::multiset<qint64> m_writing;     // keys of puts not committed yet
    std::optional<qint64> m_nextKey = 0; // none once the largest key was given
    // Lets a write that completes after the box was destroyed notice it.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace corvela
