/*
 * Joins two sources behind one interface: the list of payment methods is fetched from the API
 * client, while the code of the last used one is read from and written to the preferences.
 */
#pragma once
// Payment methods through the ride API; the last used one in the preferences.

#include "data/datasources/local/shared_preferences_wrapper.h"
#include "data/datasources/remote/api_service.h"
#include "domain/repositories/payment_repository.h"

#include <memory>

namespace corvela {

class PaymentRepositoryImpl : public PaymentRepository
{
public:
    PaymentRepositoryImpl(std::shared_ptr<ApiServices> api, std::shared_ptr<SharedPreferencesWrapper> preferences);

    QCoro::Task<DataState<std::optional<QString>>> getLastUsePaymentMethod() override;
    QCoro::Task<DataState<QList<PaymentMethod>>> getOrderPaymentMethods() override;
    // By value, so the string can be moved into the running call.
    QCoro::Task<DataState<Unit>> saveLastUsePaymentMethod(QString code) override;

private:
    std::shared_ptr<ApiServices> m_api;
    std::shared_ptr<SharedPreferencesWrapper> m_preferences;
};

} // namespace corvela
