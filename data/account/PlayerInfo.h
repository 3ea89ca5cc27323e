#pragma once
// The player record: the counters, activity state, rewards, token balance and achievement state
// that travel with the account. Each field has a record key, which is also the preference-store key
// of its mirror. The JSON form has one member per field, named as the field, in declaration order.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class PreferenceStore;
}

struct PlayerInfo {
    using Text = std::optional<std::string>;  // unset: null in JSON, empty when read
    using List = std::vector<std::string>;    // "id,value" entries

    int already_login = 0;
    Text tipCount;
    Text firstLoginDT;
    Text rewardVideoIds;
    Text accReward;
    Text accRewardNew;
    Text flopReward;
    Text thirdReward;
    Text token;
    Text assets;
    int bombCount = 0;
    int accumulateLoginDays = 0;
    int tipUsedNumber = 0;
    int shareNumber = 0;
    Text lastLoginTime;
    Text recentRookiePlanId;
    Text rookieActivityValid;
    Text normalActivityValid;
    Text actState;
    Text actStartTime;
    Text actEndTime;
    Text gotClimbTowerCardIds;
    List fruitionProgressList;
    List fruitionCompletedTimeList;
    Text fruitionCompletedId;
    List fruitionChangeList;
    List fruitionGetRewardStateList;
    List climbTowerGetRewardStateList;

    bool operator==(const PlayerInfo&) const = default;

    // ---- Keys ----
    enum class KeyKind { None, Text, Integer, TipCount, BombCount, KeyedList };
    [[nodiscard]] static KeyKind KindOf(std::string_view key);
    // The field of a text key (TipCount included), of an integer key, of a keyed-list key; null
    // for a key of another kind.
    [[nodiscard]] Text* TextField(std::string_view key);
    [[nodiscard]] int* IntegerField(std::string_view key);
    [[nodiscard]] List* ListField(std::string_view key);

    // ---- JSON ----
    [[nodiscard]] std::string ToJson() const;
    // Nothing when the text is no JSON object or a member has the wrong type.
    [[nodiscard]] static std::optional<PlayerInfo> FromJson(std::string_view text);

    // ---- Keyed lists (the setters write the list to the store, no flush) ----
    void SetFruitionProgress(engine::PreferenceStore& prefs, std::string_view fruitionID, int value);
    void SetFruitionCompletedTime(engine::PreferenceStore& prefs, std::string_view fruitionID,
                                  std::string_view value);
    void SetFuritionChangeState(engine::PreferenceStore& prefs, std::string_view fruitionID, int value);
    void SetFruitionIsGetReward(engine::PreferenceStore& prefs, std::string_view acheID, int value);
    void SetClimbTowerIsGetReward(engine::PreferenceStore& prefs, std::string_view actId, int value);
    [[nodiscard]] int GetFruitionProgress(std::string_view fruitionID) const;
    [[nodiscard]] std::string GetFruitionCompletedTime(std::string_view fruitionID) const;
    [[nodiscard]] int GetFuritionChangeState(std::string_view fruitionID) const;
    [[nodiscard]] int GetFruitionIsGetReward(std::string_view acheID) const;
    [[nodiscard]] int GetClimbTowerIsGetReward(std::string_view actID) const;
    // Any keyed list by its key: set id to value and save the list; the entry's value, or none.
    void SetEntry(engine::PreferenceStore& prefs, std::string_view key, std::string_view id,
                  std::string_view value);
    [[nodiscard]] std::optional<std::string> GetEntry(std::string_view key, std::string_view id) const;

    void InitFruitionProgress(const engine::PreferenceStore& prefs);
    void InitFruitionCompletedTime(const engine::PreferenceStore& prefs);
    void InitFuritionChangeState(const engine::PreferenceStore& prefs);
    void InitFruitionGetRewardState(const engine::PreferenceStore& prefs);
    void InitClimbTowerGetRewardState(const engine::PreferenceStore& prefs);
    static void SaveFruitionDataToLocal(engine::PreferenceStore& prefs, std::string_view opId,
                                        const List& list);
    // Empties the progress, completed-time and change lists; the reward-state lists stay.
    void ClearData();

    // The record as the preference store holds it, older per-achievement keys converted (the
    // achievement ids come from the catalogue's configuration, in its order).
    [[nodiscard]] static PlayerInfo LoadFromPreferences(engine::PreferenceStore& prefs,
                                                        const std::vector<std::string>& achievementIds);
};

// A stored list text split at separator, empty pieces dropped; and a list joined with it. The
// preference store keeps the account's lists this way.
[[nodiscard]] std::vector<std::string> SplitStoredList(std::string_view text, char separator);
[[nodiscard]] std::string JoinStoredList(const std::vector<std::string>& list, char separator);
