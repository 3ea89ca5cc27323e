/*
 * Maps picture ids to positions in a card list owned by the caller, using linear probing over a
 * power-of-two slot array. Slots keep no id, so the list passed to each call must still hold every
 * indexed card at its recorded position. Reserve and Insert both grow through Rehash; entries
 * leave only through Clear.
 */
#include "data/CardIdIndex.h"

#include <bit>
#include <functional>

namespace {
std::uint64_t HashOf(std::string_view id) { return std::hash<std::string_view>{}(id); }
}  // namespace

void CardIdIndex::Clear() {
    m_slots.clear();
    m_count = 0;
}

void CardIdIndex::Reserve(std::size_t count, const std::vector<CardPtr>& cards) {
    // At most half full, so probe runs stay short.
    const std::size_t wanted = std::bit_ceil(std::max<std::size_t>(16, count * 2));
    if (wanted > m_slots.size()) Rehash(wanted, cards);
}

// The slot count must be a power of two, as the mask relies on it. The entries are already
// distinct, so they are placed without comparing ids, and m_count stays as it is.
void CardIdIndex::Rehash(std::size_t slots, const std::vector<CardPtr>& cards) {
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(slots, Slot{});
    const std::size_t mask = slots - 1;
    for (const Slot& slot : old) {
        if (slot.position == kEmpty) continue;
        std::size_t at = HashOf(cards[slot.position]->id) & mask;
        while (m_slots[at].position != kEmpty) at = (at + 1) & mask;
        m_slots[at] = slot;
    }
}

bool CardIdIndex::Insert(std::string_view id, std::uint32_t position, const std::vector<CardPtr>& cards) {
    // Growing before the probe keeps at least half the slots empty, which ends the loops here and
    // in Find: with 16 slots, the ninth id doubles them to 32.
    if ((m_count + 1) * 2 > m_slots.size()) Rehash(std::max<std::size_t>(16, m_slots.size() * 2), cards);
    const std::uint64_t hash = HashOf(id);
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        Slot& slot = m_slots[at];
        if (slot.position == kEmpty) {
            slot = {tag, position};
            ++m_count;
            return true;
        }
        if (slot.tag == tag && cards[slot.position]->id == id) return false;
    }
}

std::optional<std::size_t> CardIdIndex::Find(std::string_view id, const std::vector<CardPtr>& cards) const {
    if (m_slots.empty()) return std::nullopt;
    const std::uint64_t hash = HashOf(id);
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Slot& slot = m_slots[at];
        if (slot.position == kEmpty) return std::nullopt;
        if (slot.tag == tag && cards[slot.position]->id == id) return slot.position;
    }
}
