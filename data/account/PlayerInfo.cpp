/*
 * One table drives the code here: each row ties a record member to its JSON name, its key and its
 * store defaults, and key lookup, JSON writing, JSON reading and loading from the preference store
 * all go through it. Keyed lists hold "id,value" texts in memory and are joined with '|' in the
 * store. The named getters and setters fix a key and go through GetEntry and SetEntry, which
 * search a list by id; a set also writes the whole list to the store. Members changed through the
 * field pointers are not written to the store here.
 */
#include "data/account/PlayerInfo.h"

#include "engine/prefs/PreferenceStore.h"

#include <nlohmann/json.hpp>

#include <array>
#include <charconv>
#include <variant>

namespace {

using Json = nlohmann::ordered_json;
using Kind = PlayerInfo::KeyKind;

// The type held by member decides how JSON treats the field, while kind decides how the store is
// read: TipCount is text in the record but an integer in the store. The two defaults apply only
// when loading from the store. A new record, or a member absent from the JSON, keeps the struct's
// own initial value, so bombCount starts at 0 there although its store default is 3.
struct Field {
    std::string_view name;  // the JSON member
    std::string_view key;   // the record and preference-store key
    Kind kind;
    std::variant<PlayerInfo::Text PlayerInfo::*, int PlayerInfo::*, PlayerInfo::List PlayerInfo::*> member;
    std::string_view textDefault = "";
    int intDefault = 0;
};

// Declaration order: the order of the JSON members.
const std::array<Field, 28> kFields{{
    {"already_login", "ALREADY_lOGIN", Kind::Integer, &PlayerInfo::already_login},
    {"tipCount", "TipCount", Kind::TipCount, &PlayerInfo::tipCount, "", 1},
    {"firstLoginDT", "FirstLoginDTKey", Kind::Text, &PlayerInfo::firstLoginDT},
    {"rewardVideoIds", "RewardVideoDataListID", Kind::Text, &PlayerInfo::rewardVideoIds},
    {"accReward", "AccumulationActivityReward", Kind::Text, &PlayerInfo::accReward},
    {"accRewardNew", "AccActivityReward", Kind::Text, &PlayerInfo::accRewardNew},
    {"flopReward", "FlopActivityReward", Kind::Text, &PlayerInfo::flopReward},
    {"thirdReward", "ThirdReward", Kind::Text, &PlayerInfo::thirdReward},
    {"token", "VTLToken", Kind::Text, &PlayerInfo::token, "0"},
    {"assets", "VTLAssets", Kind::Text, &PlayerInfo::assets},
    {"bombCount", "CurBombCount", Kind::BombCount, &PlayerInfo::bombCount, "", 3},
    {"accumulateLoginDays", "AccumulateLoginDays", Kind::Integer, &PlayerInfo::accumulateLoginDays},
    {"tipUsedNumber", "tipUsedNumber_", Kind::Integer, &PlayerInfo::tipUsedNumber},
    {"shareNumber", "shareNumber_", Kind::Integer, &PlayerInfo::shareNumber},
    {"lastLoginTime", "lastLoginTime_", Kind::Text, &PlayerInfo::lastLoginTime},
    {"recentRookiePlanId", "RecentRookiePlan", Kind::Text, &PlayerInfo::recentRookiePlanId},
    {"rookieActivityValid", "RookieActivityValid", Kind::Text, &PlayerInfo::rookieActivityValid, "0"},
    {"normalActivityValid", "NormalActivityValid", Kind::Text, &PlayerInfo::normalActivityValid, "1"},
    {"actState", "RookieActivityState", Kind::Text, &PlayerInfo::actState},
    {"actStartTime", "RookieActivityStartTime", Kind::Text, &PlayerInfo::actStartTime},
    {"actEndTime", "RookieActivityEndTime ", Kind::Text, &PlayerInfo::actEndTime},
    {"gotClimbTowerCardIds", "ClimbTowerGotCardListKey_", Kind::Text, &PlayerInfo::gotClimbTowerCardIds},
    {"fruitionProgressList", "CURRENT_FRUITION_PROGRESS", Kind::KeyedList, &PlayerInfo::fruitionProgressList},
    {"fruitionCompletedTimeList", "FRUITION_COMPLETED_TIME", Kind::KeyedList,
     &PlayerInfo::fruitionCompletedTimeList},
    {"fruitionCompletedId", "FRUITION_COMPLETED_ID", Kind::Text, &PlayerInfo::fruitionCompletedId},
    {"fruitionChangeList", "fruition_change_state", Kind::KeyedList, &PlayerInfo::fruitionChangeList},
    {"fruitionGetRewardStateList", "IsFruitionGetReward", Kind::KeyedList,
     &PlayerInfo::fruitionGetRewardStateList},
    {"climbTowerGetRewardStateList", "IsClimbTowerGetReward", Kind::KeyedList,
     &PlayerInfo::climbTowerGetRewardStateList},
}};

// These repeat the keys of the keyed-list rows above and must stay equal to them: for a key
// without a row ListField gives null, so SetEntry would drop the change and GetEntry would find
// nothing.
constexpr std::string_view kProgressKey = "CURRENT_FRUITION_PROGRESS";
constexpr std::string_view kCompletedTimeKey = "FRUITION_COMPLETED_TIME";
constexpr std::string_view kChangeKey = "fruition_change_state";
constexpr std::string_view kGetRewardKey = "IsFruitionGetReward";
constexpr std::string_view kClimbRewardKey = "IsClimbTowerGetReward";

const Field* FindField(std::string_view key) {
    for (const Field& field : kFields)
        if (field.key == key) return &field;
    return nullptr;
}

// Text that is empty, not a number or out of range leaves value at 0. Reading stops at the first
// character that is no digit, so "12x" gives 12, while "+5" gives 0.
int ParseInt(std::string_view text) {
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The two pieces of an "id,value" entry; entries of another shape give nothing.
std::optional<std::pair<std::string_view, std::string_view>> SplitEntry(std::string_view entry) {
    // Exactly one comma is required: "7,40" gives "7" and "40", while "7" and "7,4,0" give
    // nothing. The pieces are views into entry and last only while its text is unchanged.
    const std::size_t comma = entry.find(',');
    if (comma == std::string_view::npos || entry.find(',', comma + 1) != std::string_view::npos)
        return std::nullopt;
    return std::pair{entry.substr(0, comma), entry.substr(comma + 1)};
}

}  // namespace

PlayerInfo::KeyKind PlayerInfo::KindOf(std::string_view key) {
    const Field* field = FindField(key);
    return field ? field->kind : Kind::None;
}

PlayerInfo::Text* PlayerInfo::TextField(std::string_view key) {
    const Field* field = FindField(key);
    if (!field) return nullptr;
    // The test is on the member's type, not on the kind, which is why TipCount passes too. The
    // pointer aims into this record, so it must not outlive it.
    auto* member = std::get_if<Text PlayerInfo::*>(&field->member);
    return member ? &(this->**member) : nullptr;
}

int* PlayerInfo::IntegerField(std::string_view key) {
    const Field* field = FindField(key);
    if (!field) return nullptr;
    auto* member = std::get_if<int PlayerInfo::*>(&field->member);
    return member ? &(this->**member) : nullptr;
}

PlayerInfo::List* PlayerInfo::ListField(std::string_view key) {
    const Field* field = FindField(key);
    if (!field) return nullptr;
    auto* member = std::get_if<List PlayerInfo::*>(&field->member);
    return member ? &(this->**member) : nullptr;
}

// An unset text is written as null and a set but empty one as "", so the two stay distinct when
// FromJson reads them back.
std::string PlayerInfo::ToJson() const {
    Json json = Json::object();
    for (const Field& field : kFields) {
        const std::string name(field.name);
        std::visit(
            [&](auto member) {
                const auto& value = this->*member;
                using Value = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<Value, Text>)
                    json[name] = value ? Json(*value) : Json(nullptr);
                else
                    json[name] = value;
            },
            field.member);
    }
    // ordered_json keeps insertion order, which makes the table order the member order. Invalid
    // UTF-8 in a text is written as the replacement character; the default handler would throw.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<PlayerInfo> PlayerInfo::FromJson(std::string_view text) {
    // With exceptions turned off, malformed text comes back as a discarded value instead of a
    // throw.
    const Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    PlayerInfo record;
    for (const Field& field : kFields) {
        const auto found = json.find(std::string(field.name));
        // A missing member keeps its initial value, so a record written with fewer fields still
        // loads. Members the table does not name are ignored.
        if (found == json.end()) continue;
        const Json& value = *found;
        const bool ok = std::visit(
            [&](auto member) {
                auto& target = record.*member;
                using Value = std::decay_t<decltype(target)>;
                if constexpr (std::is_same_v<Value, Text>) {
                    if (value.is_null()) return true;  // a null text reads as empty
                    if (!value.is_string()) return false;
                    target = value.get<std::string>();
                } else if constexpr (std::is_same_v<Value, int>) {
                    // A null, a 3.0 or a quoted "3" fails here; only a text member may be null.
                    if (!value.is_number_integer()) return false;
                    target = value.get<int>();
                } else {
                    if (!value.is_array()) return false;
                    for (const Json& entry : value) {
                        // Only the type is checked. A string that is not of the "id,value" shape
                        // stays in the list and is passed over by the lookups.
                        if (!entry.is_string()) return false;
                        target.push_back(entry.get<std::string>());
                    }
                }
                return true;
            },
            field.member);
        // One wrong type discards the whole record, including the members already filled, so a
        // caller never gets a half-read one.
        if (!ok) return std::nullopt;
    }
    return record;
}

