/*
 * Builds the achievement model from the catalogue rows and moves the player's counts on as
 * pictures, hints, shares and logins come in. InitFruitionData has to run first: it fills lists
 * and maps that share the same FruitionData objects, links the stages and then brings stored
 * counts up to date. The update methods store a new count and complete an achievement when that
 * change crosses its target. Completed game stages wait in m_pending until PopupFruitions hands
 * them to the popup manager, while theme achievements are pushed there at once. The list methods
 * choose what to show from the stage chain and the counts stored at that moment.
 */
#include "rewards/FruitionDataManager.h"

#include "rewards/FruitionManager.h"
#include "rewards/GameFruitionCell.h"
#include "rewards/UIAchievement.h"

#include "services/analytics/TrackingManager.h"

#include "data/GameDataManager.h"
#include "data/account/OfflineAccountManager.h"

#include "ui/PopUpManager.h"
#include "ui/UIPage.h"

#include "core/ActivityCardSource.h"
#include "core/CardVO.h"
#include "core/CommonUtil.h"
#include "core/Player.h"
#include "core/PlayerPrefHelper.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace {

// Serves when no manager is registered as a service. The process reset drops it together with the
// static login flag, so neither carries over into the next run.
std::unique_ptr<FruitionDataManager> g_fallback;
const bool g_fallbackReset = engine::RegisterProcessReset(engine::ResetStage::Objects, [] {
    g_fallback.reset();
    FruitionDataManager::isPopupLoginFruition = false;
});

// Shared empty lists, so that the functions below and GroupOf can return a reference even when
// there is nothing to refer to.
const std::vector<std::string> kNoIds;
const std::vector<FruitionDataPtr> kNoStages;

// The offline account's picture lists; empty without an account.
const std::vector<std::string>& CompletedHistory() {
    const OfflineAccountManager* account = OfflineAccountManager::Instance();
    return account ? account->completedHistoryIdsList : kNoIds;
}
const std::vector<std::string>& CompletedPictures() {
    const OfflineAccountManager* account = OfflineAccountManager::Instance();
    return account ? account->completedIdsList : kNoIds;
}
// Pictures that already counted towards a theme achievement; UpdateFruitionsState passes over a
// picture found here.
const std::vector<std::string>& CountedThemePictures() {
    const OfflineAccountManager* account = OfflineAccountManager::Instance();
    return account ? account->fruitionCompleltedIdsList : kNoIds;
}

bool Contains(const std::vector<std::string>& list, std::string_view id) {
    return std::ranges::find(list, id) != list.end();
}

// Calls f on each ','-separated piece of the text.
template <typename F>
void ForEachPiece(std::string_view text, F&& f) {
    // Empty pieces are passed on too: "a,,b" gives "a", "" and "b", and an empty text gives one
    // empty piece. Without a comma, substr takes the whole rest and the loop ends.
    while (true) {
        const std::size_t comma = text.find(',');
        f(text.substr(0, comma));
        if (comma == std::string_view::npos) return;
        text.remove_prefix(comma + 1);
    }
}

// The transparent hash, with equal_to<>, lets a string_view be looked up without building a string
// for it.
struct ViewHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept {
        return std::hash<std::string_view>{}(text);
    }
};
using CategoryCounts = std::unordered_map<std::string, int, ViewHash, std::equal_to<>>;

// Pictures per category id among the listed ones; a picture counts once for each category it names,
// and a picture the catalogue does not hold counts for none.
CategoryCounts CountCategories(const std::vector<std::string>& ids) {
    CategoryCounts counts;
    const GameDataManager& catalogue = GameDataManager::Instance();
    for (const std::string& id : ids) {
        const CardPtr card = catalogue.GetCardVO(id);
        if (!card) continue;
        // A card with categoryId "3,7" adds one to "3" and one to "7".
        ForEachPiece(card->categoryId, [&counts](std::string_view category) {
            if (auto found = counts.find(category); found != counts.end())
                ++found->second;
            else
                counts.emplace(category, 1);
        });
    }
    return counts;
}

