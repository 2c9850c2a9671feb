/*
 * Supplies stop names through the base model's role table, but works out each icon on request from
 * the row and the current row count. The data override answers the icon role itself and hands
 * everything else to the base.
 */
#include "presentation/widget/route_stop_list_model.h"

namespace corvela {

namespace {
// The role whose value is computed from the row's position rather than from its record.
constexpr int iconRole = Qt::UserRole + 2;
} // namespace

// The icon entry only registers the role's name, and must stay second to match iconRole.
RouteStopListModel::RouteStopListModel(QObject *parent)
    : RecordListModel({{"name", [](const RouteStop &s) { return QVariant(s.nameWithEntrance()); }},
                       {"icon", [](const RouteStop &) { return QVariant(); }}},
                      parent)
{}

QString RouteStopListModel::iconFor(int index, int count)
{
    if (index == 0)
        return QStringLiteral("res/image/ic_pickup.png");
    // With three stops, row 1 gets the numbered image instead.
    if (index == 1 && count == 2)
        return QStringLiteral("res/image/ic_drop_off.png");
    if (index == 1)
        return QStringLiteral("res/image/ic_one_drop_off.png");
    if (index == 2)
        return QStringLiteral("res/image/ic_two_drop_off.png");
    return QStringLiteral("res/image/ic_drop_off.png");
}

QVariant RouteStopListModel::data(const QModelIndex &index, int role) const
{
    if (role == iconRole && index.isValid() && isValidRow(index.row()))
        return iconFor(index.row(), rowCount());
    return RecordListModel::data(index, role);
}

} // namespace corvela
