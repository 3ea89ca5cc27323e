/*
 * Turns picture completions into reward grants on the current accumulation row. A completion event
 * reaches UpdateProgress, which passes the raised count to UnlockNext; that picks the reward,
 * grants it through GetReward, stores the count and queues the popup. UpdateRewardUnlock enters
 * the same path with a count that is already stored, and also finishes rookie levels, with
 * CheckState closing the plan behind the last one. Token purchases skip the counting and join at
 * GetReward. Counts and level states are read and written through the rows' own accessors, so the
 * methods here work on copies of a row.
 */
#include "activities/AccumulationActivity.h"

#include "activities/ActivityManager.ipp"
#include "activities/ActivityTips.h"
#include "activities/PlayerProgress.h"

#include "rewards/Warehouse.h"

#include "services/analytics/TrackingManager.h"

#include "coloring/page/VectorBoard.h"

#include "paint/canvas/CardMaskController.h"

#include "ui/PopUpManager.h"

#include "engine/core/ProcessState.h"
#include "engine/core/Setting.h"

// The member definitions come from the .ipp, so this is where they are instantiated for this
// activity; code that includes the plain header relies on it at link time.
template class ActivityManager<AccumulationActivity, AccumulationData>;

namespace {

const engine::Setting<bool> kPanelAtStart{
    "activities.panelAtStart", true,
    "the accumulation activity's detail panel opens on the main menu's "
    "first refresh; false leaves it shut (for runs about other things)"};

// The events are static and outlive a manager instance, so a process reset has to empty them or
// earlier handlers would stay subscribed.
const bool g_eventsReset = engine::RegisterProcessReset(engine::ResetStage::Objects, [] {
    AccumulationActivity::timerEvent.Clear();
    AccumulationActivity::progressUpdateEvent.Clear();
    AccumulationActivity::OnPurchaseSuccess.Clear();
});

bool Owned(const std::string& picture) { return Warehouse::HaveCard(picture); }

}  // namespace

AccumulationActivity* AccumulationActivity::Instance() {
    ActivityCenter* center = ActivityCenter::Instance();
    return center ? center->accumulationActivity() : nullptr;
}

const std::vector<AccumulationData>& AccumulationActivity::ConfiguredRows() {
    return GameDataManager::Instance().AccumulationActivityConfig;
}

void AccumulationActivity::Awake() {
    (void)g_eventsReset;
    ActivityManager::Awake();
    // The Entity base pointer is the subscription key. OnDestroy must build the same pointer, or
    // the handlers, which capture this, would outlive the manager.
    const auto* self = static_cast<const engine::Entity*>(this);
    // Both completion sources must report before the picture enters the completed history, because
    // UpdateProgress drops an id it finds there.
    CanvasCompletion::OnCompletedBeforeSave.Subscribe(self,
                                                      [this](const std::string& id) { UpdateProgress(id); });
    VectorBoard::OnCompletedBeforeSave.Subscribe(self, [this](const std::string& id) { UpdateProgress(id); });
    ActivityLibraryPages::Get().MainMenuFirstRefresh().Subscribe(static_cast<const engine::Entity*>(this),
                                                                 [this] { CheckTips(); });
}

void AccumulationActivity::OnDestroy() {
    CanvasCompletion::OnCompletedBeforeSave.Unsubscribe(static_cast<const engine::Entity*>(this));
    VectorBoard::OnCompletedBeforeSave.Unsubscribe(static_cast<const engine::Entity*>(this));
    ActivityLibraryPages::Get().MainMenuFirstRefresh().Unsubscribe(static_cast<const engine::Entity*>(this));
    ActivityManager::OnDestroy();
}

int AccumulationActivity::CountOf(const AccumulationData& row) {
    return row.IsRookie() ? row.CompletedLevel() : row.CompletedToday();
}

void AccumulationActivity::UpdateProgress(const std::string& pictureId) {
    const std::optional<AccumulationData> row = GetCurrentActiveData();
    if (!row) return;
    // Only a picture's first completion ever counts.
    if (PlayerProgress::IsInCompletedHistory(pictureId)) return;
    // The raised count is passed on without being stored; UnlockNext recognises a new completion
    // by its difference from the stored count.
    UnlockNext(*row, CountOf(*row) + 1);
}

