#pragma once
// The recent places a home screen offers: roles `name` (the stop's name with its entrance) and
// `address` (the full address).

#include "domain/entities/route_stop.h"
#include "presentation/widget/record_list_model.h"

#include <QtQml/qqmlregistration.h>

namespace corvela {

class RecentPlaceListModel
#ifdef Q_MOC_RUN
    : public corvela::RecordListModelBase // what QML and its tools see (see record_list_model.h)
#else
    : public RecordListModel<RouteStop>
#endif
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the home screen's controller holds its recent places")
public:
    explicit RecentPlaceListModel(QObject *parent = nullptr);
};

} // namespace corvela
