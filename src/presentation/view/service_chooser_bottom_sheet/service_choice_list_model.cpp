/*
 * Maps each ServiceChoiceRow to the roles of a row in the ride chooser. The texts arrive already
 * formatted and translated by ServiceChooserWidget, so the getters only pass them on. The
 * exception is `selectable`, which is worked out from errorText: giving a row an error text also
 * blocks its choice, with no second flag to keep in step.
 */
#include "presentation/view/service_chooser_bottom_sheet/service_choice_list_model.h"

namespace corvela {

// The QML delegates bind to these role names, so a rename here needs the same change there.
ServiceChoiceListModel::ServiceChoiceListModel(QObject *parent)
    : RecordListModel({{"serviceId", [](const ServiceChoiceRow &r) { return QVariant(r.serviceId); }},
                       {"name", [](const ServiceChoiceRow &r) { return QVariant(r.name); }},
                       {"iconUrl", [](const ServiceChoiceRow &r) { return QVariant(r.iconUrl); }},
                       {"seatsText", [](const ServiceChoiceRow &r) { return QVariant(r.seatsText); }},
                       {"etaText", [](const ServiceChoiceRow &r) { return QVariant(r.etaText); }},
                       {"feeText", [](const ServiceChoiceRow &r) { return QVariant(r.feeText); }},
                       {"subtotalText", [](const ServiceChoiceRow &r) { return QVariant(r.subtotalText); }},
                       {"errorText", [](const ServiceChoiceRow &r) { return QVariant(r.errorText); }},
                       {"pricing", [](const ServiceChoiceRow &r) { return QVariant(r.pricing); }},
                       {"selectable", [](const ServiceChoiceRow &r) { return QVariant(r.selectable()); }},
                       {"selected", [](const ServiceChoiceRow &r) { return QVariant(r.selected); }}},
                      parent)
{}

} // namespace corvela