// Works from the stored count and grants at most one reward per call. A row without a value, or a
// count already past num3, ends it with no effect.
void AccumulationActivity::UpdateRewardUnlock(const std::optional<AccumulationData>& row, bool isOnlyCheck) {
    if (!row) return;
    const int count = CountOf(*row);
    if (count > row->num3) return;
    if (Owned(row->pic_id1) && Owned(row->pic_id2) && Owned(row->pic_id3)) {
        // A day row has no level to finish, so owning all three pictures simply ends the call.
        if (!row->IsRookie()) return;
        row->SetDoneLevel(true);
        // Levels whose rewards were all won elsewhere finish one after another; each finished
        // level leaves the current rows, so this ends with the levels.
        if (!CheckState(*row)) UpdateRewardUnlock(GetCurrentActiveData(), false);
        return;
    }
    // With a count of 0 there is no progress to reward or announce.
    if (count < 1 || isOnlyCheck) return;
    UnlockNext(*row, count);
}

// The count a completion brings is stored after the grant it decides: a crash between the two
// costs the count, never the grant, and a grant is never decided twice on one count.
void AccumulationActivity::UnlockNext(const AccumulationData& row, int count) {
    // Fixed before anything is stored, since CountOf would match count afterwards. It is false
    // when UpdateRewardUnlock passes the stored count, and store then does nothing.
    const bool counted = count != CountOf(row);
    const auto store = [&] {
        if (!counted) return;
        if (row.IsRookie())
            row.SetCompletedLevel(count);
        else
            row.SetCompletedToday(count);
    };
    // Nothing is left to grant, but the completion is still stored, and a rookie level whose
    // pictures are all owned is then finished by UpdateRewardUnlock. Requiring counted keeps the
    // two methods from calling each other without end.
    if (count > row.num3 || (Owned(row.pic_id1) && Owned(row.pic_id2) && Owned(row.pic_id3))) {
        store();
        if (counted) UpdateRewardUnlock(row, false);
        return;
    }
    // The first reward not owned yet; there is one, as not all three are.
    AccumulationData::Reward target = row.Rewards().back();
    for (const AccumulationData::Reward& reward : row.Rewards()) {
        if (!Owned(reward.pictureId)) {
            target = reward;
            break;
        }
    }
    // With thresholds 1, 3 and 5 and the first picture owned, the target is the second: count 2
    // announces progress towards 3, count 3 grants it. A count that has passed several thresholds
    // still grants one picture here; the next call takes the next.
    const bool granted = count >= target.threshold;
    const std::string& picture = target.pictureId;
    const int threshold = target.threshold;
    if (granted) GetReward({picture});
    store();
    // Reaching the reward at num3 finishes the level: with num3 at 5, a grant at threshold 3
    // leaves it open.
    if (granted && row.IsRookie() && threshold == row.num3) {
        row.SetDoneLevel(true);
        (void)CheckState(row);
    }
    // Both arms give an optional that holds a value: the granted picture, or an empty view when
    // nothing was granted.
    if (TrackingManager* tracking = TrackingManager::Instance())
        tracking->ReportPageOperation(granted ? std::optional<std::string_view>(picture) : std::string_view(),
                                      count, -1, 2);
    const std::string payload = ToPayload(AccumulateLessTip{picture, count, threshold});
    engine::Log::Info("[Activity] accumulation push AccumulateLess {}", payload);
    if (PopUpManager* popups = PopUpManager::Instance())
        popups->PushPopUpData(PopUpType::AccumulateLess, payload);
}

// Judges the whole current list and ignores its argument. An empty list counts as done, which
// matters because finished levels leave it.
bool AccumulationActivity::CheckState(const AccumulationData&) {
    const std::vector<AccumulationData>& rows = GetCurrentActivityList();
    if (std::ranges::any_of(rows, [](const AccumulationData& level) { return !level.DoneLevel(); }))
        return false;
    const std::optional<RookiePlanData>& plan = CurrentRookiePlan();
    // A plan already done is left alone, so a repeated call does not move its end time.
    if (!plan || plan->ActState() == RookieActivityState::Done) return true;
    plan->SetActState(RookieActivityState::Done);
    plan->SetActEndTime(LocalMidnight(activity_detail::Now()));
    engine::Log::Info("[Activity] accumulation rookie plan {} done", plan->id);
    return true;
}

void AccumulationActivity::HeadStart(const AccumulationData& first) {
    // The gift is stored first, so the check below sees it as existing progress: from 0, a gift of
    // 1 reaches a threshold of 1 and grants that picture. Each call adds the gift again.
    first.SetCompletedLevel(first.CompletedLevel() + RookiePlan::FirstGift());
    UpdateRewardUnlock(first, false);
}

