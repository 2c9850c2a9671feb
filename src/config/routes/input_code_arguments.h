#pragma once
// What the driver-code screen is opened with: the order being booked, shared with the booking
// screen rather than copied, so both work on the same object.

#include "domain/entities/order_info.h"

#include <memory>

namespace corvela {

struct InputCodeArguments
{
    std::shared_ptr<OrderInfo> orderInfo;

    bool operator==(const InputCodeArguments &) const = default;
};

} // namespace corvela
