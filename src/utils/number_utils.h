#pragma once
// Number and money formats shared by every screen.

#include <QString>

namespace corvela::NumberUtils {

// Rounded half up to a whole number, grouped by 3 with ",", "-" before negatives: 1234.5 -> "1,235".
QString formatNumber(double number);
// The currency's simple symbol followed by formatNumber(amount): ("VND", 25000) -> "₫25,000".
QString formatCurrency(double amount, const QString &currency);
// The simple symbol of an ISO currency code; the code itself when the table has none.
QString currencySymbol(const QString &currency);

} // namespace corvela::NumberUtils
