#include "library/RewardAnswers.h"

#include "library/LibraryPages.h"

#include "rewards/ClimbTowerActivityManager.h"
#include "rewards/RedDotManager.h"
#include "rewards/Restriction.h"
#include "rewards/UIGameStore.h"
#include "rewards/Warehouse.h"

bool RewardPictureAccess::HaveCard(std::string_view cardId) { return Warehouse::HaveCard(cardId); }

bool RewardPictureAccess::IsCardTimeFree(const CardVO& card) { return Restriction::IsCardTimeFree(card); }

bool RewardPictureAccess::IsShowFree() {
    if (const Restriction* restriction = Restriction::Instance()) return restriction->isShowFree;
    return m_showFree;
}

void RewardPictureAccess::SetShowFree(bool show) {
    if (Restriction* restriction = Restriction::Instance()) restriction->isShowFree = show;
    m_showFree = show;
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

bool RewardLibraryRewards::InitRedDotState(std::string_view name, bool isNew) {
    RedDotManager* dots = RedDotManager::instance();
    return dots && dots->InitState(name, isNew);
}

void RewardLibraryRewards::ShowGameStore() { UIPage::ShowPage<UIGameStore>(); }

void SubscribeRewardRedraws(const void* key) {
    RedDotManager::OnNewDotChanged().Subscribe(key, [](bool) {
        if (auto* tabs = UIPage::TryGetUIPage<UITab>()) tabs->RefreshNewRedDot();
    });
    // A new day brings a new New list: the main menu shows it now, or at its next show.
    Restriction::OnNewDay().Subscribe(key, [] {
        auto* menu = UIPage::TryGetUIPage<UIMainMenu>();
        if (!menu) return;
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
