#pragma once
// The special-requests sheet's controller: the offered requests of the chosen service and the
// selection being made. Only the right-hand icon of a card toggles it; "apply" closes the sheet and
// hands the selection over in selection order; any other way of closing hands over nothing.

#include "domain/entities/special_request.h"
#include "presentation/view/special_request_bottom_sheet/special_request_list_model.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace corvela {

class Route;

class SpecialRequestsWidget : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("shown through SpecialRequestBottomSheet::show")
    Q_PROPERTY(corvela::SpecialRequestListModel *requests READ requests CONSTANT FINAL)
public:
    using ApplyAction = std::function<void(const QList<SpecialRequest> &)>;

    SpecialRequestsWidget(QList<SpecialRequest> availableRequests, const QList<SpecialRequest> &selectedRequests,
                          QString currency, ApplyAction onApply);

    void setRoute(Route *route) { m_route = route; }

    SpecialRequestListModel *requests() { return &m_requests; }
    // The selection in its order: the starting one, then requests in the order they were added.
    const QList<SpecialRequest> &selection() const { return m_selection; }

    // The right-hand icon of the card at `row`.
    Q_INVOKABLE void toggle(int row);
    // The "learn_more" link of the card at `row`: the page opens through the host.
    Q_INVOKABLE void learnMore(int row);
    Q_INVOKABLE void apply();
    // Dragged down: closes without applying.
    Q_INVOKABLE void dismiss();

    // "Name - ₫5,000", or the name alone for a request without a price.
    static QString titleOf(const SpecialRequest &request, const QString &currency);

private:
    void close();
    qsizetype selectedIndex(const QString &id) const;

    QList<SpecialRequest> m_selection;
    ApplyAction m_onApply;
    SpecialRequestListModel m_requests;
    QPointer<Route> m_route;
};

} // namespace corvela
