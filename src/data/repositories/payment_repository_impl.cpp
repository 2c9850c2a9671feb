/*
 * Wraps each request in a lambda for handleException, which awaits it and turns a thrown error
 * into a failed DataState. The lambda holds its own shared_ptr, so the collaborator stays alive if
 * this repository is released during the call.
 */
#include "data/repositories/payment_repository_impl.h"

#include "data/repositories/repository_mixin.h"

namespace corvela {

PaymentRepositoryImpl::PaymentRepositoryImpl(std::shared_ptr<ApiServices> api,
                                             std::shared_ptr<SharedPreferencesWrapper> preferences)
    : m_api(std::move(api))
    , m_preferences(std::move(preferences))
{}

QCoro::Task<DataState<std::optional<QString>>> PaymentRepositoryImpl::getLastUsePaymentMethod()
{
    return handleException([preferences = m_preferences] { return preferences->getLastPaymentMethod(); });
}

QCoro::Task<DataState<QList<PaymentMethod>>> PaymentRepositoryImpl::getOrderPaymentMethods()
{
    return handleException([api = m_api] { return api->getOrderPaymentMethods(); });
}

QCoro::Task<DataState<Unit>> PaymentRepositoryImpl::saveLastUsePaymentMethod(QString code)
{
    // The code moves into the lambda, which lives in handleException's coroutine frame, so a
    // reference to it stays valid until the write ends.
    return handleException(
        [preferences = m_preferences, code = std::move(code)] { return preferences->setLastPaymentMethod(code); });
}

} // namespace corvela
