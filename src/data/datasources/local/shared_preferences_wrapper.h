#pragma once
// The module's only access to the platform's preference store (QSettings of the application, in
// a file that keeps the values' types): the last chosen payment method and the special-request
// tooltip count.

#include <QCoroTask>
#include <QSettings>
#include <QString>

#include <memory>
#include <optional>

namespace corvela {

class SharedPreferencesWrapper
{
public:
    SharedPreferencesWrapper(QString lastPaymentMethodKey = QStringLiteral("key_last_payment_method"),
                             QString specialRequestTooltipSeenKey = QStringLiteral("key_special_request_tooltip_seen"));

    // Every operation throws StoreError when the store fails or holds a value of another type
    // under the key.
    QCoro::Task<std::optional<QString>> getLastPaymentMethod() const;
    QCoro::Task<void> setLastPaymentMethod(QString code);
    // 1 when nothing is stored.
    QCoro::Task<qint64> getSpecialRequestTooltipSeen() const;
    // Stores the count read as above plus one.
    QCoro::Task<void> increaseSpecialRequestTooltipSeen();

    // The store itself, as every operation opens it.
    static std::unique_ptr<QSettings> openStore();

private:
    std::optional<QString> readLastPaymentMethod() const;
    qint64 readTooltipSeen() const;

    QString m_lastPaymentMethodKey;
    QString m_specialRequestTooltipSeenKey;
};

} // namespace corvela
