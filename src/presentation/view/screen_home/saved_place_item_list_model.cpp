/*
 * Supplies the role getters through which RecordListModel exposes each item; isAdd is worked out
 * from the missing place, not stored as a flag.
 */
#include "presentation/view/screen_home/saved_place_item_list_model.h"

namespace corvela {

SavedPlaceItemListModel::SavedPlaceItemListModel(QObject *parent)
    : RecordListModel({{"caption", [](const SavedPlaceItem &i) { return QVariant(i.caption); }},
                       {"icon", [](const SavedPlaceItem &i) { return QVariant(i.icon); }},
                       {"isAdd", [](const SavedPlaceItem &i) { return QVariant(i.isAdd()); }}},
                      parent)
{}

} // namespace corvela