// The view points into the row's own string and is good only while that row lives unchanged. A
// missing field or one that is not text reads as empty, so a numeric id matches no theme.
std::string_view JsonText(const nlohmann::json& row, std::string_view field) {
    const auto found = row.find(field);
    return found != row.end() && found->is_string() ? std::string_view(found->get_ref<const std::string&>())
                                                    : std::string_view();
}

// PictureGeneralManager.IsStartToday: a date after now on the player clock; a text that does not
// read is the earliest date.
bool StartsLater(std::string_view date) {
    // A date equal to the current time counts as started.
    const auto parsed = CommonUtil::ParseDateTimeText(date);
    return parsed && static_cast<double>(parsed->ToUtcMilliseconds()) > Player::Instance().GetTimeStamp();
}

// A theme achievement's place in its list: when a rookie plan unlocked its theme, else its start.
std::int64_t ThemeListTime(const FruitionData& data) {
    if (const auto unlocked = ActivityCardSource::Get().ThemeUnlockTime(data.fruitionV0.value1))
        return *unlocked;
    // An unreadable start gets the smallest time, which puts the achievement at the end of the
    // newest-first list.
    const auto parsed = CommonUtil::ParseDateTimeText(data.fruitionV0.timeStart);
    return parsed ? parsed->ToUtcMilliseconds() : std::numeric_limits<std::int64_t>::min();
}

// Reached by a change of its count: a count that jumps past the target completes the stage too.
bool Crossed(int before, int after, int target) { return before < target && after >= target; }

void ReportMedal(const FruitionData& data, int type, int max, int action) {
    if (TrackingManager* tracking = TrackingManager::Instance())
        tracking->ReportAchievementMedal(data.id(), type, max, action);
}

}  // namespace

FruitionDataManager& FruitionDataManager::Instance() {
    // The service is looked up on every call, so a manager registered later takes over from the
    // fallback.
    if (FruitionDataManager* owned = engine::FindService<FruitionDataManager>()) return *owned;
    (void)g_fallbackReset;
    if (!g_fallback) g_fallback = std::make_unique<FruitionDataManager>();
    return *g_fallback;
}

// ---- Model ----

