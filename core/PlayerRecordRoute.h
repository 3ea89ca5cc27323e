#pragma once
// The saved state that travels with the player's account. The record holds a fixed key set and
// mirrors it into the preference store; any other key handed to it is plain preference text.

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {
class PreferenceStore;
}

// answered by data/: PlayerRecordRoute
class PlayerRecordRoute {
public:
    virtual ~PlayerRecordRoute() = default;

    // The record's value for a key it holds (the default is then ignored), else the store's text.
    [[nodiscard]] virtual std::string GetPlayerString(std::string_view key,
                                                      std::string_view defaultValue) = 0;
    // Updates and mirrors a held key; any other key becomes store text, flushed at once.
    virtual void SetPlayerString(std::string_view key, std::string_view value) = 0;

    // Per-id lists ("CURRENT_FRUITION_PROGRESS" and kin): the value of one id, empty when none.
    [[nodiscard]] virtual std::string GetPlayerEntry(std::string_view key, std::string_view id) = 0;
    virtual void SetPlayerString(std::string_view key, std::string_view id, std::string_view value) = 0;
};

// The record where no offline account runs (core alone: tools, tests); data's module provides the
// account's. It keeps the record in memory, seeded from and mirrored into the preference store.
class InMemoryPlayerRecord final : public PlayerRecordRoute {
public:
    explicit InMemoryPlayerRecord(engine::PreferenceStore& prefs);

    std::string GetPlayerString(std::string_view key, std::string_view defaultValue) override;
    void SetPlayerString(std::string_view key, std::string_view value) override;
    std::string GetPlayerEntry(std::string_view key, std::string_view id) override;
    void SetPlayerString(std::string_view key, std::string_view id, std::string_view value) override;

    [[nodiscard]] static bool HoldsKey(std::string_view key);
    [[nodiscard]] static bool HoldsEntryList(std::string_view key);
    // Keys written since the last call: what the account would upload.
    [[nodiscard]] std::set<std::string> TakePendingKeys();

private:
    void Load();
    void MirrorEntryList(const std::string& key);

    engine::PreferenceStore& m_prefs;  // outlives the record: both belong to the app
    // Looked up by the callers' views without building a key string: the library reads these for
    // every card it binds.
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };
    using Table = std::unordered_map<std::string, std::string, KeyHash, std::equal_to<>>;
    Table m_values;
    Table m_entryLists;  // "id,value" entries joined by '|'
    std::set<std::string> m_pending;
};
