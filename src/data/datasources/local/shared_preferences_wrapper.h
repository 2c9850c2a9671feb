#pragma once
// The module's only access to its preference store: the last chosen payment method and the
// special-request tooltip count, kept in a JSON file of the module's own under its data folder
// (whatever the host process is called). JSON keeps each value's type across launches: a text
// stays a text, an integer an integer.

#include <QCoroTask>
#include <QString>

#include <optional>

namespace corvela {

class SharedPreferencesWrapper
{
public:
    // `file` empty: "preferences.json" in the module's data folder (Settings::dataFolder).
    SharedPreferencesWrapper(QString lastPaymentMethodKey = QStringLiteral("key_last_payment_method"),
                             QString specialRequestTooltipSeenKey = QStringLiteral("key_special_request_tooltip_seen"),
                             QString file = {});

    const QString &fileName() const { return m_file; }

    // Every operation throws StoreError when the store fails or holds a value of another type
    // under the key.
    QCoro::Task<std::optional<QString>> getLastPaymentMethod() const;
    QCoro::Task<void> setLastPaymentMethod(QString code);
    // 1 when nothing is stored.
    QCoro::Task<qint64> getSpecialRequestTooltipSeen() const;
    // Stores the count read as above plus one.
    QCoro::Task<void> increaseSpecialRequestTooltipSeen();

private:
    std::optional<QString> readLastPaymentMethod() const;
    qint64 readTooltipSeen() const;

    QString m_lastPaymentMethodKey;
    QString m_specialRequestTooltipSeenKey;
    QString m_file;
};

} // namespace corvela
