#pragma once
// The order being booked. A plain mutable record that the booking changes in place; its stop
// list is a shared object, so the booking screen's markers and every clone see the same stops.

#include "domain/entities/estimated_fee.h"
#include "domain/entities/for_other_booking_info.h"
#include "domain/entities/payment_method.h"
#include "domain/entities/pending_order.h"
#include "domain/entities/route_stop.h"
#include "domain/entities/service_provider.h"
#include "domain/entities/special_request.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace corvela {

using SharedRouteStops = std::shared_ptr<QList<RouteStop>>;

// The fields that callers may give by name; absent unless given.
struct OrderInfoExtras
{
    std::optional<ServiceProvider> service = std::nullopt;
    std::optional<PaymentMethod> paymentMethod = std::nullopt;
    std::optional<EstimatedFee> estimatedFee = std::nullopt;
    std::optional<double> eta = std::nullopt;
    std::optional<ForOtherBookingInfo> forOtherBooking = std::nullopt;
    std::optional<QString> booknowSupplierId = std::nullopt;
    std::optional<QList<SpecialRequest>> requests = std::nullopt;
};

// What an estimate is asked for. An estimate fits an order only while the order's inputs are still
// these: an order is never created with a price estimated for another route, method, code or set
// of requests.
struct EstimateInputs
{
    std::optional<QString> serviceId;
    std::optional<PaymentMethod> paymentMethod;
    QString promoCode; // empty when none
    QList<RouteStop> stops;
    QList<SpecialRequest> requests;
    bool operator==(const EstimateInputs &) const = default;
};

class OrderInfo
{
public:
    using Extras = OrderInfoExtras;

    // A new, empty stop list.
    OrderInfo();
    // Takes the given list object as this order's stop list (shared, not copied).
    OrderInfo(std::optional<QString> promoCode, SharedRouteStops path, Extras extras = {});
    // Makes a new stop list object holding `path`.
    OrderInfo(std::optional<QString> promoCode, QList<RouteStop> path, Extras extras = {});

    std::optional<ServiceProvider> service;
    std::optional<PaymentMethod> paymentMethod;
    std::optional<EstimatedFee> estimatedFee; // cleared when the estimate reports an error
    std::optional<QString> promoCode;
    SharedRouteStops path; // never null; index 0 is the pickup
    QString orderType = QStringLiteral("ride-hailing");
    std::optional<double> eta;
    std::optional<QString> booknowSupplierId;
    std::optional<ForOtherBookingInfo> forOtherBooking;
    std::optional<QList<SpecialRequest>> requests; // absent means none

    const QList<RouteStop> &stops() const { return *path; }

    // The single gate of booking.
    bool isValid() const;
    // The last estimate rejected a non-empty promo code.
    bool hasInvalidPromoCode() const;
    // Keeps only the selected requests of the chosen service, in their order.
    void validateRequests();
    // A copy sharing this order's stop list object; every other field is the copy's own.
    OrderInfo clone() const { return *this; }
    // Nothing unless valid; the stops are copied, the creation time is now.
    std::optional<PendingOrder> toPendingOrder() const;
    // What an estimate for this order is asked for, as the order is now.
    EstimateInputs estimateInputs() const;
    // The order as it is sent to be created: a stop list of its own, whose pickup carries the
    // other passenger's contact when there is one. This order and its stops stay as they are, so
    // a passenger removed after a failed creation does not ride along with the next one.
    OrderInfo forCreation() const;
};

} // namespace corvela
