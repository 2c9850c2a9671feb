/*
 * Builds the fee estimate body from an order, for its own service or for a list of services.
 * forServices starts from the result of fromOrderInfo and replaces the service list alone, so
 * route, payment code and promo code are the same in both. toJson then writes the fields out.
 */
#include "data/datasources/remote/params/estimate_fee_request_params.h"

#include "core/json/json_write.h"
#include "data/models/special_request_model.h"

namespace corvela {

EstimateFeeRequestParams EstimateFeeRequestParams::fromOrderInfo(const OrderInfo &info)
{
    EstimateFeeRequestParams p;
    if (info.paymentMethod)
        p.paymentMethod = info.paymentMethod->getCreateOrderMethodCode();
    // An order without a service still yields one entry, with an empty id; forServices relies on
    // that entry when it calls first().
    ServiceRequestParams service{info.service ? info.service->id : QString(), std::nullopt};
    if (info.requests) {
        QList<Json> requests;
        for (const auto &r : *info.requests)
            requests.append(SpecialRequestModel::fromEntity(r).toJson());
        service.requests = std::move(requests);
    }
    p.services = {std::move(service)};
    for (const auto &stop : info.stops())
        p.path.append(RouteStopModel::fromEntity(stop));
    p.promoCode = info.promoCode;
    return p;
}

EstimateFeeRequestParams EstimateFeeRequestParams::forServices(const OrderInfo &info, const QStringList &serviceIds)
{
    EstimateFeeRequestParams p = fromOrderInfo(info);
    // A copy, not a reference, because clear() destroys the entry it came from.
    const ServiceRequestParams own = p.services.first();
    p.services.clear();
    // With own id "a" and ids "b", "a", the result is "b" without requests, then "a" with the
    // order's; an empty id list leaves no services.
    for (const QString &id : serviceIds)
        p.services.append(id == own.id ? own : ServiceRequestParams{id, std::nullopt});
    return p;
}

Json EstimateFeeRequestParams::toJson() const
{
    Json out = Json::object();
    out["order_time"] = orderTime;
    out["payment_method"] = toJsonValue(paymentMethod);
    Json stops = Json::array();
    for (const auto &stop : path)
        stops.push_back(stop.toJson());
    out["path"] = std::move(stops);
    Json list = Json::array();
    for (const auto &s : services)
        list.push_back(s.toJson());
    out["services"] = std::move(list);
    out["promo_code"] = toJsonValue(promoCode.value_or(QString()));
    return out;
}

} // namespace corvela
