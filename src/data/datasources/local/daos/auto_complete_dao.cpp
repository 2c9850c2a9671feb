/*
 * Saves stops to the box and keeps two maps beside it, position to keys and key to position, so
 * that a repeated place reuses its record. The constructor fills the maps from the box; each save
 * then updates them before its write and restores them if the write fails. The maps can therefore
 * run ahead of the box while a write is pending.
 */
#include "data/datasources/local/daos/auto_complete_dao.h"

#include <cmath>

namespace corvela {

namespace {
// NaN would break the ordering that std::map relies on, so such positions stay out of both maps.
bool indexable(const RouteStop &stop)
{
    return !std::isnan(stop.lat) && !std::isnan(stop.lng);
}
} // namespace

AutoCompleteDao::AutoCompleteDao(Box<RouteStop> &box)
    : m_box(box)
{
    m_box.forEachReadable([this](qint64 key, const RouteStop &stop) { index(key, stop); });
}

QCoro::Task<QList<RouteStop>> AutoCompleteDao::getRouteStops() const
{
    co_return m_box.values();
}

QCoro::Task<RouteStop> AutoCompleteDao::setRouteStop(RouteStop stop)
{
    // With keys 3 and 7 stored at one position, a stop without a key saved there replaces record
    // 3.
    qint64 key;
    if (stop.storeKey && m_box.containsKey(*stop.storeKey))
        key = *stop.storeKey;
    else if (const auto same = firstKeyAt(stop))
        key = *same;
    else
        key = m_box.nextKey();
    // Indexed at once, so a second save to this place made before the write is committed finds it.
    unindex(key);
    index(key, stop);
    stop.storeKey = key;
    const std::weak_ptr<int> alive = m_alive;
    auto writing = m_box.put(key, stop);
    try {
        co_await std::move(writing);
    } catch (const StoreError &) {
        // The box still holds what was there before: index that again.
        if (!alive.expired()) {
            // A key that was new has no stored record, so it ends up in neither map.
            unindex(key);
            if (const RouteStop *stored = m_box.find(key))
                index(key, *stored);
        }
        throw;
    }
    co_return stop;
}

std::optional<qint64> AutoCompleteDao::firstKeyAt(const RouteStop &stop) const
{
    if (!indexable(stop))
        return std::nullopt;
    const auto it = m_keysByPosition.find(Position(stop.lat, stop.lng));
    if (it == m_keysByPosition.end())
        return std::nullopt;
    // Never an empty set: unindex drops a position along with its last key.
    return *it->second.begin();
}

void AutoCompleteDao::index(qint64 key, const RouteStop &stop)
{
    if (!indexable(stop))
        return;
    const Position position(stop.lat, stop.lng);
    // Does not remove the key from an earlier position; a caller moving a key must call unindex
    // first.
    m_keysByPosition[position].insert(key);
    m_positionOfKey.insert_or_assign(key, position);
}

void AutoCompleteDao::unindex(qint64 key)
{
    const auto known = m_positionOfKey.find(key);
    if (known == m_positionOfKey.end())
        return;
    const auto it = m_keysByPosition.find(known->second);
    m_positionOfKey.erase(known);
    if (it == m_keysByPosition.end())
        return;
    it->second.erase(key);
    if (it->second.empty())
        m_keysByPosition.erase(it);
}

} // namespace corvela
