#pragma once
// What the booking and driver-code screens do once an order was created: the host hears of the
// order, and the module asks to be closed at the next turn of the event loop, after the booking's
// own host calls of this turn (its analytics) have gone out. A host may destroy the module as soon
// as it is asked to close.

#include "presentation/blocs/booking/booking_state.h"
#include "presentation/view/screen_context.h"

namespace corvela {

void reportCreatedOrder(const ScreenContext &context, const CreateOrderSuccess &created);

} // namespace corvela
