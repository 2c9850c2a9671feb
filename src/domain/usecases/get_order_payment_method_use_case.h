#pragma once
// The user's payment methods, with the one used last marked as default.

#include "core/usecases/usecase.h"
#include "domain/repositories/payment_repository.h"

#include <memory>

namespace corvela {

class GetOrderPaymentMethodUseCase : public NoParamsUseCase<QList<PaymentMethod>>
{
public:
    explicit GetOrderPaymentMethodUseCase(std::shared_ptr<PaymentRepository> repository);

    // With a last used code stored, exactly the methods with that code are default (none when
    // no method has it); otherwise the back end's defaults stand.
    QCoro::Task<DataState<QList<PaymentMethod>>> call() override;

private:
    std::shared_ptr<PaymentRepository> m_repository;
};

} // namespace corvela