// Replaces the first entry with this id in place, or appends a new one, then rewrites the whole
// list under its key. With "7,40" and "9,10" in the list, setting 7 to 55 stores "7,55|9,10".
// Neither id nor value may hold a comma or '|': a second comma would hide the entry from later
// lookups, and a '|' would split it at the next load.
void PlayerInfo::SetEntry(engine::PreferenceStore& prefs, std::string_view key, std::string_view id,
                          std::string_view value) {
    List* list = ListField(key);
    if (!list) return;
    const std::string entry = std::string(id) + "," + std::string(value);
    bool replaced = false;
    for (std::string& existing : *list) {
        const auto pieces = SplitEntry(existing);
        if (pieces && pieces->first == id) {
            existing = entry;
            replaced = true;
            break;
        }
    }
    if (!replaced) list->push_back(entry);
    SaveFruitionDataToLocal(prefs, key, *list);
}

std::optional<std::string> PlayerInfo::GetEntry(std::string_view key, std::string_view id) const {
    // ListField has no const form; the cast only reaches the list, which is read and not changed.
    const List* list = const_cast<PlayerInfo*>(this)->ListField(key);
    if (!list) return std::nullopt;
    for (const std::string& entry : *list) {
        const auto pieces = SplitEntry(entry);
        // The first match wins, as in SetEntry, so a later duplicate of an id is neither read nor
        // updated.
        if (pieces && pieces->first == id) return std::string(pieces->second);
    }
    return std::nullopt;
}