void FruitionDataManager::InitFruitionData() {
    // The build can be repeated only because m_byId is emptied with the rest: an id left in it
    // would make its own row look listed twice.
    m_completedGame = m_completedTheme = m_completedLastStage = 0;
    m_all.clear();
    m_game.clear();
    m_theme.clear();
    m_byId.clear();
    m_groups.clear();
    m_rewardCards.clear();
    for (const nlohmann::json& row : GameDataManager::Instance().FruitionConfig) {
        FruitionV0 v0 = FruitionV0::FromJson(row);
        // Only the exact text "0" drops a row. An empty isValid is kept and decides further down
        // where the stage chain comes from.
        if (v0.isValid == "0") continue;
        if (v0.id.empty() || m_byId.contains(v0.id)) {
            engine::Log::Error("achievement row \"{}\" skipped: its id is empty or listed twice", v0.id);
            continue;
        }
        auto data = std::make_shared<FruitionData>(std::move(v0));
        // Read before the steps at the end of the build write any counts, so this is the progress
        // as it was stored when the build began.
        data->preProgress = data->progress();
        const bool reached = data->preProgress >= 1.0f;  // IsReached, read once
        m_byId.emplace(data->idText(), data);
        m_all.push_back(data);
        // If two rows reward the same picture, the later one is kept.
        if (data->rewardType() == FruitionRewardType::Picture)
            m_rewardCards[data->fruitionV0.rewardVar] = data;
        if (data->IsGame()) {
            m_game.push_back(data);
            // Stages keep the catalogue's row order inside a group; the chain below and GroupEntry
            // count on it.
            m_groups[data->groupID()].push_back(data);
            if (reached) {
                ++m_completedGame;
                // The row's text is read here because afterID() is not set until the chain loop
                // below.
                if (CatalogueInt(data->fruitionV0.afterId, -1) < 0) ++m_completedLastStage;
            }
        } else if (!StartsLater(data->fruitionV0.timeStart)) {
            // An achievement that has not started stays out of this list and its completed count,
            // though GetFruitionData still finds it by id.
            m_theme.push_back(data);
            if (reached) ++m_completedTheme;
        }
    }
    // The stage chain: written in the row, or the neighbours in the group's row order.
    for (const FruitionDataPtr& data : m_all) {
        // This needs a second pass: neighbours and group sizes are known only once every row has
        // been placed.
        const FruitionV0& row = data->fruitionV0;
        if (row.isValid.empty()) {
            data->m_preId = CatalogueInt(row.preId, -1);
            data->m_afterId = CatalogueInt(row.afterId, -1);
        } else if (data->IsGame()) {
            const std::vector<FruitionDataPtr>& group = m_groups[data->groupID()];
            const int size = static_cast<int>(group.size());
            const int sub = data->subID();
            // subId counts from 1 and the vector from 0, so sub - 2 is the previous stage and sub
            // the next. In a group of three, stage 2 gets group[0] and group[2], stage 1 has no
            // previous and stage 3 no next. This holds while the group's rows are in subId order.
            data->m_preId = sub >= 2 && sub - 2 < size ? group[static_cast<std::size_t>(sub - 2)]->id() : -1;
            data->m_afterId = sub >= 0 && sub < size ? group[static_cast<std::size_t>(sub)]->id() : -1;
        }
        data->m_groupCount = data->IsGame() ? static_cast<int>(m_groups[data->groupID()].size()) : 1;
    }
    // These steps walk the finished lists, so they come last. The reward check is the final one
    // because it asks which stages are reached, and the steps before it may still raise counts.
    UpdateNewGameFruitions();
    CheckOldGameFruition();
    CheckOldThemeFruitionData();
    CheckOldGameFruitionReward();
}

const std::vector<FruitionDataPtr>& FruitionDataManager::GroupOf(int groupId) const {
    const auto found = m_groups.find(groupId);
    return found == m_groups.end() ? kNoStages : found->second;
}

FruitionDataPtr FruitionDataManager::GetFruitionData(std::string_view fruitionID) const {
    const auto found = m_byId.find(std::string(fruitionID));
    return found == m_byId.end() ? nullptr : found->second;
}

std::vector<int> FruitionDataManager::GetGroupIDs(int groupID) const {
    std::vector<int> ids;
    for (const FruitionDataPtr& stage : GroupOf(groupID)) ids.push_back(stage->id());
    return ids;
}

const nlohmann::json* FruitionDataManager::GetTheme(const FruitionData& data) const {
    // Only rows of type "1" name a theme in value1 for this lookup; the pointer returned points
    // into the ThemeConfig data itself.
    if (data.fruitionV0.type != "1" || data.fruitionV0.value1.empty()) return nullptr;
    for (const nlohmann::json& theme : GameDataManager::Instance().ThemeConfig)
        if (theme.is_object() && JsonText(theme, "id") == data.fruitionV0.value1) return &theme;
    return nullptr;
}

// An empty text gives a list with one empty string, not an empty list.
std::vector<std::string> FruitionDataManager::GetCardsList(std::string_view strs) {
    std::vector<std::string> list;
    ForEachPiece(strs, [&list](std::string_view piece) { list.emplace_back(piece); });
    return list;
}

FruitionDataPtr FruitionDataManager::RewardAchievementOfCard(std::string_view cardId) const {
    const auto found = m_rewardCards.find(std::string(cardId));
    return found == m_rewardCards.end() ? nullptr : found->second;
}