void AccumulationActivity::CheckTips() {
    if (kPanelAtStart.Get()) OpenDetailWhenNothingElseShows();
}

// ---- Grants and purchases ----

void AccumulationActivity::GetReward(const std::vector<std::string>& cardList) {
    // The kinds are collected over the whole list so the pages refresh once, after the last grant.
    // An id without a card is still recorded but sets neither flag.
    bool normalPicture = false;
    bool themePicture = false;
    for (const std::string& id : cardList) {
        const CardPtr card = ActivityCenter::RecordReward(kRewardKey, id);
        engine::Log::Info("[Activity] accumulation grant {}", id);
        if (card) (card->IsThemeCard() ? themePicture : normalPicture) = true;
    }
    ActivityCenter::RefreshAfterGrants(normalPicture, themePicture);
    // Raised after the registry and the category are updated, so listeners read the new state.
    progressUpdateEvent.Raise();
}

void AccumulationActivity::PurchaseCardByToken(int cost, const std::vector<std::string>& cardList,
                                               const AccumulationData& row) {
    // The lambda holds copies because it may run from the confirm dialog, long after the caller's
    // arguments are gone.
    ActivityCenter::ConfirmTokenPurchase(cost, [cost, cardList, row] { SpendToken(cost, cardList, row); });
}

void AccumulationActivity::SpendToken(int cost, const std::vector<std::string>& cardList,
                                      const AccumulationData& row) {
    // Payment comes first; any result but Spent leaves without a grant, toast or report.
    if (Warehouse::SpendToken(cost) != Warehouse::Spend::Spent) return;
    GetReward(cardList);
    ActivityCenter::ShowPurchaseToast();
    OnPurchaseSuccess.Raise();
    ActivityCenter::ReportToken(BI_Token_Scene::ActivityCard, BI_Token_Action::Use, row.gid, row.id, cost);
}

// ---- Summaries and the registry ----

std::optional<AccumulationProgress> AccumulationActivity::GetAccumulationProgress(
    const std::optional<AccumulationData>& row) {
    if (!row) return std::nullopt;
    AccumulationProgress progress;
    // This is the day's count even for a rookie row; the level's count goes into completedLevel
    // below.
    progress.completedCount = row->CompletedToday();
    for (const std::string* picture : {&row->pic_id1, &row->pic_id2, &row->pic_id3})
        if (Owned(*picture))
            progress.rewardCardDic.emplace_back(*picture, PlayerProgress::IsCompleted(*picture));
    progress.isRookie = row->IsRookie();
    if (progress.isRookie) {
        progress.completedLevel = row->CompletedLevel();
        const AccumulationActivity* manager = Instance();
        // An empty list gives true here, as in CheckState; without a running manager the answer is
        // false.
        progress.isAllLevelDone =
            manager && std::ranges::none_of(manager->GetCurrentActivityList(),
                                            [](const AccumulationData& level) { return !level.DoneLevel(); });
    }
    return progress;
}

bool AccumulationActivity::IsRewardUnlock(std::string_view cardId) {
    return ActivityCenter::IsInRegistry(kRewardKey, cardId) ||
           ActivityCenter::IsInRegistry(kOldRewardKey, cardId);
}

std::int64_t AccumulationActivity::GetRewardUnlockTime(std::string_view cardId) {
    // Asks the newer registry alone, so a picture won only in the older one gives -1 although
    // IsRewardUnlock is true.
    return ActivityCenter::RewardUnlockTime(kRewardKey, cardId);
}

PlayerPrefHelper::TickMap AccumulationActivity::GetHistoryNormalRewardDic() {
    PlayerPrefHelper::TickMap history = ActivityCenter::NormalRewards(kRewardKey);
    for (const std::string& id : PlayerPrefHelper::GetInstance().LoadListFromLocal(kOldRewardKey)) {
        const CardPtr card = GameDataManager::Instance().GetCardVO(id);
        if (!card || card->IsThemeCard()) continue;
        // A picture in both registries keeps its real grant time, and one repeated in the older
        // list is added once.
        if (std::ranges::none_of(history, [&id](const auto& entry) { return entry.first == id; }))
            history.emplace_back(id, -1);
    }
    return history;
}

bool AccumulationActivity::IsActivityCompleted(const std::optional<AccumulationData>& row) {
    // Asks for completion, not ownership: a row whose three rewards are won but not all completed
    // is still false.
    return row && PlayerProgress::IsCompleted(row->pic_id1) && PlayerProgress::IsCompleted(row->pic_id2) &&
           PlayerProgress::IsCompleted(row->pic_id3);
}
