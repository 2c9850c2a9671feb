#include "data/datasources/local/app_database.h"

#include <QStandardPaths>

namespace corvela {

AppDatabase::AppDatabase(QString directory)
    : m_directory(directory.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : std::move(directory))
{
}

AppDatabase::~AppDatabase() = default;

QCoro::Task<void> AppDatabase::initDb()
{
    if (m_orderDao)
        co_return;
    co_await m_store.open(m_directory);
    if (!m_store.isRegistered<AutoCompleteProperties>()) {
        m_store.registerAdapter<AutoCompleteProperties>();
        m_store.registerAdapter<RouteStop>();
        m_store.registerAdapter<Geometry>();
        m_store.registerAdapter<PendingOrder>();
        m_store.registerAdapter<Entrance>();
    }
    m_routeStops = co_await Box<RouteStop>::open(m_store, QStringLiteral("route_stop"));
    m_autoComplete = co_await Box<AutoCompleteProperties>::open(m_store, QStringLiteral("auto_complete"));
    m_pendingOrders = co_await Box<PendingOrder>::open(m_store, QStringLiteral("pending_order"));
    m_autoCompleteDao = std::make_unique<AutoCompleteDao>(*m_routeStops);
    m_orderDao = std::make_unique<OrderDao>(*m_pendingOrders);
}

AutoCompleteDao &AppDatabase::autoCompleteDao()
{
    if (!m_autoCompleteDao)
        throw StoreError(QStringLiteral("the local database is not open"));
    return *m_autoCompleteDao;
}

OrderDao &AppDatabase::orderDao()
{
    if (!m_orderDao)
        throw StoreError(QStringLiteral("the local database is not open"));
    return *m_orderDao;
}

} // namespace corvela
