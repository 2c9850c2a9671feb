#pragma once
// Promo codes that apply to an order, and single codes by their id.

#include "core/resources/data_state.h"
#include "domain/entities/promo_code.h"
#include "domain/entities/route_stop.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace corvela {

class PromoCodeRepository
{
public:
    virtual ~PromoCodeRepository() = default;

    // One page for an order: its service, payment method code, fee and route (pickup first).
    virtual QCoro::Task<DataState<QList<PromoCode>>>
    getPromoCodePage(QString serviceId, QString paymentMethod, std::optional<qint64> orderFee,
                     std::optional<double> distance, QList<RouteStop> route, int pageSize, int offset) = 0;
    virtual QCoro::Task<DataState<PromoCode>> getPromoCode(QString code) = 0;
};

} // namespace corvela