bool FruitionDataManager::isFristCanReward(const FruitionData& data) const {
    const FruitionDataPtr next = GetFruitionData(std::to_string(data.afterID()));
    // Picks out the reached stage whose successor is still open. Without a successor the answer is
    // true and does not depend on this stage's own progress.
    return !next || (data.IsReached() && !next->IsReached());
}

int FruitionDataManager::CountDownThreshold() {
    // Zero stands for "not read yet". The first config entry with id 4 decides; 72 remains when
    // there is no such entry or its text is not a number.
    if (m_countDownThreshold != 0) return m_countDownThreshold;
    m_countDownThreshold = 72;
    for (const GlobalConfigVo& entry : GameDataManager::Instance().GlobalConfig) {
        if (CatalogueInt(entry.id, -1) != 4) continue;
        m_countDownThreshold = CatalogueInt(entry.var, 72);
        break;
    }
    return m_countDownThreshold;
}

const std::vector<FruitionDataPtr>& FruitionDataManager::SortedGameFruitionDatas() {
    // The sorted copy is made at the first call that finds it empty; stages with equal ord stay in
    // row order.
    if (m_sortedGame.empty()) {
        m_sortedGame = m_game;
        std::ranges::stable_sort(m_sortedGame, {}, &FruitionData::ord);
    }
    return m_sortedGame;
}

const std::vector<FruitionDataPtr>& FruitionDataManager::SortedThemeFruitionDatas() {
    if (m_sortedTheme.empty()) {
        m_sortedTheme = m_theme;
        std::ranges::stable_sort(m_sortedTheme, {}, &FruitionData::ord);
    }
    return m_sortedTheme;
}

// ---- Lists ----

std::vector<FruitionDataPtr> FruitionDataManager::GetUpdatedFrutionDatas(int fType) const {
    std::vector<FruitionDataPtr> list;
    // 1 asks for game stages and 2 for theme achievements; any other value gets an empty list.
    if (fType == 1) {
        for (const FruitionDataPtr& stage : m_game) {
            const bool hasPrevious = stage->preID() > 0;
            if (m_isShowPreFruition) {
                // In this mode each chain is shown by its first stage alone, whether that is
                // reached or not.
                if (hasPrevious) continue;
            } else {
                // A reached stage gives way to its successor, and the last one stays. With targets
                // 10, 20 and 50 and a count of 15, the first stage is dropped here, the second is
                // listed, and the third is hidden below because the second is not reached. At 25
                // only the third is listed.
                if (stage->afterID() > 0 && stage->IsReached()) continue;
                if (hasPrevious) {
                    const FruitionDataPtr previous = GetFruitionData(std::to_string(stage->preID()));
                    if (previous && !previous->IsReached()) continue;
                }
            }
            list.push_back(stage);
        }
        // Equal keys keep their row order.
        std::ranges::stable_sort(list, {}, &FruitionData::ord);
        return list;
    }
    if (fType != 2) return list;
    ActivityCardSource& activities = ActivityCardSource::Get();
    for (const FruitionDataPtr& achievement : m_theme) {
        if (!activities.IsOpenTheme(achievement->fruitionV0.value1)) continue;
        const FruitionV0& row = achievement->fruitionV0;
        // Rows without a subId take their neighbours from the row's own text instead of the chain
        // set at the build.
        if (row.subId.empty()) {
            // The written chain, by counts.
            const int after = CatalogueInt(row.afterId, -1);
            const int before = CatalogueInt(row.preId, -1);
            const bool reached = achievement->currentCompletedNumber() >= achievement->tgNumber();
            if (after > 0 && reached) continue;
            if (before > 0) {
                const FruitionDataPtr previous = GetFruitionData(row.preId);
                if (previous && previous->currentCompletedNumber() < previous->tgNumber()) continue;
            }
        } else {
            if (achievement->afterID() > 0 && achievement->progress() == 1.0f) continue;
            if (achievement->preID() > 0) {
                const FruitionDataPtr previous = GetFruitionData(std::to_string(achievement->preID()));
                if (previous && !previous->IsReached()) continue;
            }
        }
        list.push_back(achievement);
    }
    std::vector<std::pair<std::int64_t, FruitionDataPtr>> dated;
    // The time is worked out once per achievement rather than at each comparison. std::move is
    // only a cast here: the pointer is taken when the pair is built, after ThemeListTime has read
    // through it, whichever argument is evaluated first.
    for (FruitionDataPtr& achievement : list)
        dated.emplace_back(ThemeListTime(*achievement), std::move(achievement));
    // Newest first; equal times keep the catalogue's order.
    std::ranges::stable_sort(dated, std::ranges::greater{}, &std::pair<std::int64_t, FruitionDataPtr>::first);
    list.clear();
    for (auto& [time, achievement] : dated) list.push_back(std::move(achievement));
    return list;
}

