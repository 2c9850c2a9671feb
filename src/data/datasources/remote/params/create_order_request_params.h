#pragma once
// The body of order creation, built from the order being booked plus the host's attribution
// data.

#include "core/json/json_reader.h"
#include "domain/entities/estimated_fee.h"
#include "domain/entities/order_info.h"
#include "domain/entities/payment_method.h"
#include "domain/entities/route_stop.h"
#include "domain/entities/service_provider.h"
#include "domain/entities/special_request.h"

#include <QList>
#include <QString>

#include <optional>

namespace corvela {

struct CreateOrderRequestParams
{
    std::optional<ServiceProvider> service;
    std::optional<PaymentMethod> paymentMethod;
    std::optional<EstimatedFee> estimatedFee;
    std::optional<QString> promoCode;
    QList<RouteStop> path;
    QString orderType = QStringLiteral("ride-hailing");
    std::optional<QString> booknowSupplierId;
    std::optional<QList<SpecialRequest>> requests;
    // The host's attribution data: an object of any values; only "conversion_data" and
    // "appsflyer_id" are sent.
    std::optional<Json> conversionData;

    // Copies what the order needs; the arrival estimate and the other passenger are not sent
    // (the passenger travels in the pickup stop).
    static CreateOrderRequestParams fromEntity(const OrderInfo &info);

    // Ten keys in a fixed order, and "conversion_data" and "appsflyer_id" after them only when
    // there is attribution data.
    Json toJson() const;
};

} // namespace corvela