void PlayerInfo::SetFruitionProgress(engine::PreferenceStore& prefs, std::string_view fruitionID, int value) {
    SetEntry(prefs, kProgressKey, fruitionID, std::to_string(value));
}
void PlayerInfo::SetFruitionCompletedTime(engine::PreferenceStore& prefs, std::string_view fruitionID,
                                          std::string_view value) {
    SetEntry(prefs, kCompletedTimeKey, fruitionID, value);
}
void PlayerInfo::SetFuritionChangeState(engine::PreferenceStore& prefs, std::string_view fruitionID,
                                        int value) {
    SetEntry(prefs, kChangeKey, fruitionID, std::to_string(value));
}
void PlayerInfo::SetFruitionIsGetReward(engine::PreferenceStore& prefs, std::string_view acheID, int value) {
    SetEntry(prefs, kGetRewardKey, acheID, std::to_string(value));
}
void PlayerInfo::SetClimbTowerIsGetReward(engine::PreferenceStore& prefs, std::string_view actId, int value) {
    SetEntry(prefs, kClimbRewardKey, actId, std::to_string(value));
}
// An id without an entry reads as 0, just like a stored 0; only GetEntry tells the two apart. The
// other integer getters below work the same way.
int PlayerInfo::GetFruitionProgress(std::string_view fruitionID) const {
    return ParseInt(GetEntry(kProgressKey, fruitionID).value_or("0"));
}
std::string PlayerInfo::GetFruitionCompletedTime(std::string_view fruitionID) const {
    return GetEntry(kCompletedTimeKey, fruitionID).value_or("");
}
int PlayerInfo::GetFuritionChangeState(std::string_view fruitionID) const {
    return ParseInt(GetEntry(kChangeKey, fruitionID).value_or("0"));
}
int PlayerInfo::GetFruitionIsGetReward(std::string_view acheID) const {
    return ParseInt(GetEntry(kGetRewardKey, acheID).value_or("0"));
}
int PlayerInfo::GetClimbTowerIsGetReward(std::string_view actID) const {
    return ParseInt(GetEntry(kClimbRewardKey, actID).value_or("0"));
}

namespace {
// Appends without clearing, so running an Init method twice on one record doubles its entries.
void AppendStored(const engine::PreferenceStore& prefs, std::string_view key, PlayerInfo::List& list) {
    for (std::string& entry : SplitStoredList(prefs.GetString(key), '|')) list.push_back(std::move(entry));
}
}  // namespace

