#pragma once
// The user's payment methods and the one they used last.

#include "core/resources/data_state.h"
#include "domain/entities/payment_method.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace corvela {

class PaymentRepository
{
public:
    virtual ~PaymentRepository() = default;

    // The code of the last used method; nothing when none was stored.
    virtual QCoro::Task<DataState<std::optional<QString>>> getLastUsePaymentMethod() = 0;
    virtual QCoro::Task<DataState<QList<PaymentMethod>>> getOrderPaymentMethods() = 0;
    virtual QCoro::Task<DataState<Unit>> saveLastUsePaymentMethod(QString code) = 0;
};

} // namespace corvela
