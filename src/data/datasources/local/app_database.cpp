/*
 * Derives each user's store folder and opens the store in steps: the folder, the record types,
 * four boxes, then the two data-access objects built on them. The boxes wait in locals until all
 * have opened, and m_orderDao is set last, so it doubles as the sign that opening succeeded. A
 * failure part way leaves that sign unset, and a later call runs the steps again.
 */
#include "data/datasources/local/app_database.h"

#include "config/settings.h"

#include <QCryptographicHash>
#include <QDir>

namespace corvela {

AppDatabase::AppDatabase(QString directory)
    : m_directory(directory.isEmpty() ? Settings::current().dataFolder() : std::move(directory))
{}

// Members go in reverse order of declaration: m_alive first, then the data-access objects, the
// boxes they refer to, and the store last.
AppDatabase::~AppDatabase() = default;

QString AppDatabase::directoryFor(const std::optional<QString> &userId, const QString &base)
{
    const QDir root(base.isEmpty() ? Settings::current().dataFolder() : base);
    if (!userId)
        return root.filePath(QStringLiteral("users/no-user"));
    // Cut to 32 hex digits, 128 bits. A changed prefix or length would send known users to another
    // folder. No digest can equal "no-user", which has letters beyond f.
    const QByteArray digest =
        QCryptographicHash::hash("corvela-user:" + userId->toUtf8(), QCryptographicHash::Sha256).toHex().left(32);
    return root.filePath(QStringLiteral("users/") + QString::fromLatin1(digest));
}

QCoro::Task<void> AppDatabase::initDb()
{
    if (m_orderDao)
        co_return;
    // Each step may resume after this database was destroyed: stop there.
    const std::weak_ptr<int> alive = m_alive;
    const auto closed = [] { return StoreError(QStringLiteral("the local database was closed while opening")); };
    auto openingStore = m_store.open(m_directory);
    co_await openingStore;
    if (alive.expired())
        throw closed();
    // Skipped when an earlier call registered the types and then failed. One type stands for all
    // five, as nothing suspends between the registrations.
    if (!m_store.isRegistered<AutoCompleteProperties>()) {
        m_store.registerAdapter<AutoCompleteProperties>();
        m_store.registerAdapter<RouteStop>();
        m_store.registerAdapter<Geometry>();
        m_store.registerAdapter<PendingOrder>();
        m_store.registerAdapter<Entrance>();
    }
    auto openingRouteStops = Box<RouteStop>::open(m_store, QStringLiteral("route_stop"));
    auto routeStops = co_await openingRouteStops;
    if (alive.expired())
        throw closed();
    auto openingAutoComplete = Box<AutoCompleteProperties>::open(m_store, QStringLiteral("auto_complete"));
    auto autoComplete = co_await openingAutoComplete;
    if (alive.expired())
        throw closed();
    auto openingPendingOrders = Box<PendingOrder>::open(m_store, QStringLiteral("pending_order"));
    auto pendingOrders = co_await openingPendingOrders;
    if (alive.expired())
        throw closed();
    auto openingSentOrders = Box<PendingOrder>::open(m_store, QStringLiteral("pending_order_sent"));
    auto sentOrders = co_await openingSentOrders;
    if (alive.expired())
        throw closed();
    // Nothing suspends from here on, so other code sees none of the boxes or all of them.
    m_routeStops = std::move(routeStops);
    m_autoComplete = std::move(autoComplete);
    m_pendingOrders = std::move(pendingOrders);
    m_sentOrders = std::move(sentOrders);
    m_autoCompleteDao = std::make_unique<AutoCompleteDao>(*m_routeStops);
    m_orderDao = std::make_unique<OrderDao>(*m_pendingOrders, *m_sentOrders);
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
