/*
 * Gives the text a payment method is shown by: the masked number for a card, otherwise the
 * localized short name, or the full name when the short one is empty.
 */
#include "domain/entities/payment_method.h"

#include "core/extensions/string_extension.h"

namespace corvela {

QString PaymentMethod::getFormattedCardNumber() const
{
    if (!extraData || !extraData->cardNumber)
        return {};
    return QStringLiteral("***") + takeLast(*extraData->cardNumber);
}

QString PaymentMethod::getDisplayName() const
{
    // A card without a number shows as empty text; its names are not tried.
    if (isCardType())
        return getFormattedCardNumber();
    const QString shortName = localizeShortName().localize();
    return shortName.isEmpty() ? localizeName().localize() : shortName;
}

} // namespace corvela
