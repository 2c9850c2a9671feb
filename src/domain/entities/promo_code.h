#pragma once
// A promotion as the promo list and detail return it. `id` is the code itself.

#include "domain/entities/localize_string.h"

#include <QString>

#include <optional>

namespace corvela {

struct PromoCode
{
    QString id; // what the order info carries and sends as "promo_code"
    QString contentEnUs;
    QString contentViVn;
    std::optional<QString> description; // one language only; HTML when isHtmlContent
    qint64 endTime = 0;                 // seconds since 1970-01-01 UTC
    QString imageUrl;
    bool isHtmlContent = false;
    qint64 remainingUse = 0;
    std::optional<bool> valid; // whether the code applies to the order asked about

    LocalizeString localizeContent() const { return {contentViVn, contentEnUs}; }

    bool operator==(const PromoCode &) const = default;
};

} // namespace corvela
