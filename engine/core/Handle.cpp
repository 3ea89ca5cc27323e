/*
 * Gives each entity a slot in one table and resolves index and generation pairs back to pointers.
 * Construction takes the most recently freed slot or appends one, and destruction moves the
 * generation on before freeing the slot.
 */
#include "engine/core/Handle.h"

#include <vector>

namespace engine {
namespace {

struct Slot {
    Entity* entity = nullptr;
    std::uint32_t generation = 1;
};

struct SlotTable {
    std::vector<Slot> slots =
        std::vector<Slot>(1);  // slot 0 is never used: index 0 + generation 0 is "empty"
    std::vector<std::uint32_t> freeSlots;
    std::size_t live = 0;
};

SlotTable& Table() {
    // Built on first use, so entities constructed during static initialization find a ready table.
    static SlotTable table;
    return table;
}

}  // namespace

Entity::Entity() {
    SlotTable& table = Table();
    if (table.freeSlots.empty()) {
        m_slotIndex = static_cast<std::uint32_t>(table.slots.size());
        table.slots.push_back(Slot{});
    } else {
        m_slotIndex = table.freeSlots.back();
        table.freeSlots.pop_back();
    }
    // Taken only after the possible push_back, which may move the slots.
    Slot& slot = table.slots[m_slotIndex];
    slot.entity = this;
    m_slotGeneration = slot.generation;
    ++table.live;
}

// Delegates to the default constructor, so the source's index and generation are not copied.
Entity::Entity(const Entity&) : Entity() {}

Entity::~Entity() {
    SlotTable& table = Table();
    Slot& slot = table.slots[m_slotIndex];
    slot.entity = nullptr;
    // Skip 0 on wrap-around: generation 0 means "empty handle".
    if (++slot.generation == 0) slot.generation = 1;
    table.freeSlots.push_back(m_slotIndex);
    --table.live;
}

Entity* detail::ResolveSlot(std::uint32_t index, std::uint32_t generation) {
    const SlotTable& table = Table();
    if (index >= table.slots.size()) return nullptr;
    const Slot& slot = table.slots[index];
    // If slot 5 is freed at generation 1 and reused at 2, the pair (5, 1) no longer matches and
    // gives null.
    return slot.generation == generation ? slot.entity : nullptr;
}

std::size_t detail::LiveEntityCount() { return Table().live; }

}  // namespace engine
