#pragma once
// The rows of the route editor as its SearchAddressWidgets show them, one per slot, pickup first.
// The owner decides everything a row shows and when it holds the keyboard; the row only draws
// this and reports what the rider does. Roles: `text` (what the field shows), `kind`
// (SearchView.Type), `hint`, `label` (the field's accessible name), `focused` (the row must hold
// the keyboard), `searching` (the list shows results for this row's text), `currentLocation` (a
// pickup that stands for the found current location), `locating` (that location is still being
// found: the row plays its animation) and `clearable` (the clear button shows).

#include "presentation/widget/record_list_model.h"
#include "presentation/widget/search_view_type.h"

#include <QtQml/qqmlregistration.h>

namespace corvela {

struct RouteRow
{
    QString text;
    SearchViewType kind = SearchViewType::DropOff;
    QString hint;
    QString label;
    bool focused = false;
    bool searching = false;
    bool currentLocation = false;
    bool locating = false;
    bool clearable = false;

    bool operator==(const RouteRow &) const = default;
};

class RouteRowListModel
#ifdef Q_MOC_RUN
    : public corvela::RecordListModelBase // what QML and its tools see (see record_list_model.h)
#else
    : public RecordListModel<RouteRow>
#endif
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("the route editor holds its rows")
public:
    explicit RouteRowListModel(QObject *parent = nullptr);
};

} // namespace corvela
