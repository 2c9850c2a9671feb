/*
 * Forwards the order to the repository and returns its task unchanged. The order comes by value,
 * yet its stop list is still the caller's shared object, so later changes to those stops show
 * through.
 */
#pragma once
// The price of a route for each service.

#include "core/usecases/usecase.h"
#include "domain/repositories/order_repository.h"

#include <memory>
#include <utility>

namespace corvela {

class EstimateFeeUseCase : public UseCase<QList<EstimatedFeeData>, OrderInfo>
{
public:
    explicit EstimateFeeUseCase(std::shared_ptr<OrderRepository> repository)
        : m_repository(std::move(repository))
    {}

    QCoro::Task<DataState<QList<EstimatedFeeData>>> call(OrderInfo orderInfo) override
    {
        return m_repository->estimateFee(std::move(orderInfo));
    }

private:
    std::shared_ptr<OrderRepository> m_repository;
};

} // namespace corvela
