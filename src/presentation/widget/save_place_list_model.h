#pragma once
// The saved places a SavePlaceWidget shows: roles `name` and `address`.

#include "domain/entities/save_place.h"
#include "presentation/widget/record_list_model.h"

#include <QtQml/qqmlregistration.h>

namespace corvela {

class SavePlaceListModel
#ifdef Q_MOC_RUN
    : public corvela::RecordListModelBase // what QML and its tools see (see record_list_model.h)
#else
    : public RecordListModel<SavePlace>
#endif
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a screen's controller holds its saved places")
public:
    explicit SavePlaceListModel(QObject *parent = nullptr);
};

} // namespace corvela
