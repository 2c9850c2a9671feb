/*
 * Binds each field of a route row to the role name its delegates read; storage, change signals and
 * lookup come from the RecordListModel base.
 */
#include "presentation/widget/route_row_list_model.h"

namespace corvela {

// The base numbers roles by their place in this list, from Qt::UserRole + 1 for text to
// Qt::UserRole + 9 for clearable.
RouteRowListModel::RouteRowListModel(QObject *parent)
    : RecordListModel({{"text", [](const RouteRow &r) { return QVariant(r.text); }},
                       {"kind", [](const RouteRow &r) { return QVariant(int(r.kind)); }},
                       {"hint", [](const RouteRow &r) { return QVariant(r.hint); }},
                       {"label", [](const RouteRow &r) { return QVariant(r.label); }},
                       {"focused", [](const RouteRow &r) { return QVariant(r.focused); }},
                       {"searching", [](const RouteRow &r) { return QVariant(r.searching); }},
                       {"currentLocation", [](const RouteRow &r) { return QVariant(r.currentLocation); }},
                       {"locating", [](const RouteRow &r) { return QVariant(r.locating); }},
                       {"clearable", [](const RouteRow &r) { return QVariant(r.clearable); }}},
                      parent)
{}

} // namespace corvela
