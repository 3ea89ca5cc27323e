/*
 * Keeps the catalogue in memory: the cards with an index by id, the id list of each category key,
 * the categories now shown, and the JSON asset registries. CardVOListToDict loads the cards,
 * CheckCardsConfig hides those not to be shown, and SetCategoryConfig then builds the lists from
 * what is still visible, so they have to run in that order. InitNewPictureList adds the list of
 * new pictures at the end of that build and can also be run alone. Later additions and removals
 * change a key's list and its place among the shown categories together. ReleaseTimes gives each
 * pass one fixed "now" and remembers parsed dates.
 */
#include "data/GameDataManager.h"

#include "data/CardSaveManager.h"

#include "core/ActivityCardSource.h"
#include "core/CommonUtil.h"
#include "core/Player.h"

#include "engine/core/ProcessState.h"

#include <algorithm>

namespace {

// Created on first use by Instance and destroyed by the process reset; a reference taken before
// the reset must not be used after it.
std::unique_ptr<GameDataManager> g_hub;
// The hub goes with the process state, and so do its class-wide events' subscribers.
const bool g_hubReset = engine::RegisterProcessReset(engine::ResetStage::Objects, [] {
    g_hub.reset();
    GameDataManager::globalValueAssigned.Clear();
    GameDataManager::gameErrorEvent.Clear();
    GameDataManager::accountConflictEvent.Clear();
    GameDataManager::localDataLoadedEvent.Clear();
    GameDataManager::fruitionConfigLoaded.Clear();
});

// Calls visit with each comma-separated part of text, empty parts included.
template <typename Visit>
void ForEachId(std::string_view text, Visit visit) {
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        if (comma == std::string_view::npos) {
            visit(text.substr(start));
            return;
        }
        visit(text.substr(start, comma - start));
        start = comma + 1;
    }
}

}  // namespace

// Reads the clock once, so all cards of a pass are judged at the same instant. Parsed dates do not
// depend on the clock and are kept unless a new catalogue arrives, which stops the map growing
// with dates no longer used.
void GameDataManager::ReleaseTimes::Restart(bool newCatalogue) {
    if (newCatalogue) m_instants.clear();
    m_now = Player::Instance().GetTimeStamp();
}

// Cards often share a date text, so each distinct text is parsed once and then looked up.
std::int64_t GameDataManager::ReleaseTimes::Instant(const std::string& date) {
    const auto found = m_instants.find(date);
    if (found != m_instants.end()) return found->second;
    const std::int64_t instant = CommonUtil::StringToDateTime(date).ToUtcMilliseconds();
    m_instants.emplace(date, instant);
    return instant;
}

// As CommonUtil::CheckAfterDateCards: an empty date is never released nor new.
bool GameDataManager::ReleaseTimes::Released(const std::string& date) {
    return !date.empty() && static_cast<double>(Instant(date)) < m_now;
}
bool GameDataManager::ReleaseTimes::IsNew(const std::string& date) {
    return !date.empty() && DaysSince(date) < 2.0;
}
// Now lies within the day that starts at the date.
bool GameDataManager::ReleaseTimes::IsToday(const std::string& date) {
    // Released rules out a date still ahead of now, which the day count alone would let through.
    return Released(date) && DaysSince(date) < 1.0;
}

GameDataManager& GameDataManager::Instance() {
    (void)g_hubReset;
    if (!g_hub) g_hub = std::make_unique<GameDataManager>();
    return *g_hub;
}

