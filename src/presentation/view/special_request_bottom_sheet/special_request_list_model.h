#pragma once
// The offered special requests of the sheet, each with whether it is in the selection: roles
// `name`, `title` (name, and price when there is one), `description`, `iconUrl`, `learnMoreUrl`
// (empty: no link) and `selected`.

#include "domain/entities/special_request.h"
#include "presentation/widget/record_list_model.h"

#include <QtQml/qqmlregistration.h>

namespace corvela {

struct SpecialRequestRow
{
    SpecialRequest request;
    QString title;
    bool selected = false;
};

class SpecialRequestListModel
#ifdef Q_MOC_RUN
    : public corvela::RecordListModelBase // what QML and its tools see (see record_list_model.h)
#else
    : public RecordListModel<SpecialRequestRow>
#endif
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the special-requests sheet holds its requests")
public:
    explicit SpecialRequestListModel(QObject *parent = nullptr);
};

} // namespace corvela
