/*
 * Forwards a driver's code and a service id to the order repository and hands back its task, so
 * the driver or the failure reaches the caller unchanged.
 */
#pragma once
// The driver behind a book-now code.

#include "core/usecases/usecase.h"
#include "domain/repositories/order_repository.h"
#include "domain/usecases/params/get_driver_info_book_now_params.h"

#include <memory>
#include <utility>

namespace corvela {

class GetDriverInfoBookNowUseCase : public UseCase<DriverInfoBookNow, GetDriverInfoBookNowParams>
{
public:
    explicit GetDriverInfoBookNowUseCase(std::shared_ptr<OrderRepository> repository)
        : m_repository(std::move(repository))
    {}

    QCoro::Task<DataState<DriverInfoBookNow>> call(GetDriverInfoBookNowParams params) override
    {
        // Both strings are moved out of the by-value params, which are not read again.
        return m_repository->getDriverInfoBookNow(std::move(params.code), std::move(params.serviceId));
    }

private:
    std::shared_ptr<OrderRepository> m_repository;
};

} // namespace corvela