void GameDataManager::CardVOListToDict(std::vector<CardPtr> list) {
    m_cards.clear();
    m_cardIndex.Clear();
    // Must come before the loop, because IsNew and IsToday below measure against the time taken
    // here.
    m_release.Restart(true);
    m_cards.reserve(list.size());
    m_cardIndex.Reserve(list.size(), m_cards);
    for (CardPtr& card : list) {
        if (!card) continue;
        card->index = static_cast<std::int32_t>(m_cards.size());
        card->isNew = m_release.IsNew(card->releaseDate);
        card->isRestriction = card->IsResCard() && m_release.IsToday(card->releaseDate);
        card->isShow = true;
        // A repeated id keeps its first record: the server sends unique ids.
        if (!m_cardIndex.Insert(card->id, static_cast<std::uint32_t>(m_cards.size()), m_cards)) continue;
        // Fills the very slot whose number Insert has just recorded. With ids A, B, A, C the
        // second A is refused and takes no slot, so C lands at position 2 and the index stays in
        // step with m_cards.
        m_cards.push_back(std::move(card));
    }
}

// Only ever hides: it relies on isShow having been set to true before, as CardVOListToDict does. A
// card without a release date is hidden too, since Released is false for an empty date.
void GameDataManager::CheckCardsConfig() {
    const bool rookie = ActivityCardSource::Get().IsRookieUser();
    m_release.Restart(false);
    for (const CardPtr& card : m_cards) {
        if (card->isValid == "0" || !m_release.Released(card->releaseDate) ||
            (card->isShield == "1" && rookie))
            card->isShow = false;
    }
    // The keys cover hidden cards as well, in the order of m_cards. GetCardVOKey reads this
    // snapshot, so it has to be taken again after a new card list.
    m_cardsConfigKeys.clear();
    m_cardsConfigKeys.reserve(m_cards.size());
    for (const CardPtr& card : m_cards) m_cardsConfigKeys.push_back(card->id);
}

// The index yields a position in m_cards, not a card, which is why m_cards is passed along; an
// unknown id gives null.
CardPtr GameDataManager::GetCardVO(std::string_view id) const {
    const std::optional<std::size_t> found = m_cardIndex.Find(id, m_cards);
    return found ? m_cards[*found] : nullptr;
}

std::string GameDataManager::GetCardVOKey(std::size_t position) const {
    return position < m_cardsConfigKeys.size() ? m_cardsConfigKeys[position] : std::string();
}

void GameDataManager::SetCategoryConfig(std::vector<CategoryPtr> categories) {
    m_categoryConfig = std::move(categories);
    InitCardsConfigByCategory();
}

void GameDataManager::InitCardsConfigByCategory() {
    std::ranges::sort(m_categoryConfig,
                      [](const CategoryPtr& a, const CategoryPtr& b) { return a->CompareTo(*b) < 0; });
    m_cardsConfigByTypeDict.clear();
    // Starts with every category and is cut down at the end to those that have a list.
    m_curCategoryConfig = m_categoryConfig;
    // Each category id resolves once to the list of its key (the first category with the id wins,
    // categories sharing a key share a list), so a picture's parts cost one look-up each, with no
    // string made. The views point into m_categoryConfig, which stays put meanwhile.
    std::vector<std::pair<std::string_view, CardIdListPtr>> lists;
    std::unordered_map<std::string_view, std::size_t> listById;
    listById.reserve(m_categoryConfig.size());
    for (const CategoryPtr& category : m_categoryConfig) {
        if (listById.contains(category->id)) continue;
        const auto shared = std::ranges::find(lists, std::string_view(category->category),
                                              &std::pair<std::string_view, CardIdListPtr>::first);
        // The position is worked out before the list is added: for a new key it equals
        // lists.size(), the slot the next line fills. Adding first could invalidate the iterator.
        // Ids 4 and 5 under one key both get position 0, and id 6 under another key gets 1.
        listById.emplace(category->id, static_cast<std::size_t>(shared - lists.begin()));
        if (shared == lists.end()) lists.emplace_back(category->category, std::make_shared<CardIdList>());
    }
    for (const CardPtr& card : m_cards) {
        // Reads isShow as the earlier steps left it; InitNewPictureList recomputes it only after
        // these lists are built.
        if (!card->isShow) continue;
        // A card with "4,6" goes into the lists of both ids; a part that matches no category id is
        // skipped.
        ForEachId(card->categoryId, [&](std::string_view part) {
            const auto list = listById.find(part);
            if (list != listById.end()) lists[list->second].second->push_back(card->id);
        });
    }
    // Only a key some picture landed in gets a list.
    for (auto& [key, list] : lists)
        if (!list->empty()) m_cardsConfigByTypeDict.emplace(std::string(key), std::move(list));
    InitNewPictureList();
    // Runs after the new list has been added, so the category of newTypeString is judged by its
    // list like the others.
    std::erase_if(m_curCategoryConfig, [this](const CategoryPtr& category) {
        return !m_cardsConfigByTypeDict.contains(category->category);
    });
}

