#pragma once
// The services of the ride chooser, one row each in the back end's order: roles `serviceId`,
// `name`, `iconUrl`, `seatsText`, `etaText` (empty while unknown), `feeText` (empty while the price
// is on its way), `subtotalText` (the price before discount, empty unless it differs), `errorText`
// (why the service cannot be had for this ride), `pricing` (its price is on its way), `selectable`
// and `selected` (the order's service).

#include "presentation/widget/record_list_model.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace corvela {

struct ServiceChoiceRow
{
    QString serviceId;
    QString name;
    QString iconUrl;
    QString seatsText;
    QString etaText;
    QString feeText;
    QString subtotalText;
    QString errorText;
    bool pricing = true;
    bool selected = false;

    // A service the back end refused for this ride cannot be chosen.
    bool selectable() const { return errorText.isEmpty(); }
};

class ServiceChoiceListModel
#ifdef Q_MOC_RUN
    : public corvela::RecordListModelBase // what QML and its tools see (see record_list_model.h)
#else
    : public RecordListModel<ServiceChoiceRow>
#endif
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the ride chooser holds its services")
public:
    explicit ServiceChoiceListModel(QObject *parent = nullptr);
};

} // namespace corvela