void FruitionDataManager::AddGroupIDToCantUpdateDatas(int groupId) {
    if (std::ranges::find(m_cantUpdate, groupId) == m_cantUpdate.end()) m_cantUpdate.push_back(groupId);
}

void FruitionDataManager::RemoveGroupIDToCantUpdateDatas(int groupId) { std::erase(m_cantUpdate, groupId); }

// The stage a group currently stands at: the first unreached one in row order, or the last when
// all are reached. An unknown group gives null.
FruitionDataPtr FruitionDataManager::GroupEntry(int groupId) const {
    const std::vector<FruitionDataPtr>& group = GroupOf(groupId);
    for (const FruitionDataPtr& stage : group)
        if (!stage->IsReached()) return stage;
    return group.empty() ? nullptr : group.back();
}

void FruitionDataManager::UpdateSecond() {
    UIAchievement* page = UIPage::TryGetUIPage<UIAchievement>();
    if (!page) return;
    // A held-back group is named by its group id: the cell gets the group's entry stage.
    for (const int groupId : std::vector<int>(m_cantUpdate)) {
        // The loop runs over a copy, so a group added or removed while a cell is being set up
        // cannot break the iteration.
        const FruitionDataPtr stage = GroupEntry(groupId);
        if (!stage) continue;
        if (GameFruitionCellNew* cell = page->GetGameCell(groupId)) {
            // Set before InitData so that the flag is already there when the cell receives the
            // stage.
            stage->isUpdateSecond = true;
            cell->InitData(stage);
        }
    }
}

// ---- Progress ----

void FruitionDataManager::QueuePending(int groupId, std::string id) {
    // Each group holds one waiting popup, and a newer stage takes the older one's place in the
    // queue. A count that jumps from 5 to 25 past targets 10 and 20 completes both stages but
    // announces only the second.
    for (auto& [group, pending] : m_pending) {
        if (group != groupId) continue;
        pending = std::move(id);
        return;
    }
    m_pending.emplace_back(groupId, std::move(id));
}

// Callers store the new count and check Crossed first; nothing here tests whether the stage was
// completed before.
void FruitionDataManager::CompleteGameStage(FruitionData& stage) {
    stage.SaveCompletedTime();
    FruitionManager::AddCurCompletedGameFruition(stage);
    if (FruitionManager* manager = FruitionManager::Instance()) {
        std::vector<int>& waves = manager->canPlayWaveGameFruitionGroupIDs;
        // A group is entered once even if several of its stages complete together.
        if (std::ranges::find(waves, stage.groupID()) == waves.end()) waves.push_back(stage.groupID());
    }
    QueuePending(stage.groupID(), stage.idText());
    // Read by GetUpdatedFrutionDatas; the most recent completion decides, so finishing a last
    // stage switches the list back to current stages.
    m_isShowPreFruition = stage.afterID() > 0;
    FruitionManager::SendFruitionData(1, stage, {}, 0);
    // The third argument is 1 only for the last stage of a chain that has an earlier one; a stage
    // standing alone reports 0.
    ReportMedal(stage, 1, stage.afterID() < 0 && stage.preID() > 0 ? 1 : 0, 1);
}

