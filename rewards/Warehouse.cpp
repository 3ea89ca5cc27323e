/*
 * Keeps the token balance and the player's ownership records in PlayerPrefHelper and answers
 * ownership questions from them. Balance changes go through WriteToken, which stores the text and
 * then raises the change event. The two ownership lists are parsed on first use into g_lists; a
 * grant writes the stored record first and the parsed set second. Card questions combine those
 * sets with the catalogue, the activities, the achievements and the tower. A record replaced from
 * outside needs ForgetParsedLists, or the old sets go on answering.
 */
#include "rewards/Warehouse.h"

#include "rewards/ClimbTowerActivityManager.h"
#include "rewards/FruitionManager.h"

#include "core/ActivityCardSource.h"
#include "core/CardVO.h"
#include "core/CatalogueSource.h"
#include "core/PlayerPrefHelper.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/WallClock.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <optional>
#include <unordered_set>

namespace {

// A set of ids looked up by a view, so a query builds no string.
struct ViewHash {
    using is_transparent = void;
    // A std::string and a string_view of the same text hash alike. Together with equal_to<> this
    // lets contains() take a view without building a key.
    std::size_t operator()(std::string_view text) const noexcept {
        return std::hash<std::string_view>{}(text);
    }
};
using IdSet = std::unordered_set<std::string, ViewHash, std::equal_to<>>;

// A row's position here is also its index in ParsedLists::assets. The enum value is no substitute:
// GSItem is 3 but sits in slot 2, so the code searches for the slot instead of casting.
constexpr std::array<std::pair<AssetsType, std::string_view>, 3> kAssetNames{
    {{AssetsType::Card, "Card"}, {AssetsType::Theme, "Theme"}, {AssetsType::GSItem, "GSItem"}}};

std::string_view AssetsTypeName(AssetsType type) {
    for (const auto& [kind, name] : kAssetNames)
        if (kind == type) return name;
    return {};
}

// The two lists as sets: owned ids per asset kind, and the granted bonus keys.
struct ParsedLists {
    // False makes the next Lists() call read the record; assigning a fresh ParsedLists is
    // therefore enough to drop the cache.
    bool loaded = false;
    std::array<IdSet, kAssetNames.size()> assets;
    IdSet bonusKeys;
};

ParsedLists g_lists;
const bool g_listsReset = engine::RegisterProcessReset(engine::ResetStage::Values, [] { g_lists = {}; });

engine::Event<> g_onTokenChange;
const bool g_eventReset =
    engine::RegisterProcessReset(engine::ResetStage::Objects, [] { g_onTokenChange.Clear(); });

IdSet& AssetSet(ParsedLists& lists, AssetsType type) {
    for (std::size_t i = 0; i < kAssetNames.size(); ++i)
        if (kAssetNames[i].first == type) return lists.assets[i];
    // A kind that has no row in kAssetNames falls back to the Card set, so a new kind needs its
    // row before it is used.
    return lists.assets[0];
}

// Puts an asset key "<kind>_<id>" into the set of its kind. Kind names hold no '_', ids may.
void AddAssetKey(ParsedLists& lists, std::string_view key) {
    // Cutting at the first '_' keeps later ones in the id: "Theme_a_b" puts "a_b" into the Theme
    // set. Keys with no '_' or with an unknown kind name are skipped.
    const std::size_t cut = key.find('_');
    if (cut == std::string_view::npos) return;
    for (std::size_t i = 0; i < kAssetNames.size(); ++i)
        if (key.substr(0, cut) == kAssetNames[i].second) lists.assets[i].emplace(key.substr(cut + 1));
}

ParsedLists& Lists() {
    (void)g_listsReset;
    if (g_lists.loaded) return g_lists;
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    // Filled locally and moved into g_lists at the end, so a read that throws leaves the cache
    // unloaded and the next query tries again.
    ParsedLists lists;
    for (const auto& [key, ticks] : prefs.LoadDicFromLocal(Warehouse::key_Assets)) AddAssetKey(lists, key);
    for (const auto& [key, ticks] : prefs.LoadDicFromLocal(Warehouse::key_Asset_Property))
        lists.bonusKeys.insert(key);
    lists.loaded = true;
    g_lists = std::move(lists);
    return g_lists;
}

engine::LocalDateTime LocalNow() {
    return engine::WallClock::ToLocal(engine::WallClock::UtcNowMilliseconds());
}

// Accepts the text only if the number uses all of it: "12" gives 12, while "", " 12", "+12", "12a"
// and a value beyond 64 bits give nullopt.
std::optional<std::int64_t> ParseWhole(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The result points into the row's own string, so it must not outlive the row. A field that is
// absent or not a string, such as a numeric id, reads as empty.
std::string_view JsonText(const nlohmann::json& row, std::string_view field) {
    const auto found = row.find(field);
    return found != row.end() && found->is_string() ? std::string_view(found->get_ref<const std::string&>())
                                                    : std::string_view();
}

const nlohmann::json* FindTheme(std::string_view themeId) {
    for (const nlohmann::json& theme : CatalogueSource::Get().ThemeConfig())
        if (theme.is_object() && JsonText(theme, "id") == themeId) return &theme;
    return nullptr;
}

// ThemeGeneralCellViewData.CardPurchaseType (purchaseTypeB, 3 when empty) and OldCardPurchaseType
// (purchaseType, 999 when empty).
int ThemeUnlockKind(const nlohmann::json& theme) { return CatalogueInt(JsonText(theme, "purchaseTypeB"), 3); }
int ThemeOldUnlockKind(const nlohmann::json& theme) {
    return CatalogueInt(JsonText(theme, "purchaseType"), 999);
}

// The picture is open to every player: not of a theme sold for tokens or won as a reward, not a
// picture of a running activity (unless the activity gave it back), not an achievement reward.
bool IsOpenToEveryone(const CardVO& card, ActivityCardSource& activities) {
    // A card whose theme is not in the table is not open. Kinds 3, 5 and 6 also stop here, yet
    // HaveCard still accepts a kind 3 theme's card through HaveTheme.
    if (card.IsThemeCard()) {
        const nlohmann::json* theme = FindTheme(card.theme);
        if (!theme) return false;
        const int kind = ThemeUnlockKind(*theme);
        if (kind == 3 || kind == 5 || kind == 6) return false;
    }
    if (activities.IsCurrentActivityCard(card.id) && !activities.CurrentCardIsBack(card.id)) return false;
    return card.purchaseType != "6";
}

// Does no range check, so callers pass a value already within 0..kMaxToken. The text is stored
// before the event, so a listener that reads Token() gets the new balance.
void WriteToken(std::int64_t value) {
    PlayerPrefHelper::GetInstance().SetVTLToken(std::to_string(value));
    g_onTokenChange.Raise();
}

}  // namespace

int Warehouse::Token() {
    const std::string text = PlayerPrefHelper::GetInstance().VTLToken();
    const std::optional<std::int64_t> value = ParseWhole(text);
    if (!value) {
        engine::Log::Warning("token balance \"{}\" is not a whole number; read as 0", text);
        return 0;
    }
    // Only the returned number is bounded; the stored text stays until the next write. For example
    // "-5" reads as 0 and "3000000000" as 2147483647.
    if (*value < 0 || *value > kMaxToken) {
        engine::Log::Warning("token balance {} is outside 0..{}; read within", *value, kMaxToken);
        return static_cast<int>(std::clamp<std::int64_t>(*value, 0, kMaxToken));
    }
    return static_cast<int>(*value);
}

void Warehouse::SetToken(int value) {
    // Only the lower bound needs a test, because an int cannot exceed kMaxToken.
    if (value < 0) {
        engine::Log::Error("token balance {} is negative; written as 0", value);
        value = 0;
    }
    WriteToken(value);
}

void Warehouse::AddToken(std::int64_t amount) {
    if (amount < 0) {
        engine::Log::Error("token grant of {} is negative; nothing granted", amount);
        amount = 0;
    }
    const std::int64_t balance = Token();
    // Limiting the amount first keeps the 64-bit sum from overflowing: it is at most twice
    // kMaxToken. A balance of 2147483640 plus 10 then ends at 2147483647. A negative amount has
    // become 0 here and still leads to a write and an event.
    std::int64_t total = balance + std::min<std::int64_t>(amount, kMaxToken);
    if (total > kMaxToken) {
        engine::Log::Warning("token grant of {} over a balance of {} is capped at {}", amount, balance,
                             kMaxToken);
        total = kMaxToken;
    }
    WriteToken(total);
}

Warehouse::Spend Warehouse::SpendToken(int price) {
    if (price <= 0) {
        engine::Log::Error("a token price of {} is a data error; nothing is bought", price);
        return Spend::BadPrice;
    }
    // Testing the price against the balance first keeps the result at 0 or above: with 5 tokens a
    // price of 5 leaves 0, and a price of 6 returns TooFew without a write or an event.
    const int balance = Token();
    if (balance < price) return Spend::TooFew;
    WriteToken(balance - price);
    return Spend::Spent;
}

int Warehouse::TokenConfirmLine() {
    for (const GlobalConfigVo& entry : CatalogueSource::Get().GlobalConfig()) {
        if (entry.id != kTokenConfirmLineId) continue;
        // The range is checked before the cast to int, which could otherwise change the value. The
        // first entry with the id decides, even if unreadable: "8" gives 8, "7.5" gives the
        // default 5.
        if (const std::optional<std::int64_t> value = ParseWhole(entry.var);
            value && *value >= std::numeric_limits<int>::min() && *value <= std::numeric_limits<int>::max())
            return static_cast<int>(*value);
        engine::Log::Warning("global configuration {} = \"{}\" is not an integer; the line stays {}",
                             kTokenConfirmLineId, entry.var, kDefaultTokenConfirmLine);
        return kDefaultTokenConfirmLine;
    }
    return kDefaultTokenConfirmLine;
}

engine::Event<>& Warehouse::OnTokenChange() {
    (void)g_eventReset;
    return g_onTokenChange;
}

std::string Warehouse::GetAssetsId(std::string_view id, AssetsType type) {
    return fmt::format("{}_{}", AssetsTypeName(type), id);
}

// The flop id is part of the key, so the same bonus under two flop ids counts as two grants. An
// empty flop id leaves a trailing '_'.
std::string Warehouse::GetAssetsId(std::string_view id, ItemType type, std::string_view flopID) {
    return fmt::format("{}_{}_{}", ItemTypeName(type), id, flopID);
}

void Warehouse::GetAssets(std::string_view id, AssetsType type) {
    const engine::LocalDateTime now = LocalNow();
    ParsedLists& lists = Lists();
    IdSet& owned = AssetSet(lists, type);
    // Stops before the store is touched when the id is already in the set, which spares a repeated
    // grant the write.
    if (owned.contains(id)) return;
    // The record's own test of the key is the one that decides; the set follows it.
    PlayerPrefHelper::GetInstance().SaveUniqueToLocal(key_Assets, GetAssetsId(id, type), now);
    owned.emplace(id);
}

void Warehouse::GetAssets(const BonusItem& item) {
    const engine::LocalDateTime now = LocalNow();
    ParsedLists& lists = Lists();
    std::string key = GetAssetsId(item.bonusId, item.itemType, item.flopID);
    if (lists.bonusKeys.contains(key)) return;
    // The key is saved before it is moved into the set; the other order would pass a moved-from
    // string to the store.
    PlayerPrefHelper::GetInstance().SaveUniqueToLocal(key_Asset_Property, key, now);
    lists.bonusKeys.insert(std::move(key));
}

bool Warehouse::HaveAssets(std::string_view id, AssetsType type) {
    return AssetSet(Lists(), type).contains(id);
}

bool Warehouse::HaveAssets(const BonusItem& item) {
    return Lists().bonusKeys.contains(GetAssetsId(item.bonusId, item.itemType, item.flopID));
}

// The id must resolve in the catalogue. A recorded card that the catalogue does not return counts
// as not owned.
bool Warehouse::HaveCard(std::string_view cardId) {
    const CardPtr card = CatalogueSource::Get().GetCardVO(cardId);
    return card && HaveCard(*card);
}

bool Warehouse::HaveCard(const CardVO& card) {
    // One source that says yes is enough. A recorded card returns here from a set lookup, before
    // the activities are asked or the time-free list is fetched as a vector.
    if (HaveAssets(card.id, AssetsType::Card)) return true;
    ActivityCardSource& activities = ActivityCardSource::Get();
    if (activities.IsRewardUnlock(card.id)) return true;
    if (IsOpenToEveryone(card, activities)) return true;
    if (card.IsThemeCard() && HaveTheme(card.theme)) return true;
    if (card.IsAdCard() && card.IsAdReward()) return true;
    const std::vector<std::string> timeFree = PlayerPrefHelper::GetInstance().GetCompletedTimeFreeCardList();
    if (std::ranges::find(timeFree, card.id) != timeFree.end()) return true;
    if (FruitionManager::IsGotAchievementRewardCard(card)) return true;
    return ClimbTowerActivityManager::IsWonTowerPicture(card.id);
}

bool Warehouse::HaveTheme(std::string_view themeId) {
    const nlohmann::json* theme = FindTheme(themeId);
    // A theme missing from the table is not owned, even if its key is recorded.
    if (!theme) return false;
    if (HaveAssets(themeId, AssetsType::Theme)) return true;
    const int kind = ThemeUnlockKind(*theme);
    const int oldKind = ThemeOldUnlockKind(*theme);
    // The defaults matter here: an empty purchaseTypeB reads as 3 and so makes the theme owned,
    // while an empty purchaseType reads as 999 and decides nothing.
    return kind == 3 || kind == 23 || oldKind == 3 || oldKind == 23;
}

bool Warehouse::HaveBonusItem(const BonusItem& item) {
    // For a Card item the content is the card id, so a picture the player got in another way
    // counts too, and the key recorded by GetAssets(item) is not consulted.
    if (item.itemType == ItemType::Card) return HaveCard(item.itemContent);
    return HaveAssets(item);
}

// Clears the loaded flag along with the sets, so nothing is read until the next call of Lists().
void Warehouse::ForgetParsedLists() { g_lists = {}; }
