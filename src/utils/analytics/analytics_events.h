#pragma once
// The catalogue of analytics events the module reports. A value the module does not have is
// sent as null under its key; list values are texts like "[a,b]".

#include "domain/entities/order_info.h"
#include "domain/entities/route_stop.h"
#include "utils/analytics/analytics_event.h"

#include <QList>
#include <optional>

namespace corvela::AnalyticsEvents {

// Home screen.
AnalyticsEvent homeScreen();
AnalyticsEvent homeSelectDropoffManual();
AnalyticsEvent homeSelectDropoffRecent(const RouteStop &place);
AnalyticsEvent homeSelectDropoffSavedPlace(const RouteStop &stop);
AnalyticsEvent homeNewSavedPlace(const std::optional<QString> &name, const std::optional<QString> &address,
                                 const std::optional<QString> &addressDetail, const std::optional<QString> &contactName,
                                 const std::optional<QString> &phoneNumber);
AnalyticsEvent homeSavedPlacesBack();

// Route editing and destination confirmation.
AnalyticsEvent locationScreen(const QList<std::optional<RouteStop>> &route);
AnalyticsEvent locationChangePickup(const RouteStop &pickup);
AnalyticsEvent locationBack();
AnalyticsEvent locationConfirmPickup(const std::optional<QString> &note, const std::optional<RouteStop> &pickup);

// Booking screen.
AnalyticsEvent placeOrderScreen();
AnalyticsEvent placeOrderPayment();
AnalyticsEvent placeOrderPromo();
AnalyticsEvent placeOrderBookFor();
// `confirmed`: the removing button was pressed (else the keeping one).
AnalyticsEvent placeOrderBookForCancel(const std::optional<QString> &name, const std::optional<QString> &phone,
                                       bool confirmed);
AnalyticsEvent placeOrderBack();
AnalyticsEvent placeOrderAddStop(const QList<RouteStop> &route);
// The rider chose another service in the ride chooser.
AnalyticsEvent placeOrderChangeService(const QString &serviceId);

// The Book button. Throws std::invalid_argument when the order has fewer than two stops.
AnalyticsEvent placeOrderBookCreated(const QString &orderId, const OrderInfo &order);
AnalyticsEvent placeOrderBook(const OrderInfo &order);
// The booking data of the two events above, keys in the order the host reads them.
Json bookingData(const std::optional<QString> &orderId, const OrderInfo &order);

// Sends the event `build` makes; when building fails, logs "Error" and sends nothing.
template<typename Build> void track(Build &&build);

} // namespace corvela::AnalyticsEvents

#include "core/logger.h"

template<typename Build> void corvela::AnalyticsEvents::track(Build &&build)
{
    try {
        build().send();
    } catch (const std::exception &e) {
        Logger::error(QStringLiteral("Error"), QString::fromUtf8(e.what()));
    }
}
