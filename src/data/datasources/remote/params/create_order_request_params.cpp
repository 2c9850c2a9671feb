/*
 * Copies an order into optional fields, then writes them as the JSON body that creates it. Values
 * the order lacks are still written, as null or an empty list, so the first ten keys are in every
 * body. Stops and special requests get their JSON from their own models.
 */
#include "data/datasources/remote/params/create_order_request_params.h"

#include "core/json/json_write.h"
#include "data/models/route_stop_model.h"
#include "data/models/special_request_model.h"

namespace corvela {

CreateOrderRequestParams CreateOrderRequestParams::fromEntity(const OrderInfo &info)
{
    // orderType keeps its default and conversionData stays unset here, so the attribution keys
    // appear only if the caller fills conversionData before toJson.
    CreateOrderRequestParams p;
    p.service = info.service;
    p.paymentMethod = info.paymentMethod;
    p.estimatedFee = info.estimatedFee;
    p.promoCode = info.promoCode;
    p.path = info.stops();
    p.booknowSupplierId = info.booknowSupplierId;
    p.requests = info.requests;
    return p;
}

namespace {
// The member of an attribution object; null when it lacks the key (or is no object at all).
Json memberOrNull(const Json &object, const char *key)
{
    if (!object.is_object())
        return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? Json(nullptr) : *it;
}
} // namespace

Json CreateOrderRequestParams::toJson() const
{
    Json out = Json::object();
    out["service_id"] = service ? toJsonValue(service->id) : Json(nullptr);
    Json stops = Json::array();
    for (const auto &stop : path)
        stops.push_back(RouteStopModel::fromEntity(stop).toJson());
    out["path"] = std::move(stops);
    out["payment_method"] = paymentMethod ? toJsonValue(paymentMethod->getCreateOrderMethodCode()) : Json(nullptr);
    out["method_id"] = paymentMethod ? toJsonValue(paymentMethod->methodId) : Json(nullptr);
    out["total_pay"] = estimatedFee ? toJsonValue(estimatedFee->totalPay) : Json(nullptr);
    out["order_type"] = toJsonValue(orderType);
    // Absent requests and an empty selection both end as []; this key is not sent as null.
    Json list = Json::array();
    if (requests)
        for (const auto &r : *requests)
            list.push_back(SpecialRequestModel::fromEntity(r).toJson());
    out["requests"] = std::move(list);
    out["promo_code"] = toJsonValue(promoCode);
    out["booknow_supplier_id"] = toJsonValue(booknowSupplierId);
    out["allowed_vehicles"] = service ? toJsonValue(service->defaultVehicles) : Json(nullptr);
    // With {"appsflyer_id": "a1"} the body gets that id and a null "conversion_data"; a value that
    // is no object gives two nulls.
    if (conversionData) {
        out["conversion_data"] = memberOrNull(*conversionData, "conversion_data");
        out["appsflyer_id"] = memberOrNull(*conversionData, "appsflyer_id");
    }
    return out;
}

} // namespace corvela
