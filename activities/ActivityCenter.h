#pragma once
// The one component through which the game reaches the activities. The manager host creates it
// second; at its creation it adds the accumulation, the card-flop and the climb-tower managers to
// its own object. It then:
// - runs the reward locks on the shows of the main menu, the painting pages, the theme list and
//   page, the achievements, My Work and the New page: reward pictures and themes of activities the
//   player cannot take part in are kept out of the library until their lock ends;
// - keeps the registry of won reward pictures in the player record and rebuilds the library's
//   "Activity" category from it, newest grant first;
// - grants reward pictures that come from outside the two activities (the climb tower,
//   achievement cells, mails, deep links);
// - answers the library, the themes, the banners, the warehouse and the achievements about
//   activity pictures.
// The lock sets live for the process and are never saved. Main thread only.

#include "activities/AccumulationActivity.h"
#include "activities/FlopActivity.h"

#include "rewards/ClimbTowerActivityManager.h"

#include "services/analytics/TrackingManager.h"

#include "ui/UIPage.h"

#include "core/CardVO.h"
#include "core/PlayerPrefHelper.h"
#include "core/Singleton.h"

#include "engine/core/Handle.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class VTLActivity : std::int32_t { None = 0, Accumulation = 1, Flop = 2, ClimbTower = 3 };

class ActivityCenter final : public MonoSingleton<ActivityCenter> {
public:
    // The registry of pictures granted from outside the two activities.
    static constexpr std::string_view kThirdRewardKey = PlayerPrefHelper::kThirdRewardKey;
    // The category bar's title of the "Activity" category.
    static constexpr int kActivityCategoryTextId = 212;

    [[nodiscard]] AccumulationActivity* accumulationActivity() const { return m_accumulation.Get(); }
    [[nodiscard]] FlopActivity* flopActivity() const { return m_flop.Get(); }
    [[nodiscard]] ClimbTowerActivityManager* climbTowerActivity() const { return m_climbTower.Get(); }
    // Theme id to the day on which a rookie plan unlocked it (the first such day stays).
    [[nodiscard]] const std::map<std::string, std::int64_t>& UnlockThemeDataTimeDict() const {
        return _unlockThemeDateTimeDict;
    }

    // ---- Current activity: the accumulation, then the card flop, then the climb tower ----
    // "-1" when no running activity holds the picture.
    [[nodiscard]] std::string GetCurrentActivityGid(std::string_view cardId) const;
    [[nodiscard]] VTLActivity GetCurrentActivity(std::string_view gid) const;
    [[nodiscard]] Duration GetCurrentActivityDuration(std::string_view gid) const;
    [[nodiscard]] bool CurrentActivityIsBack(std::string_view gid) const;
    [[nodiscard]] bool CurrentCardIsBack(std::string_view cardId) const;
    [[nodiscard]] bool IsActivityCard(std::string_view cardId) const;
    [[nodiscard]] bool IsCurrentActivityCard(std::string_view cardId) const;

    // ---- Locks ----
    [[nodiscard]] bool IsOpenCard(std::string_view cardId) const {
        return !_lockCardsHashSet.contains(cardId);
    }
    [[nodiscard]] bool IsOpenTheme(std::string_view themeId) const {
        return !_lockThemeHashSet.contains(themeId);
    }
    void AddLockTheme(std::string_view themeId) { _lockThemeHashSet.emplace(themeId); }
    void RemoveLockTheme(std::string_view themeId);
    // The theme of a group's first reward picture that has one; a later row's replaces it; "" for none.
    [[nodiscard]] std::string GetThemeIdByFlopActivity(std::string_view gid) const;
    [[nodiscard]] std::string GetThemeIdByAccActivity(std::string_view gid) const;
    // The player never logged in before, or carries the rookie flag.
    [[nodiscard]] bool IsRookieUser() const;
    // The rookie phase runs.
    [[nodiscard]] bool IsRookieDuration() const;
    // The entry of the page shows: the pass of the player's phase, then the featured theme.
    void ExecuteRookieActivityLogic();
    // The rookie phase: normal activities shielded, plans not started locked, started ones open.
    void InitRookieActivityData();
    // After it: normal activities that ran before the rookie chain was over stay hidden, and one
    // that begins later is hidden until it begins.
    void InitOperationActivityData();

    // ---- Jumps ----
    void JumpToActivityPage();
    // The theme page of the picture's theme; nothing when the theme has no record.
    void JumpToThemePage(const CardPtr& card);
    // The card-flop row has flips left and items to win.
    [[nodiscard]] bool IsCanFlopPoker() const;