void FruitionDataManager::CompleteThemeAchievement(FruitionData& achievement) {
    achievement.SaveCompletedTime();
    FruitionManager::AddCurCompletedThemeFruition(achievement);
    m_isShowPreFruition = achievement.afterID() > 0;
    achievement.popupType = FruitionPopupType::Auto;
    // Pushed directly, without passing through m_pending, so PopupFruitions is not needed for it.
    if (PopUpManager* popups = PopUpManager::Instance())
        popups->PushPopUpData(PopUpType::Achievement, achievement.idText());
    FruitionManager::SendFruitionData(1, achievement, {}, 0);
    ReportMedal(achievement, 2, 1, 1);
}

void FruitionDataManager::PopupFruitions() {
    if (m_pending.empty()) return;
    PopUpManager* popups = PopUpManager::Instance();
    for (const auto& [group, id] : m_pending) {
        // The id is looked up again because the model may have been rebuilt since it was queued.
        if (const FruitionDataPtr stage = GetFruitionData(id)) stage->popupType = FruitionPopupType::Auto;
        // This only hands the popup over; the callers in this class follow PopupFruitions with
        // Exceute.
        if (popups) popups->PushPopUpData(PopUpType::Achievement, id);
    }
    // The queue is emptied even when there is no popup manager, and those popups are then not kept
    // for later.
    m_pending.clear();
}

void FruitionDataManager::UpdateFruitionPainter(std::string_view categoryID) {
    const std::vector<std::string>& history = CompletedHistory();
    // Counts are taken afresh from the whole history instead of being raised by one, so calling
    // this again for the same picture changes nothing.
    const CategoryCounts counts = CountCategories(history);
    const int completed = static_cast<int>(history.size());
    for (const FruitionDataPtr& stage : m_game) {
        const std::string& type = stage->fruitionV0.type;
        int count = 0;
        if (type == "2") {
            // Type "2" follows the number of all finished pictures, whatever category was passed
            // in.
            count = completed;
        } else if (type == "3" && categoryID != "-1") {
            const std::string& category = stage->fruitionV0.value1;
            bool listed = false;
            ForEachPiece(categoryID, [&](std::string_view piece) { listed = listed || piece == category; });
            const auto found = counts.find(category);
            // Only stages whose category is among those passed in are touched: "3,7" updates
            // stages for "3" and "7" and leaves "5" alone. Passing "-1" skips the category stages
            // altogether.
            if (!listed || found == counts.end()) continue;
            count = found->second;
        } else {
            continue;
        }
        const int before = stage->currentCompletedNumber();
        if (before == count) continue;
        // Stored before the crossing is handled, so that code run by the completion already sees
        // the stage as reached.
        stage->SetCurrentCompletedNumber(count);
        if (Crossed(before, count, stage->tgNumber())) CompleteGameStage(*stage);
    }
}

void FruitionDataManager::UpdateFruitionsState(std::string_view cardID) {
    OfflineAccountManager* account = OfflineAccountManager::Instance();
    for (const FruitionDataPtr& achievement : m_theme) {
        const std::string& themeId = achievement->fruitionV0.value1;
        if (themeId.empty()) continue;
        for (const nlohmann::json& theme : GameDataManager::Instance().ThemeConfig) {
            if (!theme.is_object() || JsonText(theme, "id") != themeId) continue;
            bool listed = false;
            ForEachPiece(JsonText(theme, "cardIDs"),
                         [&](std::string_view piece) { listed = listed || piece == cardID; });
            // Must be tested before the picture is recorded below, or it would find itself already
            // counted. A reached achievement takes no more pictures, which leaves the picture free
            // for the next one whose theme lists it.
            if (!listed || achievement->IsReached() || Contains(CountedThemePictures(), cardID)) continue;
            // The picture counts for this achievement only: the first unreached one whose theme lists it.
            if (account)
                account->AddPictureData(std::string(OfflineAccountManager::kCompletedCardsFruition),
                                        std::string(cardID));
            // Theme counts grow by one per picture, unlike the game counts, which are set to a
            // total.
            const int before = achievement->currentCompletedNumber();
            achievement->SetCurrentCompletedNumber(before + 1);
            if (Crossed(before, before + 1, achievement->tgNumber())) CompleteThemeAchievement(*achievement);
        }
    }
}