void GameDataManager::InitNewPictureList() {
    // AddCardCategory merges into a list that exists, so without this removal old ids would stay
    // and the new order would be lost.
    RemoveCardCategory(std::string(newTypeString));
    ActivityCardSource& activities = ActivityCardSource::Get();
    const bool rookie = activities.IsRookieUser();
    m_release.Restart(false);
    std::vector<std::string> collected;
    for (const CardPtr& card : m_cards) {
        // Activity cards are left out of the new list, and their isShow keeps the value it had.
        if (activities.IsActivityCard(card->id)) continue;
        // The shield is applied here too: otherwise a rebuild would show a rookie what
        // CheckCardsConfig hid.
        card->isShow = card->isValid != "0" && m_release.Released(card->releaseDate) &&
                       !(card->isShield == "1" && rookie);
        if (card->isShow && card->CardPurchaseType() != PURCHASETYPE::REWARD && card->theme.empty())
            collected.push_back(card->id);
    }
    // A hook that is set takes the place of OrderNewList entirely, so the filtering and index
    // numbering done there do not happen.
    if (newListOrder) {
        newListOrder(collected);
    } else {
        collected = OrderNewList(collected);
    }
    // An empty list is fine here: AddCardCategory then drops the key and its shown category.
    AddCardCategory(std::string(newTypeString), std::make_shared<CardIdList>(std::move(collected)));
}

// Drops unknown ids, cards with a gid and cards whose category is exactly "-1", then puts the
// newest release first, with today's limited cards ahead of the rest. IsToday uses the time of the
// last Restart, so the caller has to refresh it.
std::vector<std::string> GameDataManager::OrderNewList(const std::vector<std::string>& ids) {
    struct Entry {
        CardPtr card;
        std::int64_t release;
        bool limitedToday;
    };
    std::vector<Entry> entries;
    entries.reserve(ids.size());
    for (const std::string& id : ids) {
        CardPtr card = GetCardVO(id);
        if (!card || !card->gid.empty() || card->categoryId == "-1") continue;
        // The recommendation date decides only whether a card counts as limited today; sorting
        // still goes by the release date.
        const std::string& date =
            card->isRecommended && !card->recDate.empty() ? card->recDate : card->releaseDate;
        entries.push_back(
            {card, m_release.Instant(card->releaseDate), card->IsResCard() && m_release.IsToday(date)});
    }
    std::ranges::stable_sort(entries, [](const Entry& a, const Entry& b) { return a.release > b.release; });
    std::vector<std::string> ordered;
    ordered.reserve(entries.size());
    // Numbers the cards by release order, before the limited ones are pulled ahead, and overwrites
    // the index set at loading. If A, B, C are sorted newest first and only B is limited today,
    // they get 0, 1, 2 but the returned order is B, A, C.
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i].card->index = static_cast<std::int32_t>(i);
    for (const Entry& entry : entries)
        if (entry.limitedToday) ordered.push_back(entry.card->id);
    for (const Entry& entry : entries)
        if (!entry.limitedToday) ordered.push_back(entry.card->id);
    return ordered;
}

CategoryPtr GameDataManager::FirstConfigCategory(std::string_view key) const {
    for (const CategoryPtr& category : m_categoryConfig)
        if (category->category == key) return category;
    return nullptr;
}

bool GameDataManager::IsShown(std::string_view key) const {
    return std::ranges::any_of(m_curCategoryConfig,
                               [key](const CategoryPtr& category) { return category->category == key; });
}

