#pragma once
// The contacts suggested under the name field: roles `name` (display name) and `phone` (the
// first phone number as stored).

#include "core/platform/contacts_service.h"
#include "presentation/widget/record_list_model.h"

#include <QtQml/qqmlregistration.h>

namespace corvela {

class ContactSuggestionListModel
#ifdef Q_MOC_RUN
    : public corvela::RecordListModelBase // what QML and its tools see (see record_list_model.h)
#else
    : public RecordListModel<DeviceContact>
#endif
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the for-other-booking screen holds its suggestions")
public:
    explicit ContactSuggestionListModel(QObject *parent = nullptr);
};

} // namespace corvela
