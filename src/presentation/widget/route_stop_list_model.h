#pragma once
// The stops a RouteStopsWidget shows: roles `name` (the stop's name with its entrance) and `icon`
// (the image of the stop's role, which depends on its position and on how many stops there are).

#include "domain/entities/route_stop.h"
#include "presentation/widget/record_list_model.h"

#include <QtQml/qqmlregistration.h>

namespace corvela {

class RouteStopListModel
#ifdef Q_MOC_RUN
    : public corvela::RecordListModelBase // what QML and its tools see (see record_list_model.h)
#else
    : public RecordListModel<RouteStop>
#endif
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("a screen's controller holds its stops")
public:
    explicit RouteStopListModel(QObject *parent = nullptr);

    // The image of the stop at `index` in a route of `count` stops: the pickup first; a single
    // drop-off plain; numbered drop-offs only when there are two of them.
    static QString iconFor(int index, int count);

    // Replaces the stops. Use this (or reset): every row's icon depends on the count. The same
    // stops again change nothing: the views keep their rows.
    void setStops(const QList<RouteStop> &stops)
    {
        if (stops != records())
            reset(stops);
    }

    QVariant data(const QModelIndex &index, int role) const override;
};

} // namespace corvela
