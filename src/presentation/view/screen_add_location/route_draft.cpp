/*
 * Keeps the slots and the focus consistent through each edit. The constructor brings the list to
 * two or three slots, and add and remove refuse to leave that range. The focus therefore stays a
 * valid index, which the editor relies on when it reads the focused slot.
 */
#include "presentation/view/screen_add_location/route_draft.h"

#include <algorithm>

namespace corvela {

RouteDraft::RouteDraft(Slots stops, std::optional<int> focused)
    : m_slots(stops.mid(0, maxSlots))
{
    while (m_slots.size() < minSlots)
        m_slots.append(std::nullopt);
    // With two slots, an index of 5 becomes 1 and -1 becomes 0.
    if (focused)
        m_focused = std::clamp(*focused, 0, size() - 1);
}

SearchViewType RouteDraft::kindOf(int slot) const
{
    return SearchViewTypeHelper::typeForSlot(slot, size());
}

std::optional<int> RouteDraft::highestEmptySlot() const
{
    // Counting down makes the last gap win: with slots 0 and 2 empty the answer is 2.
    for (int slot = size() - 1; slot >= 0; --slot) {
        if (!m_slots.at(slot))
            return slot;
    }
    return std::nullopt;
}

std::optional<QList<RouteStop>> RouteDraft::complete() const
{
    QList<RouteStop> stops;
    for (const auto &stop : m_slots) {
        if (!stop)
            return std::nullopt;
        stops.append(*stop);
    }
    return stops;
}

bool RouteDraft::focus(int slot)
{
    if (!isValidSlot(slot) || slot == m_focused)
        return false;
    m_focused = slot;
    return true;
}

void RouteDraft::put(int slot, const RouteStop &stop)
{
    if (isValidSlot(slot))
        m_slots[slot] = stop;
}

void RouteDraft::take(int slot, const RouteStop &stop)
{
    if (!isValidSlot(slot))
        return;
    m_slots[slot] = stop;
    // On a full route the focus stays where it was.
    if (const auto empty = highestEmptySlot())
        m_focused = *empty;
}

void RouteDraft::clear(int slot)
{
    if (isValidSlot(slot))
        m_slots[slot] = std::nullopt;
}

bool RouteDraft::add()
{
    if (size() >= maxSlots)
        return false;
    m_slots.append(std::nullopt);
    return true;
}

bool RouteDraft::remove()
{
    if (size() != maxSlots)
        return false;
    m_slots[1] = m_slots[2];
    m_slots.removeLast();
    m_focused = 1;
    return true;
}

bool RouteDraft::swap()
{
    if (size() != maxSlots)
        return false;
    m_slots.swapItemsAt(1, 2);
    // The else matters: two separate tests would turn 1 into 2 and straight back.
    if (m_focused == 1)
        m_focused = 2;
    else if (m_focused == 2)
        m_focused = 1;
    return true;
}

} // namespace corvela
