/*
 * Builds the query of a promo code page from the booking's state and runs it, or the lookup of a
 * single code, through handleException, which reports errors as a failed DataState. pageQuery is
 * static and touches no member, so the query can be computed without a repository.
 */
#include "data/repositories/promo_code_repository_impl.h"

#include "core/json/json_reader.h"
#include "data/repositories/repository_mixin.h"

namespace corvela {

PromoCodeRepositoryImpl::PromoCodeRepositoryImpl(std::shared_ptr<ApiServices> api)
    : m_api(std::move(api))
{}

PromoCodePageQuery PromoCodeRepositoryImpl::pageQuery(const QString &serviceId, const QString &paymentMethod,
                                                      std::optional<qint64> orderFee, std::optional<double> distance,
                                                      const QList<RouteStop> &route, int pageSize, int offset)
{
    PromoCodePageQuery query;
    query.serviceId = serviceId;
    query.paymentMethod = paymentMethod;
    query.orderFee = orderFee;
    query.distance = distance;
    // The guard is needed because first() must not be called on an empty list.
    if (!route.isEmpty()) {
        query.lat = route.first().lat;
        query.lng = route.first().lng;
    }
    if (route.size() >= 2) {
        Json dropOffs = Json::array();
        // Starts at 1 because stop 0 is the pickup, already sent as lat and lng. A route (10.7,
        // 106.6), (10.8, 106.7) gives the text [{"lat":10.8,"lng":106.7}].
        for (qsizetype i = 1; i < route.size(); ++i)
            dropOffs.push_back(Json{{"lat", route[i].lat}, {"lng", route[i].lng}});
        query.dropOffs = QString::fromStdString(dropOffs.dump());
    }
    query.count = pageSize;
    query.offset = offset;
    return query;
}

QCoro::Task<DataState<QList<PromoCode>>>
PromoCodeRepositoryImpl::getPromoCodePage(QString serviceId, QString paymentMethod, std::optional<qint64> orderFee,
                                          std::optional<double> distance, QList<RouteStop> route, int pageSize,
                                          int offset)
{
    // The query is complete before the call starts, so the lambda carries it and the client, and
    // needs neither this object nor the parameters.
    return handleException([api = m_api, query = pageQuery(serviceId, paymentMethod, orderFee, distance, route,
                                                           pageSize, offset)] { return api->getPromoCodePage(query); });
}

QCoro::Task<DataState<PromoCode>> PromoCodeRepositoryImpl::getPromoCode(QString code)
{
    return handleException([api = m_api, code = std::move(code)] { return api->getPromoCode(code); });
}

} // namespace corvela
