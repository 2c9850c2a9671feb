#pragma once
// The body of the fee estimate, built from the order being booked.

#include "core/json/json_reader.h"
#include "data/datasources/remote/params/service_request_params.h"
#include "data/models/route_stop_model.h"
#include "domain/entities/order_info.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvela {

struct EstimateFeeRequestParams
{
    qint64 orderTime = 0;                 // the module always sends 0
    std::optional<QString> paymentMethod; // the method's create-order code
    QList<RouteStopModel> path;
    QList<ServiceRequestParams> services; // one, except in the ride chooser's estimate
    std::optional<QString> promoCode;

    static EstimateFeeRequestParams fromOrderInfo(const OrderInfo &info);
    // The same route, payment method and promo code priced for each of `serviceIds`, in that order;
    // the order's selected requests go with its own service only (they belong to it).
    static EstimateFeeRequestParams forServices(const OrderInfo &info, const QStringList &serviceIds);

    // "order_time", "payment_method" (null when absent), "path", "services", "promo_code"
    // ("" when absent).
    Json toJson() const;
};

} // namespace corvela
