#include "data/datasources/local/daos/auto_complete_dao.h"

#include <cmath>

namespace corvela {

namespace {
bool indexable(const RouteStop &stop)
{
    return !std::isnan(stop.lat) && !std::isnan(stop.lng);
}
} // namespace

AutoCompleteDao::AutoCompleteDao(Box<RouteStop> &box) : m_box(box)
{
    m_box.forEachReadable([this](qint64 key, const RouteStop &stop) { index(key, stop); });
}

QCoro::Task<QList<RouteStop>> AutoCompleteDao::getRouteStops() const
{
    co_return m_box.values();
}

QCoro::Task<RouteStop> AutoCompleteDao::setRouteStop(RouteStop stop)
{
    qint64 key;
    if (stop.storeKey && m_box.containsKey(*stop.storeKey))
        key = *stop.storeKey;
    else if (const auto same = firstKeyAt(stop))
        key = *same;
    else
        key = m_box.nextKey();
    unindex(key);
    index(key, stop);
    stop.storeKey = key;
    co_await m_box.put(key, stop);
    co_return stop;
}

std::optional<qint64> AutoCompleteDao::firstKeyAt(const RouteStop &stop) const
{
    if (!indexable(stop))
        return std::nullopt;
    const auto it = m_keysByPosition.find(Position(stop.lat, stop.lng));
    if (it == m_keysByPosition.end())
        return std::nullopt;
    return *it->second.begin();
}

void AutoCompleteDao::index(qint64 key, const RouteStop &stop)
{
    if (indexable(stop))
        m_keysByPosition[Position(stop.lat, stop.lng)].insert(key);
}

void AutoCompleteDao::unindex(qint64 key)
{
    const RouteStop *old = m_box.find(key);
    if (!old || !indexable(*old))
        return;
    const auto it = m_keysByPosition.find(Position(old->lat, old->lng));
    if (it == m_keysByPosition.end())
        return;
    it->second.erase(key);
    if (it->second.empty())
        m_keysByPosition.erase(it);
}

} // namespace corvela
