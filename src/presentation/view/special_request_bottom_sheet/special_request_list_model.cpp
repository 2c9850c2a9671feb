/*
 * Maps each row of the sheet to the roles its cards read, with one small getter per role.
 */
#include "presentation/view/special_request_bottom_sheet/special_request_list_model.h"

namespace corvela {

// An absent icon or link becomes an empty string, so QML gets text either way; `title` comes
// ready-made from the row.
SpecialRequestListModel::SpecialRequestListModel(QObject *parent)
    : RecordListModel(
          {{"name", [](const SpecialRequestRow &r) { return QVariant(r.request.name); }},
           {"title", [](const SpecialRequestRow &r) { return QVariant(r.title); }},
           {"description", [](const SpecialRequestRow &r) { return QVariant(r.request.description); }},
           {"iconUrl", [](const SpecialRequestRow &r) { return QVariant(r.request.iconUrl.value_or(QString())); }},
           {"learnMoreUrl",
            [](const SpecialRequestRow &r) { return QVariant(r.request.descriptionUrl.value_or(QString())); }},
           {"selected", [](const SpecialRequestRow &r) { return QVariant(r.selected); }}},
          parent)
{}

} // namespace corvela
