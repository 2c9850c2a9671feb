#pragma once
// Promo codes through the ride API.

#include "data/datasources/remote/api_service.h"
#include "domain/repositories/promo_code_repository.h"

#include <memory>

namespace corvela {

class PromoCodeRepositoryImpl : public PromoCodeRepository
{
public:
    explicit PromoCodeRepositoryImpl(std::shared_ptr<ApiServices> api);

    // Sends the pickup's position (none for an empty route) and, for two or more stops, the
    // later stops as "drop_offs".
    QCoro::Task<DataState<QList<PromoCode>>> getPromoCodePage(QString serviceId, QString paymentMethod,
                                                              std::optional<qint64> orderFee,
                                                              std::optional<double> distance, QList<RouteStop> route,
                                                              int pageSize, int offset) override;
    QCoro::Task<DataState<PromoCode>> getPromoCode(QString code) override;

    // The query of one page, as sent.
    static PromoCodePageQuery pageQuery(const QString &serviceId, const QString &paymentMethod,
                                        std::optional<qint64> orderFee, std::optional<double> distance,
                                        const QList<RouteStop> &route, int pageSize, int offset);

private:
    std::shared_ptr<ApiServices> m_api;
};

} // namespace corvela
