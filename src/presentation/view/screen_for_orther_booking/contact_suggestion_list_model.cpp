/*
 * Gives each contact its two roles; value(0) yields an empty phone when the contact has no number,
 * where indexing would fail.
 */
#include "presentation/view/screen_for_orther_booking/contact_suggestion_list_model.h"

namespace corvela {

ContactSuggestionListModel::ContactSuggestionListModel(QObject *parent)
    : RecordListModel({{"name", [](const DeviceContact &c) { return QVariant(c.displayName); }},
                       {"phone", [](const DeviceContact &c) { return QVariant(c.phones.value(0)); }}},
                      parent)
{}

} // namespace corvela
