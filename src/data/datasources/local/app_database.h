#pragma once
// The module's local database: opens the record store at start-up and holds the two
// data-access objects. One instance for the whole run.

#include "data/datasources/local/adapters/auto_complete_properties_adapter.h"
#include "data/datasources/local/adapters/geometry_adapter.h"
#include "data/datasources/local/daos/auto_complete_dao.h"
#include "data/datasources/local/daos/order_dao.h"
#include "data/datasources/local/store/box.h"
#include "data/datasources/local/store/record_store.h"

#include <QCoroTask>

#include <memory>
#include <optional>

namespace corvela {

class AppDatabase
{
public:
    // The store lives in `directory`; empty means the module's data folder (Settings::dataFolder).
    explicit AppDatabase(QString directory = {});

    // The folder of the store that belongs to the user `userId` (the configuration's "user_id";
    // none for a configuration without one) under `base` (empty: the module's data folder,
    // Settings::dataFolder). Riders sharing a phone never see each other's recent places or pending order.
    // The folder is named after a digest of the id, which is a phone number.
    static QString directoryFor(const std::optional<QString> &userId, const QString &base = {});
    // Performs the writes still queued before closing.
    ~AppDatabase();
    AppDatabase(const AppDatabase &) = delete;
    AppDatabase &operator=(const AppDatabase &) = delete;

    // Opens the store, declares the record types and opens every box, reading it into memory.
    // Throws StoreError when the store cannot be opened. A second call does nothing.
    QCoro::Task<void> initDb();

    // Whether `initDb` has succeeded: without it nothing is read or kept.
    bool isOpen() const { return m_orderDao != nullptr; }
    // Whether what is saved is kept: open, and not for reading only.
    bool keepsWrites() const { return isOpen() && !m_store.isReadOnly(); }

    // Both throw StoreError before `initDb` has succeeded.
    AutoCompleteDao &autoCompleteDao();
    OrderDao &orderDao();

private:
    QString m_directory;
    RecordStore m_store;
    std::unique_ptr<Box<RouteStop>> m_routeStops;
    std::unique_ptr<Box<AutoCompleteProperties>> m_autoComplete;
    std::unique_ptr<Box<PendingOrder>> m_pendingOrders;
    std::unique_ptr<Box<PendingOrder>> m_sentOrders;
    std::unique_ptr<AutoCompleteDao> m_autoCompleteDao;
    std::unique_ptr<OrderDao> m_orderDao;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0); // see initDb
};

} // namespace corvela
