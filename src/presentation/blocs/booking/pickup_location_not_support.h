#pragma once
// No ride service runs at the chosen pickup. Emitted by the booking and the address search
// state holders; it has no content, so every such state equals every other.

namespace corvela {

struct PickupLocationNotSupport
{
    bool operator==(const PickupLocationNotSupport &) const = default;
};

} // namespace corvela
