#include "core/PlayerRecordRoute.h"

#include "engine/prefs/PreferenceStore.h"

#include <array>
#include <charconv>
#include <optional>
#include <utility>

namespace {

struct HeldKey {
    std::string_view key;
    std::string_view defaultValue;
    // Integer keys are mirrored into the store as integers, the others as text.
    bool mirroredAsInt = false;
    bool flushesMirror = false;
};

constexpr std::array<HeldKey, 23> kHeldKeys{{
    {"ALREADY_lOGIN", "0", true},
    {"TipCount", "1", true},
    {"FirstLoginDTKey", ""},
    {"RewardVideoDataListID", ""},
    {"AccumulationActivityReward", ""},
    {"AccActivityReward", ""},
    {"FlopActivityReward", ""},
    {"ThirdReward", ""},
    {"VTLToken", "0"},
    {"VTLAssets", ""},
    {"CurBombCount", "3", true, true},
    {"AccumulateLoginDays", "0", true},
    {"tipUsedNumber_", "0", true},
    {"shareNumber_", "0", true},
    {"lastLoginTime_", ""},
    {"RecentRookiePlan", ""},
    {"RookieActivityValid", "0"},
    {"NormalActivityValid", "1"},
    {"RookieActivityState", ""},
    {"RookieActivityStartTime", ""},
    {"RookieActivityEndTime ", ""},
    {"ClimbTowerGotCardListKey_", ""},
    {"FRUITION_COMPLETED_ID", ""},
}};

constexpr std::array<std::string_view, 5> kEntryLists{"CURRENT_FRUITION_PROGRESS", "FRUITION_COMPLETED_TIME",
                                                      "fruition_change_state", "IsFruitionGetReward",
                                                      "IsClimbTowerGetReward"};

const HeldKey* FindHeld(std::string_view key) {
    for (const HeldKey& held : kHeldKeys) {
        if (held.key == key) return &held;
    }
    return nullptr;
}

std::optional<int> ParseDecimal(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

// Entry "id,value" of a '|'-joined list: the value for the id, or nothing.
std::optional<std::string_view> FindEntry(std::string_view list, std::string_view id,
                                          std::size_t* start = nullptr, std::size_t* length = nullptr) {
    std::size_t position = 0;
    while (position <= list.size()) {
        std::size_t bar = list.find('|', position);
        if (bar == std::string_view::npos) bar = list.size();
        const std::string_view entry = list.substr(position, bar - position);
        const std::size_t comma = entry.find(',');
        if (comma != std::string_view::npos && entry.substr(0, comma) == id) {
            if (start) *start = position;
            if (length) *length = entry.size();
            return entry.substr(comma + 1);
        }
        position = bar + 1;
    }
    return std::nullopt;
}

}  // namespace

InMemoryPlayerRecord::InMemoryPlayerRecord(engine::PreferenceStore& prefs) : m_prefs(prefs) { Load(); }

bool InMemoryPlayerRecord::HoldsKey(std::string_view key) { return FindHeld(key) != nullptr; }

bool InMemoryPlayerRecord::HoldsEntryList(std::string_view key) {
    for (std::string_view list : kEntryLists) {
        if (list == key) return true;
    }
    return false;
}

void InMemoryPlayerRecord::Load() {
    for (const HeldKey& held : kHeldKeys) {
        const std::string key(held.key);
        if (held.mirroredAsInt) {
            m_values[key] = std::to_string(m_prefs.GetInt(key, ParseDecimal(held.defaultValue).value_or(0)));
        } else {
            m_values[key] = m_prefs.GetString(key, held.defaultValue);
        }
    }
    for (std::string_view list : kEntryLists) m_entryLists[std::string(list)] = m_prefs.GetString(list);
}

std::string InMemoryPlayerRecord::GetPlayerString(std::string_view key, std::string_view defaultValue) {
    if (auto found = m_values.find(key); found != m_values.end()) return found->second;
    return m_prefs.GetString(key, defaultValue);
}

void InMemoryPlayerRecord::SetPlayerString(std::string_view key, std::string_view value) {
    const HeldKey* held = FindHeld(key);
    if (!held) {
        m_prefs.SetString(key, value);
        static_cast<void>(m_prefs.Save());
        return;
    }
    m_values[std::string(key)] = std::string(value);
    m_pending.emplace(key);
    if (!held->mirroredAsInt) {
        m_prefs.SetString(key, value);
        return;
    }
    // A text that is no integer stays in the record but cannot be mirrored as one.
    if (std::optional<int> number = ParseDecimal(value)) m_prefs.SetInt(key, *number);
    if (held->flushesMirror) static_cast<void>(m_prefs.Save());
}

std::string InMemoryPlayerRecord::GetPlayerEntry(std::string_view key, std::string_view id) {
    auto list = m_entryLists.find(key);
    if (list == m_entryLists.end()) return {};
    return std::string(FindEntry(list->second, id).value_or(std::string_view()));
}

void InMemoryPlayerRecord::SetPlayerString(std::string_view key, std::string_view id,
                                           std::string_view value) {
    auto list = m_entryLists.find(key);
    if (list == m_entryLists.end()) return;
    std::string& text = list->second;
    const std::string entry = std::string(id) + "," + std::string(value);
    std::size_t start = 0;
    std::size_t length = 0;
    if (FindEntry(text, id, &start, &length))
        text.replace(start, length, entry);
    else
        text = text.empty() ? entry : text + "|" + entry;
    m_pending.emplace(key);
    MirrorEntryList(list->first);
}

void InMemoryPlayerRecord::MirrorEntryList(const std::string& key) {
    m_prefs.SetString(key, m_entryLists[key]);
}

std::set<std::string> InMemoryPlayerRecord::TakePendingKeys() { return std::exchange(m_pending, {}); }
