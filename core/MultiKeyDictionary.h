#pragma once
// A map of maps: the inner map for a first key is made on first access.

#include <map>

template <typename K1, typename K2, typename V>
class MultiKeyDictionary {
public:
    std::map<K2, V>& operator[](const K1& k1) { return m_maps[k1]; }

    // Never creates an inner map.
    [[nodiscard]] bool ContainsKey(const K1& k1, const K2& k2) const {
        auto inner = m_maps.find(k1);
        return inner != m_maps.end() && inner->second.contains(k2);
    }
    [[nodiscard]] bool ContainsKey(const K1& k1) const { return m_maps.contains(k1); }
    [[nodiscard]] std::size_t Count() const { return m_maps.size(); }

private:
    std::map<K1, std::map<K2, V>> m_maps;
};
