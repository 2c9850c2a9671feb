#pragma once
// What the promo code detail screen is opened with: the code to show, the action its button
// runs after the screen closed, and the code itself when the opener already has it (then nothing
// is fetched, and the button is "use now" rather than "use later").

#include "domain/entities/promo_code.h"

#include <QString>

#include <functional>
#include <optional>

namespace corvela {

struct PromoCodeDetailArgs
{
    QString promoCodeId;
    std::function<void()> action;
    std::optional<PromoCode> promo;
};

} // namespace corvela
