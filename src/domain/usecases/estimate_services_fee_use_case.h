#pragma once
// The price of the order's route for several services at once: one request, one entry per service.

#include "core/usecases/usecase.h"
#include "domain/repositories/order_repository.h"
#include "domain/usecases/params/estimate_services_fee_params.h"

#include <memory>
#include <utility>

namespace corvela {

class EstimateServicesFeeUseCase : public UseCase<QList<EstimatedFeeData>, EstimateServicesFeeParams>
{
public:
    explicit EstimateServicesFeeUseCase(std::shared_ptr<OrderRepository> repository)
        : m_repository(std::move(repository))
    {}

    QCoro::Task<DataState<QList<EstimatedFeeData>>> call(EstimateServicesFeeParams params) override
    {
        return m_repository->estimateServicesFee(std::move(params.orderInfo), std::move(params.serviceIds));
    }

private:
    std::shared_ptr<OrderRepository> m_repository;
};

} // namespace corvela
