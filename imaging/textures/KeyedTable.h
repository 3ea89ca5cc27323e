#pragma once
// A string-keyed table that lists its keys in slot order: insertion order, except that an entry
// added after a removal takes the slot freed most recently. The pools evict "from the front" of
// exactly this order, so it is kept on purpose rather than left to a hash map.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

template <typename V>
class KeyedTable {
public:
    [[nodiscard]] std::size_t Count() const { return m_index.size(); }
    [[nodiscard]] bool Contains(const std::string& key) const { return m_index.contains(key); }

    [[nodiscard]] V* Find(const std::string& key) {
        auto found = m_index.find(key);
        return found == m_index.end() ? nullptr : &m_slots[found->second].value;
    }
    [[nodiscard]] const V* Find(const std::string& key) const {
        auto found = m_index.find(key);
        return found == m_index.end() ? nullptr : &m_slots[found->second].value;
    }

    // Replaces the value in its slot when the key is present; returns the value it replaced.
    std::optional<V> Set(const std::string& key, V value) {
        if (V* present = Find(key)) return std::exchange(*present, std::move(value));
        std::size_t slot = m_slots.size();
        if (!m_free.empty()) {
            slot = m_free.back();
            m_free.pop_back();
        } else {
            m_slots.emplace_back();
        }
        m_slots[slot] = Slot{key, std::move(value), true};
        m_index.emplace(key, slot);
        return std::nullopt;
    }

    std::optional<V> Remove(const std::string& key) {
        auto found = m_index.find(key);
        if (found == m_index.end()) return std::nullopt;
        Slot& slot = m_slots[found->second];
        std::optional<V> value(std::move(slot.value));
        slot = Slot{};
        m_free.push_back(found->second);
        m_index.erase(found);
        return value;
    }

    // The slots in order, to walk without copying the keys; a free slot has no key. Removing an
    // entry while walking leaves the other slots where they are.
    [[nodiscard]] std::size_t SlotCount() const { return m_slots.size(); }
    [[nodiscard]] const std::string* KeyAt(std::size_t slot) const {
        return m_slots[slot].used ? &m_slots[slot].key : nullptr;
    }

    [[nodiscard]] std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        keys.reserve(Count());
        for (const Slot& slot : m_slots)
            if (slot.used) keys.push_back(slot.key);
        return keys;
    }

    // Hands every value out in slot order and empties the table.
    [[nodiscard]] std::vector<V> TakeAll() {
        std::vector<V> values;
        values.reserve(Count());
        for (Slot& slot : m_slots)
            if (slot.used) values.push_back(std::move(slot.value));
        m_slots.clear();
        m_free.clear();
        m_index.clear();
        return values;
    }

private:
    struct Slot {
        std::string key;
        V value{};
        bool used = false;
    };
    std::vector<Slot> m_slots;
    std::vector<std::size_t> m_free;  // most recently freed last
    std::unordered_map<std::string, std::size_t> m_index;
};
