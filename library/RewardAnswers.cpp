/*
 * Answers the library's questions about rewards by passing them on to the reward managers.
 * Managers reached through a pointer are looked up at each call and may be absent; the call then
 * does nothing, gives a default or falls back to the NoLibraryRewards base. The free flag is the
 * one value kept here as well. The two functions at the end tie manager events to the library's
 * pages.
 */
#include "library/RewardAnswers.h"

#include "library/LibraryPages.h"

#include "rewards/ClimbTowerActivityManager.h"
#include "rewards/FruitionDataManager.h"
#include "rewards/FruitionManager.h"
#include "rewards/RedDotManager.h"
#include "rewards/Restriction.h"
#include "rewards/UIAchievement.h"
#include "rewards/UIFruitionPopup.h"
#include "rewards/UIGameStore.h"
#include "rewards/Warehouse.h"

#include <memory>
#include <utility>

bool RewardPictureAccess::HaveCard(const CardVO& card) { return Warehouse::HaveCard(card); }

bool RewardPictureAccess::IsCardTimeFree(const CardVO& card) { return Restriction::IsCardTimeFree(card); }

bool RewardPictureAccess::IsShowFree() {
    if (const Restriction* restriction = Restriction::Instance()) return restriction->isShowFree;
    return m_showFree;
}

// Both places are written, so IsShowFree can still answer with the last value set here while no
// Restriction exists.
void RewardPictureAccess::SetShowFree(bool show) {
    if (Restriction* restriction = Restriction::Instance()) restriction->isShowFree = show;
    m_showFree = show;
}

std::optional<PictureAccess::RewardAchievement> RewardPictureAccess::AchievementOfReward(
    std::string_view cardId) {
    const FruitionDataPtr achievement = FruitionDataManager::Instance().RewardAchievementOfCard(cardId);
    if (!achievement) return std::nullopt;
    return RewardAchievement{achievement->idText(), achievement->progress(), achievement->isGetReward()};
}

// The achievement is looked up again by its id, and nothing opens if it is gone. Look mode is set
// before the page is shown, so it is already in place when the page opens.
void RewardPictureAccess::ShowAchievementLook(const RewardAchievement& achievement) {
    const FruitionDataPtr data = FruitionDataManager::Instance().GetFruitionData(achievement.id);
    if (!data) return;
    if (FruitionManager* manager = FruitionManager::Instance())
        manager->rewardPopupType = GameFruitionRewardPopupType::Look;
    UIPage::ShowPage<UIFruitionReward>(UIPage::PageData(data));
}

bool RewardPictureAccess::IsCurrentClimbTowerCard(std::string_view cardId) {
    const ClimbTowerActivityManager* tower = ClimbTowerActivityManager::Instance();
    return tower && tower->IsCurrentActivityCard(cardId);
}

void RewardPictureAccess::ActiveClimbTowerDetail(bool show) { ClimbTowerActivityManager::ActiveDetail(show); }

void RewardLibraryRewards::InitTimeCountDown() {
    if (Restriction* restriction = Restriction::Instance()) restriction->InitTimeCountDown();
}

void RewardLibraryRewards::ShowRes(engine::Object& parent) {
    if (Restriction* restriction = Restriction::Instance()) restriction->ShowRes(parent);
}

void RewardLibraryRewards::HideRes() {
    if (Restriction* restriction = Restriction::Instance()) restriction->HideRes();
}

void RewardLibraryRewards::HideResOnce() {
    if (Restriction* restriction = Restriction::Instance()) restriction->HideResOnce();
}

bool RewardLibraryRewards::IsRedDotShowing() {
    const RedDotManager* dots = RedDotManager::instance();
    return dots ? dots->isRedDotShowing : NoLibraryRewards::IsRedDotShowing();
}

void RewardLibraryRewards::CancelRedDot(std::string_view name) {
    if (RedDotManager* dots = RedDotManager::instance())
        dots->CancelRedDot(name, RedDotCancel::Opened);
    else
        NoLibraryRewards::CancelRedDot(name);
}

// Unlike the two methods above, this one does not fall back to the base: without a manager the
// answer is false.
bool RewardLibraryRewards::InitRedDotState(std::string_view name, bool isNew) {
    RedDotManager* dots = RedDotManager::instance();
    return dots && dots->InitState(name, isNew);
}

void RewardLibraryRewards::ShowGameStore() { UIPage::ShowPage<UIGameStore>(); }

// Shown directly: the Awards tab may still be the current one under the theme page.
void RewardLibraryRewards::ShowAchievementPage(int toggleIndex) {
    UIPage::PageData data;
    // An index of -1 means no tab is asked for, and the page then gets empty page data.
    if (toggleIndex != -1) data = std::make_shared<AchievementData>(AchievementData{toggleIndex});
    UIPage::ShowPage<UIAchievement>(std::move(data));
}

bool RewardLibraryRewards::HasFruitionGroupsToCheck() {
    return !FruitionManager::needCheckFruitionGroupIDs().empty();
}

// Reading the request also clears it, so a second call gives false until the flag is set again.
bool RewardLibraryRewards::TakeJumpUI() { return std::exchange(FruitionManager::isJumpUI, false); }

void RewardLibraryRewards::UpdateFruitionLogin() { FruitionDataManager::Instance().UpdateFruitionLogin(); }

// The pages are looked up when an event fires and not captured, so a page that does not exist at
// that time is skipped. Pass the same key to UnsubscribeRewardRedraws to end both subscriptions.
void SubscribeRewardRedraws(const void* key) {
    RedDotManager::OnNewDotChanged().Subscribe(key, [](bool) {
        if (auto* tabs = UIPage::TryGetUIPage<UITab>()) tabs->RefreshNewRedDot();
    });
    // A new day brings a new New list: the main menu shows it now, or at its next show.
    Restriction::OnNewDay().Subscribe(key, [] {
        auto* menu = UIPage::TryGetUIPage<UIMainMenu>();
        if (!menu) return;
        // An inactive menu is only marked, which puts the refresh off until it is shown.
        if (menu->isActive())
            menu->RefreshList(false);
        else
            menu->isRefreshListForActivity = true;
    });
}

void UnsubscribeRewardRedraws(const void* key) {
    RedDotManager::OnNewDotChanged().Unsubscribe(key);
    Restriction::OnNewDay().Unsubscribe(key);
}
