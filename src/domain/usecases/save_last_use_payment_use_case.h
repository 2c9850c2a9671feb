/*
 * Hands a payment method's code to the payment repository for storing and returns that task.
 */
#pragma once
// Remembers the code of the payment method used last.

#include "core/usecases/usecase.h"
#include "domain/repositories/payment_repository.h"

#include <memory>
#include <utility>

namespace corvela {

class SaveLastUsePaymentUseCase : public UseCase<Unit, QString>
{
public:
    explicit SaveLastUsePaymentUseCase(std::shared_ptr<PaymentRepository> repository)
        : m_repository(std::move(repository))
    {}

    QCoro::Task<DataState<Unit>> call(QString params) override
    {
        // Must be the method's code, not its label: GetOrderPaymentMethodUseCase compares the
        // stored text with PaymentMethod::code.
        return m_repository->saveLastUsePaymentMethod(std::move(params));
    }

private:
    std::shared_ptr<PaymentRepository> m_repository;
};

} // namespace corvela
