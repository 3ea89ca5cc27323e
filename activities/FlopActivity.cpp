/*
 * Turns painted steps and finished pictures into card flips, and grants what the flips or a token
 * purchase win. Painting events subscribed in Awake lead to UpdateProgress on a normal row and to
 * UpdateProgressRookie on a rookie one; each returns early on the other kind of row. Progress is
 * kept through the row's own getters and setters, and GetFlopProgress reads it back as a summary
 * for UpdateTips. Prizes pass through GetReward, which raises progressUpdateEvent once the whole
 * batch is granted. Token purchases go from PurchaseCardByToken through a confirmation to
 * SpendToken, which pays before it grants.
 */
#include "activities/FlopActivity.h"

#include "activities/ActivityManager.ipp"
#include "activities/ActivityTips.h"
#include "activities/PlayerProgress.h"

#include "rewards/Warehouse.h"

#include "services/analytics/TrackingManager.h"

#include "coloring/page/UIPaintingPanel.h"
#include "coloring/page/VectorBoard.h"

#include "paint/canvas/CardMaskController.h"
#include "paint/ui/UIPaint.h"

#include "ui/PopUpManager.h"

#include "engine/core/ProcessState.h"

#include <charconv>

// The template's member definitions come from the .ipp included above; this explicit instantiation
// emits them here for this pair of types.
template class ActivityManager<FlopActivity, FlopData>;

namespace {

// The initialiser registers the lambda during static initialisation. The events and the flag are
// static and outlive a manager object, so without this reset old listeners and a pending
// first-plan flag would carry over.
const bool g_eventsReset = engine::RegisterProcessReset(engine::ResetStage::Objects, [] {
    FlopActivity::timerEvent.Clear();
    FlopActivity::progressUpdateEvent.Clear();
    FlopActivity::OnPurchaseSuccess.Clear();
    FlopActivity::OnRookieLevelUpdate.Clear();
    FlopActivity::OnTipsAdClickEvent.Clear();
    FlopActivity::_isFirstRookieActivity = false;
});

// An item's amount; a text that is no whole number, or a negative one, adds nothing (logged).
int Amount(const BonusItem& item) {
    int amount = 0;
    const std::string& text = item.itemContent;
    // from_chars stops at the first character it can't use and skips no spaces, so the end pointer
    // is compared as well: "12" gives 12, while "12x" parses 12 but stops early and counts as 0. A
    // number too large for int sets error and also counts as 0.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), amount);
    if (text.empty() || error != std::errc{} || end != text.data() + text.size() || amount < 0) {
        engine::Log::Warning("[Activity] bonus item {} of row {}: \"{}\" is no amount; it adds nothing",
                             item.bonusId, item.flopID, text);
        return 0;
    }
    return amount;
}

// The gid of the configured row an item belongs to; empty when no row has that id.
std::string GidOfRow(std::string_view rowId) {
    for (const FlopData& row : GameDataManager::Instance().FlopActivityConfig)
        if (row.id == rowId) return row.gid;
    return {};
}

// Names one tip of one threshold for the shown-once record: reaching 50 gives "50-1", and a video
// worth 30 steps towards threshold 120 gives "120-30".
std::string TipId(int a, std::string_view b) { return fmt::format("{}-{}", a, b); }

}  // namespace

// Null while there is no ActivityCenter, so callers have to test the result.
FlopActivity* FlopActivity::Instance() {
    ActivityCenter* center = ActivityCenter::Instance();
    return center ? center->flopActivity() : nullptr;
}

const std::vector<FlopData>& FlopActivity::ConfiguredRows() {
    return GameDataManager::Instance().FlopActivityConfig;
}

void FlopActivity::Awake() {
    (void)g_eventsReset;
    ActivityManager::Awake();
    // The Entity pointer is the subscription key. OnDestroy must build it with the same cast, or
    // its Unsubscribe calls would not match these.
    const auto* self = static_cast<const engine::Entity*>(this);
    CanvasTap::OnSingleStepPaintedForActivity.Subscribe(self, [this] { UpdateProgress(); });
    VectorBoard::OnSingleStepPaintedForActivity.Subscribe(self, [this] { UpdateProgress(); });
    CanvasCompletion::OnCompletedBeforeSave.Subscribe(self, [this](const std::string& id) {
        // The completion is banked before the report goes out. The two handlers serve different
        // rows: the first acts on a rookie row, the second only on a normal one.
        UpdateProgressRookie(id);
        OnCompletedHandler(id);
    });
    VectorBoard::OnCompletedBeforeSave.Subscribe(self,
                                                 [this](const std::string& id) { UpdateProgressRookie(id); });
    UIPaint::OnCloseEvent.Subscribe(self, [this] { UpdateTipsPop(); });
    UIPaintingPanel::OnCloseEvent.Subscribe(self, [this] { UpdateTipsPop(); });
    UIPaint::OnBackEvent.Subscribe(self, [this] { OnBackHandler(); });
    UIPaintingPanel::OnBackEvent.Subscribe(self, [this] { OnBackHandler(); });
    OnTipsAdClickEvent.Subscribe(self, [this](int count) { OnTipsAdClick(count); });
}

