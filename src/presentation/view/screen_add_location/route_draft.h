#pragma once
// The route the route editor is building: two or three slots, pickup first, each holding a stop or
// still empty, and the focused slot that the list under the rows serves. A plain value: it knows
// where the focus goes after each change and nothing about screens, searches or keyboards.

#include "domain/entities/route_stop.h"
#include "presentation/widget/search_view_type.h"

#include <QList>

#include <optional>

namespace corvela {

class RouteDraft
{
public:
    static constexpr int minSlots = 2; // a pickup and one drop-off
    static constexpr int maxSlots = 3; // a pickup and two drop-offs
    static constexpr int pickup = 0;

    using Slots = QList<std::optional<RouteStop>>;

    // Two empty slots, the drop-off focused.
    RouteDraft() = default;
    // `stops` cut to three slots and filled up to two with empty ones; `focused` clamped to them
    // (the drop-off when absent).
    explicit RouteDraft(Slots stops, std::optional<int> focused = std::nullopt);

    const Slots &slots() const { return m_slots; }
    int size() const { return int(m_slots.size()); }
    const std::optional<RouteStop> &at(int slot) const { return m_slots.at(slot); }
    bool isValidSlot(int slot) const { return slot >= 0 && slot < size(); }
    int focused() const { return m_focused; }
    bool isPickupFocused() const { return m_focused == pickup; }
    // The row kind of `slot`: only the drop-off of a two-slot route offers add.
    SearchViewType kindOf(int slot) const;

    // The highest-numbered empty slot, nothing when every slot is filled.
    std::optional<int> highestEmptySlot() const;
    // Every stop, pickup first, once no slot is empty.
    std::optional<QList<RouteStop>> complete() const;

    // Moves the focus to `slot` (ignored when there is none). Returns whether the focus moved.
    bool focus(int slot);
    // `slot` takes `stop` and the focus stays (a stop handed in, the current location found).
    void put(int slot, const RouteStop &stop);
    // `slot` takes the chosen `stop`, and the focus moves on to the highest empty slot, if any.
    void take(int slot, const RouteStop &stop);
    // `slot` becomes empty.
    void clear(int slot);
    // A third, empty slot at the end (only to a two-slot route). Returns whether one was added.
    bool add();
    // The first of two drop-offs goes: the second moves up and is focused. Returns whether it went.
    bool remove();
    // The two drop-offs change places and a focus on either goes with its stop. Returns whether they did.
    bool swap();

    bool operator==(const RouteDraft &) const = default;

private:
    Slots m_slots{std::nullopt, std::nullopt};
    int m_focused = 1;
};

} // namespace corvela