// A key without a configured category stays unshown even though it may have a list. A new entry
// goes to the end, and CurCategoryConfig sorts it into place when read.
void GameDataManager::EnsureShown(std::string_view key) {
    if (IsShown(key)) return;
    if (CategoryPtr category = FirstConfigCategory(key)) m_curCategoryConfig.push_back(std::move(category));
}

// Merges into the key's list, appending ids it lacks, or adopts the given list if the key has
// none. An adopted list is shared, not copied: a caller that keeps its pointer sees later changes,
// and changes made through it reach the hub.
void GameDataManager::AddCardCategory(const std::string& key, CardIdListPtr list,
                                      const CardIdComparison& sort) {
    if (!list) return;
    // The lookup creates a null entry for a new key. The empty check below removes the key again
    // if nothing was added, so no empty list stays behind.
    CardIdListPtr& target = m_cardsConfigByTypeDict[key];
    if (target) {
        for (const std::string& id : *list)
            if (std::ranges::find(*target, id) == target->end()) target->push_back(id);
    } else {
        target = std::move(list);
    }
    if (target->empty()) {
        RemoveCardCategory(key);
        return;
    }
    EnsureShown(key);
    if (sort) {
        CardIdListPtr sorted = m_cardsConfigByTypeDict[key];
        // Sorts the stored list in place, so holders of the pointer see the new order. A negative
        // result of sort puts a before b; ids that compare equal may end up in either order.
        std::ranges::sort(*sorted,
                          [&sort](const std::string& a, const std::string& b) { return sort(a, b) < 0; });
    }
}

void GameDataManager::AddCardCategoryByID(std::string_view id, CardIdListPtr list,
                                          const CardIdComparison& sort) {
    for (const CategoryPtr& category : m_curCategoryConfig) {
        if (category->id != id) continue;
        // Copies the key and leaves the loop right after the call, because AddCardCategory can
        // change the vector being walked. An id that is not among the shown categories does
        // nothing.
        const std::string key = category->category;
        AddCardCategory(key, std::move(list), sort);
        return;
    }
}

void GameDataManager::InsertCardToCategory(const std::string& category, const std::string& cardId,
                                           std::size_t ord) {
    if (cardId.empty()) return;
    CardIdListPtr& list = m_cardsConfigByTypeDict[category];
    if (list) {
        // Erasing first makes this a move for an id already listed, and ord counts in the
        // shortened list: moving a to 2 in a, b, c gives b, c, a. A larger ord is clamped to the
        // end; for a new key ord has no effect.
        std::erase(*list, cardId);
        list->insert(list->begin() + static_cast<std::ptrdiff_t>(std::min(ord, list->size())), cardId);
    } else {
        list = std::make_shared<CardIdList>(CardIdList{cardId});
    }
    EnsureShown(category);
}

void GameDataManager::RemoveCardCategory(const std::string& key) {
    // A key without a list returns here and leaves the shown categories as they are.
    if (m_cardsConfigByTypeDict.erase(key) == 0) return;
    const auto shown = std::ranges::find_if(
        m_curCategoryConfig, [&key](const CategoryPtr& category) { return category->category == key; });
    if (shown != m_curCategoryConfig.end()) m_curCategoryConfig.erase(shown);
}

void GameDataManager::RemoveCardCategory(const std::string& key, const CardIdList& list) {
    const auto found = m_cardsConfigByTypeDict.find(key);
    if (found == m_cardsConfigByTypeDict.end()) return;
    // Edits the shared list itself, so list must not be that same object: its ids would be erased
    // while it is being walked.
    CardIdList& ids = *found->second;
    for (const std::string& id : list) {
        const auto at = std::ranges::find(ids, id);
        if (at != ids.end()) ids.erase(at);
    }
    if (ids.empty()) RemoveCardCategory(key);
}

