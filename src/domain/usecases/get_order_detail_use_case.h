/*
 * Takes a bare order id, moves it into the order repository's request and returns that task, so an
 * unknown id is answered however the repository answers it.
 */
#pragma once
// One order of the user, by its id.

#include "core/usecases/usecase.h"
#include "domain/repositories/order_repository.h"

#include <memory>
#include <utility>

namespace corvela {

class GetOrderDetailUseCase : public UseCase<OrderDetail, QString>
{
public:
    explicit GetOrderDetailUseCase(std::shared_ptr<OrderRepository> repository)
        : m_repository(std::move(repository))
    {}

    QCoro::Task<DataState<OrderDetail>> call(QString params) override
    {
        return m_repository->getOrderDetail(std::move(params));
    }

private:
    std::shared_ptr<OrderRepository> m_repository;
};

} // namespace corvela
