#pragma once
// The home screen's row of saved places and add items: roles `caption`, `icon` and `isAdd`.

#include "presentation/view/screen_home/saved_place_item.h"
#include "presentation/widget/record_list_model.h"

#include <QtQml/qqmlregistration.h>

namespace corvela {

class SavedPlaceItemListModel
#ifdef Q_MOC_RUN
    : public corvela::RecordListModelBase // what QML and its tools see (see record_list_model.h)
#else
    : public RecordListModel<SavedPlaceItem>
#endif
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the home screen's controller holds its saved places")
public:
    explicit SavedPlaceItemListModel(QObject *parent = nullptr);
};

} // namespace corvela
