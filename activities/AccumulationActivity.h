#pragma once
// The accumulation activity: completing pictures never completed before unlocks up to three
// reward pictures a day (or, in a rookie plan, per level) at the row's thresholds num1, num2 and
// num3. The manager counts those completions on today's row or the current level, grants the
// rewards into the activity centre's registry ("AccActivityReward"), announces each counted
// completion with a progress popup, finishes rookie levels and plans, sells the rewards of days
// that are not running for tokens, and answers the accumulation pages and the library. The
// selection, the countdown and the host page are the shared skeleton's.

#include "activities/ActivityManager.h"

#include "data/ActivityRows.h"
#include "data/DataType.h"

#include "core/PlayerPrefHelper.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The accumulation pages' summary of one row, built fresh on each request.
struct AccumulationProgress {
    int completedCount = 0;
    // Each owned reward picture: whether it is also completed.
    std::vector<std::pair<std::string, bool>> rewardCardDic;
    bool isRookie = false;
    int completedLevel = 0;
    bool isAllLevelDone = false;
};

class AccumulationActivity final : public ActivityManager<AccumulationActivity, AccumulationData> {
public:
    static constexpr const char* kName = "accumulation";
    static constexpr RookieActivityType kPlanKind = RookieActivityType::RookieAcc;
    static constexpr RefreshType kRefreshType = RefreshType::AccActivity;
    static constexpr std::string_view kRerunStem = PlayerPrefHelper::kIgnoreAccActivityStem;
    static constexpr std::string_view kHostPageName = "UIAccumulation";
    // A picture's row offset counts from the first row that holds it; -1 when none does.
    static constexpr bool kIndexFromLastRow = false;
    static constexpr int kMissingRowIndex = -1;
    // The registry of won pictures, and the older one that is only read.
    static constexpr std::string_view kRewardKey = PlayerPrefHelper::kAccActivityRewardKey;
    static constexpr std::string_view kOldRewardKey = PlayerPrefHelper::kAccumulationActivityRewardKey;

    // The running manager (the activity centre's), or null.
    [[nodiscard]] static AccumulationActivity* Instance();

    // A picture's first completion counts on the current row.
    void UpdateProgress(const std::string& pictureId);
    // Grants the row's next reward when its count reached the threshold, finishes levels,
    // reports and announces; with isOnlyCheck a level whose rewards are all owned is finished and
    // nothing is granted.
    void UpdateRewardUnlock(const std::optional<AccumulationData>& row, bool isOnlyCheck);
    // True when every current row is done; the rookie plan is then done.
    bool CheckState(const AccumulationData& row);
    // The detail panel after the main menu's first refresh.
    void CheckTips();

    static void GetReward(const std::vector<std::string>& cardList);
    // A reward of a day that is not running, for tokens: at once up to the confirm line, else
    // after the confirm dialog (text 219).
    static void PurchaseCardByToken(int cost, const std::vector<std::string>& cardList,
                                    const AccumulationData& row);
    static void SpendToken(int cost, const std::vector<std::string>& cardList, const AccumulationData& row);
    [[nodiscard]] static std::optional<AccumulationProgress> GetAccumulationProgress(
        const std::optional<AccumulationData>& row);
    [[nodiscard]] static bool IsRewardUnlock(std::string_view cardId);
    [[nodiscard]] static std::int64_t GetRewardUnlockTime(std::string_view cardId);
    // Won pictures that are catalogued and outside any theme, with their grant ticks; the older
    // registry's ids follow with -1, each picture once.
    [[nodiscard]] static PlayerPrefHelper::TickMap GetHistoryNormalRewardDic();
    [[nodiscard]] static bool IsActivityCompleted(const std::optional<AccumulationData>& row);

    // ---- The skeleton's hooks ----
    [[nodiscard]] static const std::vector<AccumulationData>& ConfiguredRows();
    [[nodiscard]] static std::int64_t RowStart(const AccumulationData& row) { return row.time_s; }
    [[nodiscard]] static std::int64_t RowEnd(const AccumulationData& row) { return row.time_e; }
    [[nodiscard]] static bool IsSelectable(const AccumulationData&) { return true; }
    void HeadStart(const AccumulationData& first);
    void OnNewActivityShown(const std::optional<AccumulationData>& row) { UpdateRewardUnlock(row, true); }
    void OnMainMenuRowShown() {}
    static void AfterActiveDetail() {}
    // UIAccumulation with the row, or its end without one.
    static ActivityHostPageBase* ShowHostPage(const std::optional<AccumulationData>& row);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // The row's count: the level's for a rookie level, the day's otherwise.
    [[nodiscard]] static int CountOf(const AccumulationData& row);
    void UnlockNext(const AccumulationData& row, int count);
};