void PlayerInfo::InitFruitionProgress(const engine::PreferenceStore& prefs) {
    AppendStored(prefs, kProgressKey, fruitionProgressList);
}
void PlayerInfo::InitFruitionCompletedTime(const engine::PreferenceStore& prefs) {
    AppendStored(prefs, kCompletedTimeKey, fruitionCompletedTimeList);
}
void PlayerInfo::InitFuritionChangeState(const engine::PreferenceStore& prefs) {
    AppendStored(prefs, kChangeKey, fruitionChangeList);
}
void PlayerInfo::InitFruitionGetRewardState(const engine::PreferenceStore& prefs) {
    AppendStored(prefs, kGetRewardKey, fruitionGetRewardStateList);
}
void PlayerInfo::InitClimbTowerGetRewardState(const engine::PreferenceStore& prefs) {
    AppendStored(prefs, kClimbRewardKey, climbTowerGetRewardStateList);
}

void PlayerInfo::SaveFruitionDataToLocal(engine::PreferenceStore& prefs, std::string_view opId,
                                         const List& list) {
    prefs.SetString(opId, JoinStoredList(list, '|'));
}

void PlayerInfo::ClearData() {
    fruitionProgressList.clear();
    fruitionCompletedTimeList.clear();
    fruitionChangeList.clear();
}

PlayerInfo PlayerInfo::LoadFromPreferences(engine::PreferenceStore& prefs,
                                           const std::vector<std::string>& achievementIds) {
    PlayerInfo record;
    for (const Field& field : kFields) {
        if (field.kind == Kind::KeyedList) continue;
        // This test must come before the text branch: TextField accepts the TipCount key as well
        // and would read the stored integer as a string.
        if (field.kind == Kind::TipCount) {
            record.tipCount = std::to_string(prefs.GetInt(field.key, field.intDefault));
        } else if (int* number = record.IntegerField(field.key)) {
            *number = prefs.GetInt(field.key, field.intDefault);
        } else if (Text* text = record.TextField(field.key)) {
            *text = prefs.GetString(field.key, field.textDefault);
        }
    }
    record.ClearData();
    // Any one of these joined keys marks the store as already converted; the per-achievement keys
    // are then not looked at.
    if (prefs.HasKey(kProgressKey) || prefs.HasKey(kCompletedTimeKey) || prefs.HasKey(kChangeKey)) {
        record.InitFruitionProgress(prefs);
        record.InitFruitionCompletedTime(prefs);
        record.InitFuritionChangeState(prefs);
        record.InitFruitionGetRewardState(prefs);
        record.InitClimbTowerGetRewardState(prefs);
        return record;
    }
    // The older form kept one key per achievement.
    for (const std::string& id : achievementIds) {
        // The older key is the list key with the id directly behind it: id "7" gives
        // "CURRENT_FRUITION_PROGRESS7".
        const std::string progress = std::string(kProgressKey) + id;
        const std::string completed = std::string(kCompletedTimeKey) + id;
        const std::string change = std::string(kChangeKey) + id;
        // Only ids with a stored key get an entry, so an achievement never started adds no "id,0"
        // to the list.
        if (prefs.HasKey(progress))
            record.fruitionProgressList.push_back(id + "," + std::to_string(prefs.GetInt(progress, 0)));
        if (prefs.HasKey(completed))
            record.fruitionCompletedTimeList.push_back(id + "," + prefs.GetString(completed));
        if (prefs.HasKey(change))
            record.fruitionChangeList.push_back(id + "," + std::to_string(prefs.GetInt(change, 0)));
    }
    for (const auto& [key, list] : {std::pair{kProgressKey, &record.fruitionProgressList},
                                    std::pair{kCompletedTimeKey, &record.fruitionCompletedTimeList},
                                    std::pair{kChangeKey, &record.fruitionChangeList}}) {
        // Writing the joined form makes the next load take the short path above. An empty list is
        // not written, since its key alone would count as converted. The older keys are left in
        // place.
        if (!list->empty()) SaveFruitionDataToLocal(prefs, key, *list);
    }
    return record;
}

std::vector<std::string> SplitStoredList(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // The bound includes text.size(), so an empty text or one ending in the separator takes one
    // last pass that adds nothing. For "a||b" the pieces start at 0, 2 and 3; the one at 2 is
    // empty and dropped, leaving "a" and "b".
    while (start <= text.size()) {
        std::size_t end = text.find(separator, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

// The elements must not contain the separator, or they come back as several. Empty elements do not
// survive a round trip, because SplitStoredList drops them.
std::string JoinStoredList(const std::vector<std::string>& list, char separator) {
    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) text += separator;
        text += list[i];
    }
    return text;
}
