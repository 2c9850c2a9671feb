#pragma once
// The ride chooser's controller: every service offered at the pickup with its seats, its price for
// this ride and its nearest driver's arrival time, filled in as the answers come. Choosing a
// service closes the sheet and hands the service's id over; a service the back end refused for
// this ride cannot be chosen; any other way of closing hands over nothing.

#include "core/resources/data_state.h"
#include "domain/entities/estimated_fee_data.h"
#include "domain/entities/eta.h"
#include "domain/entities/service_provider.h"
#include "presentation/view/screen_context.h"
#include "presentation/view/service_chooser_bottom_sheet/service_choice_list_model.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace corvela {

class Route;

class ServiceChooserWidget : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("shown through ServiceChooserBottomSheet::show")
    Q_PROPERTY(corvela::ServiceChoiceListModel *services READ services CONSTANT FINAL)
public:
    // Where the sheet's figures come from: one estimate of every listed service, and the arrival
    // time of one service's nearest driver.
    struct Sources
    {
        std::function<QCoro::Task<DataState<QList<EstimatedFeeData>>>()> estimate;
        std::function<QCoro::Task<DataState<Eta>>(QString serviceId)> arrivalOf;
    };
    using ChooseAction = std::function<void(const QString &serviceId)>;

    // `currentEta` is the arrival time already known for the current service, if any.
    ServiceChooserWidget(ScreenContext context, const QList<ServiceProvider> &services, const QString &currentServiceId,
                         std::optional<double> currentEta, Sources sources, ChooseAction onChoose);

    void setRoute(Route *route) { m_route = route; }

    ServiceChoiceListModel *services() { return &m_services; }

    // Asks for every price (one request) and every arrival time not yet known.
    void start();
    // The row at `row`: closes the sheet and hands the service over, when it can be chosen.
    Q_INVOKABLE void choose(int row);
    // Dragged down or tapped outside: closes without choosing.
    Q_INVOKABLE void dismiss();

private:
    QCoro::Task<> loadPrices();
    QCoro::Task<> loadArrival(QString serviceId);
    int rowOf(const QString &serviceId) const;
    void close();

    ScreenContext m_context;
    Sources m_sources;
    ChooseAction m_onChoose;
    ServiceChoiceListModel m_services;
    QPointer<Route> m_route;
};

} // namespace corvela