// Sets every game stage of the kind to the count; a stage that the change reaches is completed.
// Answers how many were.
int FruitionDataManager::SetStageCounts(std::string_view type, int count) {
    int completed = 0;
    for (const FruitionDataPtr& stage : m_game) {
        if (stage->fruitionV0.type != type) continue;
        const int before = stage->currentCompletedNumber();
        // An unchanged count needs neither a write nor a completion check.
        if (before == count) continue;
        stage->SetCurrentCompletedNumber(count);
        if (!Crossed(before, count, stage->tgNumber())) continue;
        CompleteGameStage(*stage);
        ++completed;
    }
    return completed;
}

void FruitionDataManager::UpdateFruitionTipMaster() {
    // Copies the stored total and adds nothing itself, so the hint has to be counted before this
    // call.
    SetStageCounts("101", PlayerPrefHelper::GetInstance().tipUsedNumber());
}

bool FruitionDataManager::UpdateFruitionSharePerson() {
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    // Unlike the hint update, this method counts the share itself, and it must do so before the
    // stages are set from the total.
    prefs.SetShareNumber(prefs.shareNumber() + 1);
    const bool completed = SetStageCounts("102", prefs.shareNumber()) > 0;
    const EUIPageType page = UIPage::GetCurrentPageType();
    // On these two pages the popup is brought up at once; elsewhere it stays queued until the next
    // PopupFruitions.
    if (completed && (page == EUIPageType::UIMyWork || page == EUIPageType::UIMainMenu)) {
        PopupFruitions();
        if (PopUpManager* popups = PopUpManager::Instance()) popups->Exceute();
    }
    return completed;
}

void FruitionDataManager::UpdateFruitionLogin() {
    // Cleared before the new-login test, so a repeated call on the same login does not leave an
    // earlier true standing.
    isPopupLoginFruition = false;
    if (!Player::Instance().IsNewLogin()) return;
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    // The per-day counters restart here, while the login days go on accumulating.
    prefs.SetCompletedNumberToday(0);
    prefs.SetAccumulateLoginDays(prefs.AccumulateLoginDays() + 1);
    prefs.SetAdCountRewardBombToday(0);
    const auto first =
        std::ranges::find_if(m_game, [](const FruitionDataPtr& s) { return s->fruitionV0.type == "100"; });
    // The first type "100" stage names the group; without one, or with a negative group id, no
    // stage is advanced.
    if (first == m_game.end() || (*first)->groupID() < 0) return;
    for (const FruitionDataPtr& stage : GroupOf((*first)->groupID())) {
        const int before = stage->currentCompletedNumber();
        // Each stage raises its own stored count by one: with a target of 7, the login that takes
        // it from 6 to 7 completes it.
        stage->SetCurrentCompletedNumber(before + 1);
        if (!Crossed(before, before + 1, stage->tgNumber())) continue;
        CompleteGameStage(*stage);
        PopupFruitions();
        if (PopUpManager* popups = PopUpManager::Instance()) popups->Exceute();
        isPopupLoginFruition = true;
    }
}

// ---- Build steps ----

void FruitionDataManager::UpdateNewGameFruitions() {
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    const int loginDays = prefs.AccumulateLoginDays();
    const int hints = prefs.tipUsedNumber();
    const int shares = prefs.shareNumber();
    for (const FruitionDataPtr& stage : m_game) {
        const std::string& type = stage->fruitionV0.type;
        // Counts are copied without a Crossed check, so the build neither completes a stage nor
        // queues a popup. With no login days recorded, the stage keeps the count it has.
        if (type == "100" && loginDays > 0)
            stage->SetCurrentCompletedNumber(loginDays);
        else if (type == "101")
            stage->SetCurrentCompletedNumber(hints);
        else if (type == "102")
            stage->SetCurrentCompletedNumber(shares);
    }
}

