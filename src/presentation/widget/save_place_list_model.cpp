/*
 * Exposes a saved place's name and address as roles, leaving rows and change signals to the base
 * model.
 */
#include "presentation/widget/save_place_list_model.h"

namespace corvela {

SavePlaceListModel::SavePlaceListModel(QObject *parent)
    : RecordListModel({{"name", [](const SavePlace &p) { return QVariant(p.name); }},
                       {"address", [](const SavePlace &p) { return QVariant(p.address); }}},
                      parent)
{}

} // namespace corvela
