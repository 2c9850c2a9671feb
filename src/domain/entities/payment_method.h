#pragma once
// A way to pay a ride (cash, wallet, a linked card...) and how it is shown and sent.

#include "domain/entities/localize_string.h"
#include "domain/entities/payment_method_extra_data.h"

#include <QString>

#include <optional>

namespace corvela {

struct PaymentMethod
{
    std::optional<QString> nameViVn;
    std::optional<QString> nameEnUs;
    QString code;
    bool isDefault = false; // overwritten from the last used method
    std::optional<QString> descriptionViVn;
    std::optional<QString> descriptionEnUs;
    QString iconUrl;
    bool enable = false;
    std::optional<QString> shortNameViVn;
    std::optional<QString> shortNameEnUs;
    std::optional<QString> methodId;   // the concrete instrument, e.g. a linked card
    std::optional<QString> methodType; // "card" for a card
    std::optional<PaymentMethodExtraData> extraData;
    std::optional<QString> status; // "disable" marks a method that may not be used

    // Built from the name fields, so they never disagree with them.
    LocalizeString localizeName() const { return {nameViVn, nameEnUs}; }
    LocalizeString localizeShortName() const { return {shortNameViVn, shortNameEnUs}; }

    bool isCardType() const { return methodType == QStringLiteral("card"); }
    // The payment method the estimate and create-order bodies send.
    QString getCreateOrderMethodCode() const { return isCardType() ? QStringLiteral("CARD") : code; }
    bool isValid() const { return enable && status != QStringLiteral("disable"); }
    // "***" and the last four characters of the card number; "" without a card number.
    QString getFormattedCardNumber() const;
    QString getDisplayName() const;

    bool operator==(const PaymentMethod &) const = default;
};

} // namespace corvela