void FruitionDataManager::CheckOldGameFruition() {
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    const std::vector<std::string>& completed = CompletedPictures();
    // Meant to run once per player record. With no game stages or no finished pictures it returns
    // without setting the mark, so a later build tries again.
    if (prefs.IsCheckOldGameData() != 0 || m_game.empty() || completed.empty()) return;
    const CategoryCounts counts = CountCategories(completed);
    for (const FruitionDataPtr& stage : m_game) {
        // Only stages still at zero are filled in; a count already under way is left as it is.
        if (stage->currentCompletedNumber() > 0) continue;
        const std::string& type = stage->fruitionV0.type;
        if (type == "2") {
            stage->SetCurrentCompletedNumber(static_cast<int>(completed.size()));
        } else if (type == "3") {
            if (const auto found = counts.find(stage->fruitionV0.value1); found != counts.end())
                stage->SetCurrentCompletedNumber(found->second);
        }
    }
    prefs.SetIsCheckOldGameData(prefs.IsCheckOldGameData() + 1);
}

void FruitionDataManager::CheckOldThemeFruitionData() {
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    const int runs = prefs.CheckThemeFruitionData();
    const std::vector<std::string>& counted = CountedThemePictures();
    // Runs while the stored counter is 0 or 1, so two completed passes are the limit. An early
    // return does not use one up.
    if ((runs != 0 && runs != 1) || m_theme.empty() || counted.empty()) return;
    const GameDataManager& catalogue = GameDataManager::Instance();
    for (const FruitionDataPtr& achievement : m_theme) {
        int count = 0;
        const std::string& themeId = achievement->fruitionV0.value1;
        if (!themeId.empty()) {
            for (const nlohmann::json& theme : GameDataManager::Instance().ThemeConfig) {
                if (!theme.is_object() || JsonText(theme, "id") != themeId) continue;
                const std::vector<std::string> cards = GetCardsList(JsonText(theme, "cardIDs"));
                for (const std::string& id : counted) {
                    // A picture counts when the theme lists it, the catalogue holds it and its
                    // card names a theme.
                    if (!Contains(cards, id)) continue;
                    const CardPtr card = catalogue.GetCardVO(id);
                    if (card && !card->theme.empty()) ++count;
                }
            }
        }
        // Replaces the stored count instead of adding to it, so the second pass does not double
        // the first. An achievement without a theme id is set to 0.
        achievement->SetCurrentCompletedNumber(count);
    }
    prefs.SetCheckThemeFruitionData(runs + 1);
}

void FruitionDataManager::CheckOldGameFruitionReward() {
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    if (prefs.CurVersion() > 200 || prefs.IsCheckOldGameFruitionReward() != 0 || m_game.empty()) return;
    // Starts from an empty list, so groups left from earlier do not mix with those found here.
    FruitionManager::SetNeedCheckFruitionGroupIDs({});
    for (const FruitionDataPtr& stage : m_game) {
        // Looks for stages that are reached but whose reward has not been claimed.
        if (!stage->IsReached() || stage->isGetReward()) continue;
        // The list is fetched as a copy, extended and stored again; changing the copy alone would
        // have no effect. A group with several unclaimed stages is entered once.
        std::vector<int> groups = FruitionManager::needCheckFruitionGroupIDs();
        if (std::ranges::find(groups, stage->groupID()) != groups.end()) continue;
        groups.push_back(stage->groupID());
        FruitionManager::SetNeedCheckFruitionGroupIDs(groups);
    }
    // Set even when no group was found, so the check is not repeated.
    prefs.SetIsCheckOldGameFruitionReward(1);
}
