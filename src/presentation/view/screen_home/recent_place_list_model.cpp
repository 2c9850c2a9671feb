/*
 * Supplies the two role getters through which RecordListModel exposes each recent stop, with an
 * entrance-aware name and plain address.
 */
#include "presentation/view/screen_home/recent_place_list_model.h"

namespace corvela {

RecentPlaceListModel::RecentPlaceListModel(QObject *parent)
    : RecordListModel({{"name", [](const RouteStop &s) { return QVariant(s.nameWithEntrance()); }},
                       {"address", [](const RouteStop &s) { return QVariant(s.address); }}},
                      parent)
{}

} // namespace corvela
