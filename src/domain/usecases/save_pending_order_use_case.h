#pragma once
// Keeps `order` as the one pending order.

#include "core/usecases/usecase.h"
#include "domain/repositories/order_repository.h"

#include <memory>

namespace corvela {

class SavePendingOrderUseCase : public UseCase<Unit, PendingOrder>
{
public:
    explicit SavePendingOrderUseCase(std::shared_ptr<OrderRepository> repository);

    // Deletes every stored pending order, waits for that, then saves; answers the save's result.
    QCoro::Task<DataState<Unit>> call(PendingOrder params) override;

private:
    std::shared_ptr<OrderRepository> m_repository;
};

} // namespace corvela
