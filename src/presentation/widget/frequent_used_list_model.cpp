/*
 * Shows the stored places that the address state holder publishes. Loading only starts a request;
 * the rows are replaced when a success state arrives, whoever asked for it. Tapping a row sends
 * its place back to be saved and returns it to the caller.
 */
#include "presentation/widget/frequent_used_list_model.h"

#include "core/async/detached.h"
#include "presentation/blocs/add_location/add_location_cubit.h"

#include <algorithm>

namespace corvela {

FrequentUsedListModel::FrequentUsedListModel(AddLocationCubit &cubit, int limit, QObject *parent)
    : RecordListModel({{"title", [](const RouteStop &s) { return QVariant(s.nameWithEntrance()); }},
                       {"address", [](const RouteStop &s) { return QVariant(s.address); }}},
                      parent)
    , m_cubit(&cubit)
    , m_limit(limit)
{
    connect(&cubit, &CubitBase::stateChanged, this, &FrequentUsedListModel::onState);
}

void FrequentUsedListModel::load()
{
    if (m_cubit)
        startDetached(m_cubit->getLocalRouteStops());
}

std::optional<RouteStop> FrequentUsedListModel::select(int row)
{
    if (!isValidRow(row))
        return std::nullopt;
    const RouteStop stop = at(row);
    if (m_cubit)
        startDetached(m_cubit->saveRouteStop(stop));
    return stop;
}

void FrequentUsedListModel::onState()
{
    if (!m_cubit)
        return;
    // Other states of the shared holder, such as those of a search, leave the rows as they are.
    const auto *loaded = std::get_if<GetLocalRouteStopsSuccess>(&m_cubit->state());
    if (!loaded)
        return;
    QList<RouteStop> stops = loaded->routeStops.value_or(QList<RouteStop>());
    // Sorted before the cut so that the newest survive; stops with equal times keep their stored
    // order.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const RouteStop &a, const RouteStop &b) { return a.dateTime > b.dateTime; });
    // A limit of 3 keeps the 3 newest of 5 stops; a negative limit other than `noLimit` leaves
    // none.
    if (m_limit != noLimit && stops.size() > m_limit)
        stops.resize(std::max(m_limit, 0));
    reset(std::move(stops));
}

} // namespace corvela
