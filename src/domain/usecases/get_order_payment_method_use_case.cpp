/*
 * Reads the stored last used code first, then loads the methods, and rewrites their default flags
 * only when both succeeded and a code exists.
 */
#include "domain/usecases/get_order_payment_method_use_case.h"

#include <utility>

namespace corvela {

GetOrderPaymentMethodUseCase::GetOrderPaymentMethodUseCase(std::shared_ptr<PaymentRepository> repository)
    : m_repository(std::move(repository))
{}

QCoro::Task<DataState<QList<PaymentMethod>>> GetOrderPaymentMethodUseCase::call()
{
    const std::shared_ptr<PaymentRepository> repository = m_repository;
    auto loadingLastUsed = repository->getLastUsePaymentMethod();
    const DataState<std::optional<QString>> lastUsed = co_await loadingLastUsed;
    auto loadingMethods = repository->getOrderPaymentMethods();
    DataState<QList<PaymentMethod>> methods = co_await loadingMethods;
    if (lastUsed.isSuccess() && lastUsed.data() && methods.isSuccess()) {
        // Assigns every flag, so the back end's default is cleared as well: with B default and A
        // last used, A becomes true and B false.
        for (PaymentMethod &method : methods.data())
            method.isDefault = method.code == *lastUsed.data();
    }
    co_return methods;
}

} // namespace corvela
