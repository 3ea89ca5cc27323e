#pragma once
// The card-flop activity: on a normal day every painted step counts, and each step threshold of
// the row reached today earns one flip of a face-down card; each flip grants one bonus item (a
// picture, hints, bombs or tokens). In a rookie plan first completions are banked and flips are
// paid from the bank. The manager counts the steps and completions, turns thresholds into flip
// chances, pushes step tips (with the offer of a video that completes the next threshold),
// applies the video's reward, grants items, sells the remaining ones for tokens and reports when
// a painting is left or completed. The flips themselves belong to the detail panel (UIFlop.h); the
// selection, the countdown and the host page are the shared skeleton's.

#include "activities/ActivityManager.h"

#include "data/ActivityRows.h"
#include "data/DataType.h"

#include "core/PlayerPrefHelper.h"

#include "engine/core/Event.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The card-flop pages' summary of one row, built fresh on each request. A rookie level sets only
// isRookie, rookieTaskVar, completedAct and isAllLevelDone; a row without thresholds only the
// first three fields.
struct FlopProgress {
    int paintedStepToday = 0;
    int flopChanceToday = 0;
    std::vector<int> taskList;
    // bonusId to owned, for every item.
    std::vector<std::pair<std::string, bool>> rewardCardDic;
    int totalTaskStep = 0;
    int previousTask = 0;
    int nextTask = -1;
    float nextTaskProgress = 0.0f;
    int nextTaskAd = 0;
    bool isGetAllChance = false;
    bool isGetAllReward = false;
    bool isRookie = false;
    int rookieTaskVar = 1;
    int completedAct = 0;
    bool isAllLevelDone = false;
};

// The kinds of step tip: progress passed a tip fraction (0), a threshold was reached (1), fewer
// steps are left to the next threshold than its video would give (2).
enum class FlopTipType : int { Progress = 0, Reached = 1, Video = 2 };

class FlopActivity final : public ActivityManager<FlopActivity, FlopData> {
public:
    static constexpr const char* kName = "card flop";
    static constexpr RookieActivityType kPlanKind = RookieActivityType::RookieFlop;
    static constexpr RefreshType kRefreshType = RefreshType::FlopActivity;
    static constexpr std::string_view kRerunStem = PlayerPrefHelper::kIgnoreFlopActivityStem;
    static constexpr std::string_view kHostPageName = "UIFlop";
    // A picture's row offset counts from the last row that holds it; 0 when none does.
    static constexpr bool kIndexFromLastRow = true;
    static constexpr int kMissingRowIndex = 0;
    static constexpr std::string_view kRewardKey = PlayerPrefHelper::kFlopActivityRewardKey;

    // Raised by the detail panel after it re-evaluated a rookie level.
    static inline engine::Event<const FlopData&> OnRookieLevelUpdate;
    // Raised by the tips popup when its video paid out, with the steps it grants.
    static inline engine::Event<int> OnTipsAdClickEvent;
    // A first rookie card-flop plan started: the next main-menu show opens the detail panel once.
    static inline bool _isFirstRookieActivity = false;

    [[nodiscard]] static FlopActivity* Instance();

    // One painted step on today's row; a threshold reached earns one flip chance.
    void UpdateProgress();
    // A first completion banked for the rookie activity.
    void UpdateProgressRookie(const std::string& pictureId);
    void UpdateTipsPop() { UpdateTips(true); }
    // Picks and records the next step tip; pushes it when isPop.
    void UpdateTips(bool isPop);
    void ShowTips(FlopTipType type, int value);
    // The tips video's reward: the steps it grants, then one more counted step.
    void OnTipsAdClick(int count);
    // The painting reports: the player left a painting for the menu, or completed a picture.
    void OnBackHandler();
    void OnCompletedHandler(const std::string& pictureId);
    // The detail panel for a new first rookie plan.
    void CheckTips();

    [[nodiscard]] static std::optional<FlopProgress> GetFlopProgress(const std::optional<FlopData>& row);
    static void GetReward(const std::vector<BonusItem>& bonusItems);
    static void PurchaseCardByToken(int cost, const std::vector<BonusItem>& bonusItems, const FlopData& row);
    static void SpendToken(int cost, const std::vector<BonusItem>& bonusItems, const FlopData& row);
    [[nodiscard]] static bool IsRewardUnlock(std::string_view cardId);
    [[nodiscard]] static std::int64_t GetRewardUnlockTime(std::string_view cardId);
    [[nodiscard]] static PlayerPrefHelper::TickMap GetHistoryNormalRewardDic();

    // ---- The skeleton's hooks ----
    [[nodiscard]] static const std::vector<FlopData>& ConfiguredRows();
    [[nodiscard]] static std::int64_t RowStart(const FlopData& row) { return row.time_s_dt.value_or(0); }
    [[nodiscard]] static std::int64_t RowEnd(const FlopData& row) { return row.time_e_dt.value_or(0); }
    // A row marked as a data error is never today's row nor the level played.
    [[nodiscard]] static bool IsSelectable(const FlopData& row) { return !row.isDataError; }
    void HeadStart(const FlopData& first);
    void OnNewActivityShown(const std::optional<FlopData>&) {}
    void OnMainMenuRowShown() { CheckTips(); }
    static void AfterActiveDetail() { _isFirstRookieActivity = false; }
    // Shows UIFlop with the row (UIFlop.cpp), or destroys it without one.
    static ActivityHostPageBase* ShowHostPage(const std::optional<FlopData>& row);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The painting reports' step progress: how many thresholds the painted steps reached.
    [[nodiscard]] static int ReachedThresholds(const FlopData& row);
    void ReportPainting(int action);
};
