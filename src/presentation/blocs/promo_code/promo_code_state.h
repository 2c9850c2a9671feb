#pragma once
// The states of the promo code state holder: the shared screen kinds plus the outcome of
// trying a code against the order.

#include "core/bloc/ui_state.h"
#include "domain/entities/order_info.h"
#include "domain/entities/promo_code.h"

#include <QList>

#include <memory>
#include <variant>

namespace corvela {

// The code lowered the price: `orderInfo` carries it with its new estimate. Compares by the
// order info object.
struct ApplyPromoCodeSuccess
{
    std::shared_ptr<OrderInfo> orderInfo;
    bool operator==(const ApplyPromoCodeSuccess &) const = default;
};

// The code does not apply to the order (no text of the back end is shown).
struct ApplyPromoCodeFailed
{
    bool operator==(const ApplyPromoCodeFailed &) const = default;
};

using PromoCodeCubitState =
    std::variant<UIInitialState, UILoadingState, UIErrorState, UIDataLoadedState<QList<PromoCode>>,
                 UIDataLoadedState<PromoCode>, ApplyPromoCodeSuccess, ApplyPromoCodeFailed>;

} // namespace corvela
