/*
 * Holds the state of a booking while it is put together, and derives from it what other steps
 * need: a pending order to store, the inputs of a fee estimate, and a copy to send. The stop list
 * sits behind a shared pointer, so copies of an OrderInfo see the same route; forCreation() is
 * where that sharing is cut.
 */
#include "domain/entities/order_info.h"

#include <QDateTime>

namespace corvela {

OrderInfo::OrderInfo()
    : path(std::make_shared<QList<RouteStop>>())
{}

// A null path is replaced by a new empty list, since the methods below dereference it without a
// check.
OrderInfo::OrderInfo(std::optional<QString> promoCode, SharedRouteStops path, Extras extras)
    : service(std::move(extras.service))
    , paymentMethod(std::move(extras.paymentMethod))
    , estimatedFee(std::move(extras.estimatedFee))
    , promoCode(std::move(promoCode))
    , path(path ? std::move(path) : std::make_shared<QList<RouteStop>>())
    , eta(extras.eta)
    , booknowSupplierId(std::move(extras.booknowSupplierId))
    , forOtherBooking(std::move(extras.forOtherBooking))
    , requests(std::move(extras.requests))
{}

// Moves the stops into a list of its own, shared with no other holder yet.
OrderInfo::OrderInfo(std::optional<QString> promoCode, QList<RouteStop> path, Extras extras)
    : OrderInfo(std::move(promoCode), std::make_shared<QList<RouteStop>>(std::move(path)), std::move(extras))
{}

bool OrderInfo::isValid() const
{
    return service && paymentMethod && estimatedFee && path->size() >= 2 && !hasInvalidPromoCode();
}

bool OrderInfo::hasInvalidPromoCode() const
{
    // A promo error counts only while a code is set: an error text left beside an empty code does
    // not block the order.
    return promoCode && !promoCode->isEmpty() && estimatedFee && estimatedFee->promoErrorMessage &&
           !estimatedFee->promoErrorMessage->isEmpty();
}

void OrderInfo::validateRequests()
{
    // Absent requests stay absent. Present ones end as a list, which is empty when no service is
    // chosen or none of them belongs to it.
    if (!requests)
        return;
    QList<SpecialRequest> kept;
    if (service) {
        for (const auto &request : *requests)
            if (request.serviceId == service->id)
                kept.append(request);
    }
    requests = std::move(kept);
}

std::optional<PendingOrder> OrderInfo::toPendingOrder() const
{
    // Past this check service, paymentMethod and estimatedFee are known to be set, so they can be
    // dereferenced below.
    if (!isValid())
        return std::nullopt;
    PendingOrder order;
    order.serviceId = service->id;
    order.serviceName = service->name;
    order.paymentMethodCode = paymentMethod->code;
    order.totalPrice = estimatedFee->totalPrice;
    order.currency = estimatedFee->currency;
    order.promoCode = promoCode;
    order.routeStops = *path;
    order.createdAt = QDateTime::currentMSecsSinceEpoch();
    return order;
}

EstimateInputs OrderInfo::estimateInputs() const
{
    EstimateInputs inputs;
    if (service)
        inputs.serviceId = service->id;
    inputs.paymentMethod = paymentMethod;
    // An absent promo code and an empty one give the same input, as do absent and empty requests.
    inputs.promoCode = promoCode.value_or(QString());
    inputs.stops = *path;
    inputs.requests = requests.value_or(QList<SpecialRequest>{});
    return inputs;
}

OrderInfo OrderInfo::forCreation() const
{
    OrderInfo sent = *this;
    // The copy above still points to the original list. Without a new one, the passenger's name
    // and phone written below would appear in the caller's route too.
    sent.path = std::make_shared<QList<RouteStop>>(*path);
    if (forOtherBooking && !sent.path->isEmpty()) {
        RouteStop &pickup = (*sent.path)[0];
        pickup.name = forOtherBooking->name;
        pickup.mobile = forOtherBooking->phone;
    }
    return sent;
}

} // namespace corvela
