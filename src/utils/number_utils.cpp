/*
 * Turns numbers and amounts into display text and asks the host app about phone numbers.
 * formatCurrency joins currencySymbol, a table lookup, and formatNumber, which groups the digits
 * itself and so does not depend on the device's locale.
 */
#include "utils/number_utils.h"

#include "platform_channel/platform_channel.h"

#include <cmath>

namespace corvela::NumberUtils {

QString formatNumber(double number)
{
    if (std::isnan(number))
        return QStringLiteral("NaN");
    // signbit is also set for -0.0, and the second test keeps that from printing as "-0".
    const bool negative = std::signbit(number) && number != 0;
    const double magnitude = std::fabs(number);
    if (std::isinf(magnitude))
        return negative ? QStringLiteral("-∞") : QStringLiteral("∞");
    // Rounds the magnitude, so halves move away from zero: 1234.5 gives 1235 and -2.5 gives -3.
    // Comparing the fraction avoids floor(x + 0.5), where the addition itself can round the
    // largest double below 0.5 up to 1.
    const double whole = std::floor(magnitude) + (magnitude - std::floor(magnitude) >= 0.5 ? 1 : 0);
    const QString digits = QString::number(whole, 'f', 0);
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3 + 1);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        // A comma goes in when the digits left are a multiple of three: in "1235" at i = 1, with 3
        // left. i > 0 keeps "123" from starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped.append(QLatin1Char(','));
        grouped.append(digits.at(i));
    }
    return negative ? QLatin1Char('-') + grouped : grouped;
}

const QHash<QString, QString> &simpleCurrencySymbols()
{
    // CLDR root locale, "symbol-alt-narrow" (as CLDR 42 in ICU 72 has it). Where a country's own
    // locale writes another form ("HK$" in Hong Kong, the full-width yen in Japan), the narrow one
    // stands: an amount reads alike in every language of the module.
    static const QHash<QString, QString> symbols = {
        {QStringLiteral("VND"), QStringLiteral("₫")},  {QStringLiteral("USD"), QStringLiteral("$")},
        {QStringLiteral("AUD"), QStringLiteral("$")},  {QStringLiteral("CAD"), QStringLiteral("$")},
        {QStringLiteral("SGD"), QStringLiteral("$")},  {QStringLiteral("HKD"), QStringLiteral("$")},
        {QStringLiteral("NZD"), QStringLiteral("$")},  {QStringLiteral("MXN"), QStringLiteral("$")},
        {QStringLiteral("TWD"), QStringLiteral("$")},  {QStringLiteral("EUR"), QStringLiteral("€")},
        {QStringLiteral("GBP"), QStringLiteral("£")},  {QStringLiteral("JPY"), QStringLiteral("¥")},
        {QStringLiteral("CNY"), QStringLiteral("¥")},  {QStringLiteral("KRW"), QStringLiteral("₩")},
        {QStringLiteral("THB"), QStringLiteral("฿")},  {QStringLiteral("INR"), QStringLiteral("₹")},
        {QStringLiteral("PHP"), QStringLiteral("₱")},  {QStringLiteral("RUB"), QStringLiteral("₽")},
        {QStringLiteral("ILS"), QStringLiteral("₪")},  {QStringLiteral("NGN"), QStringLiteral("₦")},
        {QStringLiteral("UAH"), QStringLiteral("₴")},  {QStringLiteral("TRY"), QStringLiteral("₺")},
        {QStringLiteral("LAK"), QStringLiteral("₭")},  {QStringLiteral("KHR"), QStringLiteral("៛")},
        {QStringLiteral("MYR"), QStringLiteral("RM")}, {QStringLiteral("IDR"), QStringLiteral("Rp")},
        {QStringLiteral("BRL"), QStringLiteral("R$")}, {QStringLiteral("CHF"), QStringLiteral("CHF")},
    };
    return symbols;
}

QString currencySymbol(const QString &currency)
{
    // The second argument is the fallback; the lookup is case-sensitive, so "usd" comes back as
    // "usd".
    return simpleCurrencySymbols().value(currency, currency);
}

QString formatCurrency(double amount, const QString &currency)
{
    // The sign stays with the number: -5 in USD gives "$-5".
    return currencySymbol(currency) + formatNumber(amount);
}

QCoro::Task<bool> validPhoneNumber(QString phone)
{
    // Held in a local, the task lives in the coroutine frame until its answer arrives.
    auto verdict = PlatformChannel::validatePhoneNumber(std::move(phone));
    co_return co_await verdict;
}

} // namespace corvela::NumberUtils