void FlopActivity::OnDestroy() {
    const auto* self = static_cast<const engine::Entity*>(this);
    CanvasTap::OnSingleStepPaintedForActivity.Unsubscribe(self);
    VectorBoard::OnSingleStepPaintedForActivity.Unsubscribe(self);
    CanvasCompletion::OnCompletedBeforeSave.Unsubscribe(self);
    VectorBoard::OnCompletedBeforeSave.Unsubscribe(self);
    UIPaint::OnCloseEvent.Unsubscribe(self);
    UIPaintingPanel::OnCloseEvent.Unsubscribe(self);
    UIPaint::OnBackEvent.Unsubscribe(self);
    UIPaintingPanel::OnBackEvent.Unsubscribe(self);
    OnTipsAdClickEvent.Unsubscribe(self);
    ActivityManager::OnDestroy();
}

// ---- Steps, completions and tips ----

void FlopActivity::UpdateProgress() {
    // The row is a local copy and the setters are called on it as const, so the counters have to
    // live outside the copy for the next step to find them.
    const std::optional<FlopData> row = GetCurrentActiveData();
    if (!row || row->IsRookie()) return;
    const int steps = row->PaintedStepToday() + 1;
    row->SetPaintedStepToday(steps);
    std::vector<int> tasks;
    if (std::optional<std::vector<int>> stored = row->StepTaskToday()) {
        tasks = std::move(*stored);
    } else {
        tasks = row->taskVarList;
        // The -1 marks the end of the list. With thresholds 50 and 120 the day starts as {50, 120,
        // -1}, becomes {120, -1} at step 50 and {-1} at step 120, after which no more chances are
        // earned. A stored list is used as it is, so thresholds already paid don't come back.
        tasks.push_back(-1);
        row->SetStepTaskToday(tasks);
    }
    // At most one threshold is taken per call. When a jump passes several, the next ones stay at
    // the front and are paid by the following steps.
    if (tasks.empty() || tasks.front() == -1 || steps < tasks.front()) return;
    // The threshold goes before the chance is stored: a crash between the two loses the chance
    // rather than earning it twice.
    tasks.erase(tasks.begin());
    row->SetStepTaskToday(tasks);
    row->SetFlopChanceToday(row->FlopChanceToday() + 1);
    engine::Log::Info("[Activity] card flop {}: step {} earns a flip ({} left)", row->id, steps,
                      row->FlopChanceToday());
}

void FlopActivity::UpdateProgressRookie(const std::string& pictureId) {
    const std::optional<FlopData> row = GetCurrentActiveData();
    // A picture already in the completed history banks nothing, so repainting it can't earn flips.
    // This depends on running before the picture is saved: once it is in the history, even its
    // first completion would be refused here.
    if (!row || !row->IsRookie() || PlayerProgress::IsInCompletedHistory(pictureId)) return;
    row->SetCompletedAct(row->CompletedAct() + 1);
    engine::Log::Info("[Activity] card flop {}: completion banked ({})", row->gid, row->CompletedAct());
}

void FlopActivity::UpdateTips(bool isPop) {
    const std::optional<FlopData> row = GetCurrentActiveData();
    if (!row || row->IsRookie()) return;
    const std::optional<FlopProgress> progress = GetFlopProgress(row);
    if (!progress || progress->isGetAllReward) return;
    // An id is saved also when its tip is not pushed: a tip passed while popping is off never
    // shows later.
    const auto once = [&](const std::string& id, FlopTipType type, int value) {
        // A tip id already saved ends the matter, so each tip is handled once however often the
        // painting pages are closed.
        if (!row->IsNewStepProgressTips(id)) return;
        row->SaveStepProgressTips(id);
        if (isPop) ShowTips(type, value);
    };
    const std::string reached = TipId(progress->previousTask, "1");
    // With every threshold reached there is no next one to measure against, so the reached tip is
    // the last that can apply.
    if (progress->isGetAllChance) {
        once(reached, FlopTipType::Reached, progress->previousTask);
        return;
    }
    // The newness test is repeated here so that an old "reached" tip doesn't return and block the
    // video and fraction tips below.
    if (progress->previousTask != 0 && row->IsNewStepProgressTips(reached)) {
        once(reached, FlopTipType::Reached, progress->previousTask);
        return;
    }
    const int remaining = progress->nextTask - progress->paintedStepToday;
    // With the next threshold at 120, 100 steps painted and a video worth 30, 20 steps remain; 20
    // < 30, so the video is offered with the value 20. The comparison is strict: with exactly 30
    // left, the fraction tips still apply.
    if (remaining < progress->nextTaskAd) {
        once(TipId(progress->nextTask, std::to_string(progress->nextTaskAd)), FlopTipType::Video, remaining);
        return;
    }
    std::optional<float> fraction;
    // There is no break, so the last fraction in list order that has been passed wins; with 0.3
    // and 0.6 listed and progress at 0.7, the result is 0.6.
    for (float tip : row->tipsVarList)
        if (tip <= progress->nextTaskProgress) fraction = tip;
    if (!fraction) return;
    once(TipId(progress->nextTask, PlayerPrefHelper::FloatText(*fraction)), FlopTipType::Progress, remaining);
}

