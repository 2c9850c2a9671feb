#pragma once
// The recently used stops (box "route_stop"), listed again as frequent places.

#include "data/datasources/local/adapters/route_stop_adapter.h"
#include "data/datasources/local/store/box.h"

#include <QCoroTask>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <utility>

namespace corvela {

class AutoCompleteDao
{
public:
    explicit AutoCompleteDao(Box<RouteStop> &box);

    // Every stored stop in the order in which it was first added; fails when one is damaged.
    QCoro::Task<QList<RouteStop>> getRouteStops() const;

    // Stores `stop`: under its own key when it is already a record of the box; else in place
    // of the first stored stop (in key order) at exactly the same lat and lng; else appended.
    // Answers the stored stop, carrying its key, once the write is committed.
    QCoro::Task<RouteStop> setRouteStop(RouteStop stop);

private:
    using Position = std::pair<double, double>;

    std::optional<qint64> firstKeyAt(const RouteStop &stop) const;
    void index(qint64 key, const RouteStop &stop);
    void unindex(qint64 key);

    Box<RouteStop> &m_box;
    // Keys of the readable stops by exact position, so finding the first one needs no scan.
    // NaN equals nothing, so such stops are never found; -0.0 and 0.0 are one position.
    std::map<Position, std::set<qint64>> m_keysByPosition;
    // Where each indexed key was last saved (its write may not be committed yet).
    std::map<qint64, Position> m_positionOfKey;
    // Lets a save that completes after this object was destroyed notice it.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace corvela
