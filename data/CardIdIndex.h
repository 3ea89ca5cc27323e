#pragma once
// Picture id -> position in the catalogue's card list, by open addressing over one flat array: a
// look-up hashes the id in place (no string is made) and reads one slot and the card it names, where
// a node-based map would chase a node first. The ids themselves stay in the cards.

#include "core/CardVO.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class CardIdIndex {
public:
    void Clear();
    // Room for this many ids without growing.
    void Reserve(std::size_t count, const std::vector<CardPtr>& cards);
    // Adds id at position (the card that will be, or is, cards[position]); false, and nothing
    // added, when the id is there already.
    bool Insert(std::string_view id, std::uint32_t position, const std::vector<CardPtr>& cards);
    [[nodiscard]] std::optional<std::size_t> Find(std::string_view id,
                                                  const std::vector<CardPtr>& cards) const;

private:
    static constexpr std::uint32_t kEmpty = 0xFFFFFFFFu;
    struct Slot {
        std::uint32_t tag = 0;  // the hash's high half, checked before the id
        std::uint32_t position = kEmpty;
    };
    void Rehash(std::size_t slots, const std::vector<CardPtr>& cards);

    std::vector<Slot> m_slots;
    std::size_t m_count = 0;
};
