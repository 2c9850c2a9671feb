#pragma once
// Number and money formats, and the phone-number check, shared by every screen.

#include <QCoroTask>
#include <QHash>
#include <QString>

namespace corvela::NumberUtils {

// Rounded half up to a whole number, grouped by 3 with ",", "-" before negatives: 1234.5 -> "1,235".
QString formatNumber(double number);
// The currency's simple symbol followed by formatNumber(amount): ("VND", 25000) -> "₫25,000".
QString formatCurrency(double amount, const QString &currency);
// The simple symbol of an ISO currency code; the code itself when the table has none.
QString currencySymbol(const QString &currency);
// The table behind currencySymbol: ISO code to symbol. Its symbols are the Unicode CLDR's narrow
// currency symbols of the root locale, so they are the same whatever the interface language.
const QHash<QString, QString> &simpleCurrencySymbols();

// The host app's verdict on a phone number as typed; false when the host fails.
QCoro::Task<bool> validPhoneNumber(QString phone);

} // namespace corvela::NumberUtils