    // ---- The registry and the "Activity" category ----
    static void InitActivityTypeList();
    // Won by an activity or granted from outside: in any of the four registry values.
    [[nodiscard]] static bool IsRewardUnlock(std::string_view cardId);
    [[nodiscard]] static bool IsThirdRewardUnlock(std::string_view cardId);
    // The "ThirdReward" entries of catalogued pictures outside any theme, with their ticks.
    [[nodiscard]] static PlayerPrefHelper::TickMap GetThirdHistoryNormalRewardDic();
    // Pictures granted from outside the two activities. Only catalogued pictures are recorded:
    // an id the catalogue does not hold is logged and left out.
    static void GetThirdReward(const std::vector<std::string>& cardList);
    // UIMainMenu: a rebuild now or on its next show; UIThemePage: a refresh; others: nothing.
    static void RefreshPage(EUIPageType page);
    static void RemoveCardFromNew(const std::vector<std::string>& cardList);
    // A picture back into a library category by the category's id, also when the category was
    // dropped from the shown ones for having emptied.
    static void PutBackIntoCategory(std::string_view categoryId, const std::string& cardId);
    // Records a won picture in a registry value at the device's time, once; the account takes the
    // record at once, so a restart cannot read back an older one without the grant. The picture's
    // record, or null when the catalogue lacks it.
    static CardPtr RecordReward(std::string_view registryKey, const std::string& cardId);
    // After grants: the "Activity" tab's dot, the category and the main menu for pictures outside
    // any theme, the theme page for theme pictures.
    static void RefreshAfterGrants(bool normalPicture, bool themePicture);
    // Whether a registry value holds a picture. The values are read into sets once and kept: the
    // warehouse asks for every library card it binds. RecordReward keeps them; a record that
    // changes under them (a login, an account switch) is announced with ForgetRegistries.
    [[nodiscard]] static bool IsInRegistry(std::string_view registryKey, std::string_view cardId);
    static void ForgetRegistries();
    // The ticks of a picture's entry in a registry value; -1 without one.
    [[nodiscard]] static std::int64_t RewardUnlockTime(std::string_view registryKey, std::string_view cardId);
    // A registry value's catalogued pictures outside any theme, with their ticks.
    [[nodiscard]] static PlayerPrefHelper::TickMap NormalRewards(std::string_view registryKey);

    // ---- Token purchases of rewards ----
    // A negative price buys nothing; up to the warehouse's confirm line the purchase is paid at
    // once, above it after the two-button dialog (text 219 with the price), whose yes pays.
    static void ConfirmTokenPurchase(int cost, std::function<void()> spend);
    // Toast 13 after a paid purchase.
    static void ShowPurchaseToast();
    // A token row of an activity: the row's "{gid}_{id}" as scene text, the balance after it.
    static void ReportToken(BI_Token_Scene scene, BI_Token_Action action, std::string_view gid,
                            std::string_view id, int change);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    // Category id to the pictures a marking pass hides from it, in the order first met.
    using LockMap = std::vector<std::pair<std::string, std::vector<std::string>>>;

    void OnPageShow(UIPage& page);
    void ShieldActivityData();
    void InitFlopRookieData(const std::vector<std::string>& gids);
    void InitAccActivityRookieData(const std::vector<std::string>& gids);
    void InitFlopActivityData(const RookiePlanData& endPlan, LockMap& lockCardsDict);
    void InitAccActivityData(const RookiePlanData& endPlan, LockMap& lockCardsDict);
    void MarkPictures(const std::vector<std::string>& pictures, LockMap& lockCardsDict, bool isLockCards);
    void MarkPicture(const std::string& cardId, LockMap& lockCardsDict, bool isLockCards);
    void ApplyLockMap(const LockMap& lockCardsDict);
    void UnlockStartedPlan(const RookiePlanData& plan);
    void UnlockPicture(const std::string& cardId, std::int64_t date);
    // A picture released from the lock goes back into its categories, unless the running activity
    // keeps it out of them.
    void ReleasePicture(const CardVO& card);

    engine::Handle<AccumulationActivity> m_accumulation;
    engine::Handle<FlopActivity> m_flop;
    engine::Handle<ClimbTowerActivityManager> m_climbTower;
    std::set<std::string, std::less<>> _lockThemeHashSet;
    std::set<std::string, std::less<>> _lockCardsHashSet;
    std::map<std::string, std::int64_t> _unlockThemeDateTimeDict;
};
