#include "data/datasources/local/app_database.h"

#include <QStandardPaths>

namespace corvela {

AppDatabase::AppDatabase(QString directory)
    : m_directory(directory.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                      : std::move(directory))
{}

AppDatabase::~AppDatabase() = default;

QCoro::Task<void> AppDatabase::initDb()
{
    if (m_orderDao)
        co_return;
    // Each step may resume after this database was destroyed: stop there.
    const std::weak_ptr<int> alive = m_alive;
    const auto closed = [] { return StoreError(QStringLiteral("the local database was closed while opening")); };
    co_await m_store.open(m_directory);
    if (alive.expired())
        throw closed();
    if (!m_store.isRegistered<AutoCompleteProperties>()) {
        m_store.registerAdapter<AutoCompleteProperties>();
        m_store.registerAdapter<RouteStop>();
        m_store.registerAdapter<Geometry>();
        m_store.registerAdapter<PendingOrder>();
        m_store.registerAdapter<Entrance>();
    }
    auto routeStops = co_await Box<RouteStop>::open(m_store, QStringLiteral("route_stop"));
    if (alive.expired())
        throw closed();
    auto autoComplete = co_await Box<AutoCompleteProperties>::open(m_store, QStringLiteral("auto_complete"));
    if (alive.expired())
        throw closed();
    auto pendingOrders = co_await Box<PendingOrder>::open(m_store, QStringLiteral("pending_order"));
    if (alive.expired())
        throw closed();
    m_routeStops = std::move(routeStops);
    m_autoComplete = std::move(autoComplete);
    m_pendingOrders = std::move(pendingOrders);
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