void GameDataManager::RemoveCardCategoryByID(std::string_view id, const CardIdList& list) {
    for (const CategoryPtr& category : m_curCategoryConfig) {
        if (category->id != id) continue;
        const std::string key = category->category;
        RemoveCardCategory(key, list);
        return;
    }
}

void GameDataManager::RemoveAllCardCategory(const CardIdList& list) {
    // Walks a copy, since a category whose list runs empty is erased from m_curCategoryConfig
    // during the loop.
    const std::vector<CategoryPtr> shown = m_curCategoryConfig;
    for (const CategoryPtr& category : shown) RemoveCardCategory(category->category, list);
}

// Returns the hub's live list, not a copy, or null when the key has none.
CardIdListPtr GameDataManager::GetCurCategoryCardIds(const std::string& key) const {
    const auto found = m_cardsConfigByTypeDict.find(key);
    return found == m_cardsConfigByTypeDict.end() ? nullptr : found->second;
}

// The index counts in the sorted order of CurCategoryConfig, so it may point elsewhere once a
// category is added or removed.
CardIdListPtr GameDataManager::GetCurCategoryCardIds(std::size_t index) {
    const std::vector<CategoryPtr>& shown = CurCategoryConfig();
    if (index >= shown.size()) return nullptr;
    return GetCurCategoryCardIds(shown[index]->category);
}

const std::vector<CategoryPtr>& GameDataManager::CurCategoryConfig() {
    std::ranges::sort(m_curCategoryConfig,
                      [](const CategoryPtr& a, const CategoryPtr& b) { return a->CompareTo(*b) < 0; });
    return m_curCategoryConfig;
}

// A repeated id keeps its first position but takes the last content: a=1, b=2, a=3 gives a=3, b=2.
// Rows without a text id are dropped. The registry is cleared first, so list must not be the
// registry itself.
void GameDataManager::FillRegistry(JsonRows& registry, const JsonRows& list) {
    registry.clear();
    for (const nlohmann::json& entry : list) {
        const auto id = entry.find("id");
        if (id == entry.end() || !id->is_string()) continue;
        const auto existing =
            std::ranges::find_if(registry, [&](const nlohmann::json& row) { return row["id"] == *id; });
        if (existing != registry.end())
            *existing = entry;
        else
            registry.push_back(entry);
    }
}

// The pointer leads into the registry and is good only until the registry is filled again.
const nlohmann::json* GameDataManager::FindRow(const JsonRows& registry, std::string_view id) {
    for (const nlohmann::json& row : registry) {
        const auto found = row.find("id");
        if (found != row.end() && found->is_string() && found->get_ref<const std::string&>() == id)
            return &row;
    }
    return nullptr;
}

const nlohmann::json* GameDataManager::GetTextureAssetV0(std::string_view id) const {
    return FindRow(m_textureAssets, id);
}

const nlohmann::json* GameDataManager::GetTextureServerAssetV0(std::string_view id) const {
    return FindRow(m_textureAssetsServer, id);
}

void GameDataManager::UpdateTextureAsset(const nlohmann::json& entry) {
    // Works on a copy because FillRegistry clears its target. An entry with a known id replaces
    // the old row in place, and pointers from GetTextureAssetV0 become invalid.
    JsonRows rows = m_textureAssets;
    rows.push_back(entry);
    FillRegistry(m_textureAssets, rows);
    CardSaveManager::SaveTextureAssetData();
}

void GameDataManager::CheckThemeConfig() {
    ActivityCardSource& activities = ActivityCardSource::Get();
    if (!activities.IsRookieUser()) return;
    for (const nlohmann::json& theme : ThemeConfig) {
        const auto shield = theme.find("isShield");
        const auto id = theme.find("id");
        // Only the text "1" shields a theme; a number 1 does not compare equal to it. A theme
        // without a text id cannot be locked and is skipped.
        if (shield == theme.end() || *shield != "1" || id == theme.end() || !id->is_string()) continue;
        activities.AddLockTheme(id->get_ref<const std::string&>());
    }
}
