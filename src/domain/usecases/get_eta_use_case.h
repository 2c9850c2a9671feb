#pragma once
// The arrival time of the driver nearest to the pickup.

#include "core/usecases/usecase.h"
#include "domain/repositories/order_repository.h"
#include "domain/usecases/params/get_eta_params.h"

#include <memory>
#include <optional>

namespace corvela {

class GetEtaUseCase : public UseCase<Eta, GetEtaParams>
{
public:
    explicit GetEtaUseCase(std::shared_ptr<OrderRepository> repository);

    // Fails without error when no driver is near; then the estimator is not asked.
    QCoro::Task<DataState<Eta>> call(GetEtaParams params) override;

    // The driver closest to (lat, lng) by plane distance on raw degrees: the first of equally
    // close ones; one whose distance is not a number never. Nothing for an empty list.
    static std::optional<NearByDriver> nearestDriver(const QList<NearByDriver> &drivers, double lat, double lng);

private:
    std::shared_ptr<OrderRepository> m_repository;
};

} // namespace corvela