void FlopActivity::ShowTips(FlopTipType type, int value) {
    const std::string payload = ToPayload(FlopActivityTip{static_cast<int>(type), value});
    engine::Log::Info("[Activity] card flop push FlopActivityTips {}", payload);
    if (PopUpManager* popups = PopUpManager::Instance())
        popups->PushPopUpData(PopUpType::FlopActivityTips, payload);
}

void FlopActivity::OnTipsAdClick(int count) {
    const std::optional<FlopData> row = GetCurrentActiveData();
    if (!row) return;
    // The bonus is added without any threshold check; the UpdateProgress call that follows makes
    // the check on the raised total.
    row->SetPaintedStepToday(row->PaintedStepToday() + count);
    UpdateProgress();
    // False records the tip now due without pushing it, so closing the painting page later won't
    // show it.
    UpdateTips(false);
    progressUpdateEvent.Raise();
}

int FlopActivity::ReachedThresholds(const FlopData& row) {
    // Counted from the row's own list, not from the stored one that shrinks as chances are earned;
    // at 130 steps, thresholds 50, 120 and 200 give 2.
    const int steps = row.PaintedStepToday();
    return static_cast<int>(
        std::ranges::count_if(row.taskVarList, [steps](int task) { return task <= steps; }));
}

void FlopActivity::ReportPainting(int action) {
    const std::optional<FlopData> row = GetCurrentActiveData();
    if (!row || row->IsRookie()) return;
    if (TrackingManager* tracking = TrackingManager::Instance())
        tracking->ReportPageOperation(std::string_view(), -1, ReachedThresholds(*row), action);
}

// Leaving a painting is reported as action 1, completing a picture as action 2.
void FlopActivity::OnBackHandler() { ReportPainting(1); }
void FlopActivity::OnCompletedHandler(const std::string&) { ReportPainting(2); }

void FlopActivity::HeadStart(const FlopData& first) {
    // Added to the bank rather than assigned, so completions already banked are kept.
    first.SetCompletedAct(first.CompletedAct() + RookiePlan::FirstGift());
    _isFirstRookieActivity = true;
}

// While something else is on screen, the flag stays for the next main-menu show.
void FlopActivity::CheckTips() {
    if (_isFirstRookieActivity) OpenDetailWhenNothingElseShows();
}

// ---- Summaries ----

std::optional<FlopProgress> FlopActivity::GetFlopProgress(const std::optional<FlopData>& row) {
    if (!row) return std::nullopt;
    FlopProgress progress;
    if (row->IsRookie()) {
        progress.isRookie = true;
        progress.rookieTaskVar = row->RookieTaskVar();
        progress.completedAct = row->CompletedAct();
        const FlopActivity* manager = Instance();
        // none_of over an empty list is true, so a manager with no current rows reports all levels
        // done; without a manager the answer is false.
        progress.isAllLevelDone =
            manager && std::ranges::none_of(manager->GetCurrentActivityList(),
                                            [](const FlopData& level) { return !level.DoneLevel(); });
        return progress;
    }
    progress.paintedStepToday = row->PaintedStepToday();
    progress.flopChanceToday = row->FlopChanceToday();
    progress.taskList = row->taskVarList;
    if (progress.taskList.empty()) return progress;
    // A theme group is no prize of its own: it is neither dealt nor counted.
    for (const BonusItem& item : row->bonusItemList)
        if (item.itemType != ItemType::ThemeGroup)
            progress.rewardCardDic.emplace_back(item.bonusId, Warehouse::HaveBonusItem(item));
    progress.totalTaskStep = progress.taskList.back();
    const int painted = progress.paintedStepToday;
    // With thresholds 50 and 120 and 85 steps painted, previousTask is 50, nextTask is 120 and
    // nextTaskProgress is 35 / 70 = 0.5. Progress thus starts again from 0 at each threshold.
    for (std::size_t i = 0; i < progress.taskList.size(); ++i) {
        const int task = progress.taskList[i];
        if (task <= painted) {
            progress.previousTask = task;
            continue;
        }
        progress.nextTask = task;
        // The thresholds ascend (checked when the row was read), so the gap is never 0.
        progress.nextTaskProgress = static_cast<float>(painted - progress.previousTask) /
                                    static_cast<float>(task - progress.previousTask);
        // adVarList runs parallel to the thresholds; a missing entry gives 0, which never
        // satisfies the video test in UpdateTips while steps remain.
        progress.nextTaskAd = i < row->adVarList.size() ? row->adVarList[i] : 0;
        break;
    }
    progress.isGetAllChance = progress.nextTask == -1;
    progress.isGetAllReward =
        std::ranges::all_of(progress.rewardCardDic, [](const auto& entry) { return entry.second; });
    return progress;
}

