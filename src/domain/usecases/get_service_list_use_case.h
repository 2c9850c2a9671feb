/*
 * Sends a latitude and longitude to the order repository and returns its task for the service
 * providers there, unfiltered.
 */
#pragma once
// The ride services offered at a point.

#include "core/usecases/usecase.h"
#include "domain/repositories/order_repository.h"
#include "domain/usecases/params/location_params.h"

#include <memory>
#include <utility>

namespace corvela {

class GetServiceListUseCase : public UseCase<QList<ServiceProvider>, LocationParams>
{
public:
    explicit GetServiceListUseCase(std::shared_ptr<OrderRepository> repository)
        : m_repository(std::move(repository))
    {}

    QCoro::Task<DataState<QList<ServiceProvider>>> call(LocationParams params) override
    {
        // The order repository answers this, not the location one, although the input is a point.
        return m_repository->getServiceList(params.lat, params.lng);
    }

private:
    std::shared_ptr<OrderRepository> m_repository;
};

} // namespace corvela