// ---- Grants and purchases ----

void FlopActivity::GetReward(const std::vector<BonusItem>& bonusItems) {
    // The two flags gather which kinds of picture the batch held, so the refresh after the loop
    // runs once for the whole batch.
    bool normalPicture = false;
    bool themePicture = false;
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    for (const BonusItem& item : bonusItems) {
        switch (item.itemType) {
            case ItemType::Card: {
                const CardPtr card = ActivityCenter::RecordReward(kRewardKey, item.itemContent);
                engine::Log::Info("[Activity] card flop grant {}", item.itemContent);
                // The conditional picks which flag to set. A picture that RecordReward returns no
                // card for sets neither.
                if (card) (card->IsThemeCard() ? themePicture : normalPicture) = true;
                break;
            }
            case ItemType::ThemeGroup:
                break;
            case ItemType::Tips:
                prefs.SetCurTipCount(prefs.CurTipCount() + Amount(item));
                Warehouse::GetAssets(item);
                engine::Log::Info("[Activity] card flop grant {} hints", Amount(item));
                break;
            case ItemType::Bomb:
                prefs.SetCurBombCount(prefs.curBombCount() + Amount(item));
                Warehouse::GetAssets(item);
                engine::Log::Info("[Activity] card flop grant {} bombs", Amount(item));
                break;
            case ItemType::Token: {
                const int amount = Amount(item);
                Warehouse::AddToken(amount);
                Warehouse::GetAssets(item);
                engine::Log::Info("[Activity] card flop grant {} tokens", amount);
                // The report names the item's own row, which may not be today's.
                ActivityCenter::ReportToken(BI_Token_Scene::ActivityToken, BI_Token_Action::Get,
                                            GidOfRow(item.flopID), item.flopID, amount);
                break;
            }
            default:
                break;
        }
    }
    ActivityCenter::RefreshAfterGrants(normalPicture, themePicture);
    progressUpdateEvent.Raise();
}

void FlopActivity::PurchaseCardByToken(int cost, const std::vector<BonusItem>& bonusItems,
                                       const FlopData& row) {
    // The lambda holds copies of the items and the row, so it doesn't depend on the caller's
    // objects when the confirmation runs it.
    ActivityCenter::ConfirmTokenPurchase(cost,
                                         [cost, bonusItems, row] { SpendToken(cost, bonusItems, row); });
}

void FlopActivity::SpendToken(int cost, const std::vector<BonusItem>& bonusItems, const FlopData& row) {
    // Payment comes first: any result other than Spent ends here with nothing granted, shown or
    // reported.
    if (Warehouse::SpendToken(cost) != Warehouse::Spend::Spent) return;
    GetReward(bonusItems);
    ActivityCenter::ShowPurchaseToast();
    // Raised after the grant, so a listener that deals the cards anew already finds the bought
    // items owned.
    OnPurchaseSuccess.Raise();
    ActivityCenter::ReportToken(BI_Token_Scene::ActivityCard, BI_Token_Action::Use, row.gid, row.id, cost);
}

bool FlopActivity::IsRewardUnlock(std::string_view cardId) {
    return ActivityCenter::IsInRegistry(kRewardKey, cardId);
}

std::int64_t FlopActivity::GetRewardUnlockTime(std::string_view cardId) {
    return ActivityCenter::RewardUnlockTime(kRewardKey, cardId);
}

PlayerPrefHelper::TickMap FlopActivity::GetHistoryNormalRewardDic() {
    return ActivityCenter::NormalRewards(kRewardKey);
}
