#include "library/LibraryAchievements.h"

#include "library/LibraryPages.h"
#include "library/UIPictureSelection.h"

#include "rewards/FruitionDataManager.h"
#include "rewards/FruitionManager.h"
#include "rewards/UIFruitionPopup.h"
#include "rewards/Warehouse.h"

#include "ui/UIPage.h"

bool RewardsPictureAccess::HaveCard(const CardVO& card) { return Warehouse::HaveCard(card); }

std::optional<PictureAccess::RewardAchievement> RewardsPictureAccess::AchievementOfReward(
    std::string_view cardId) {
    const FruitionDataPtr achievement = FruitionDataManager::Instance().RewardAchievementOfCard(cardId);
    if (!achievement) return std::nullopt;
    return RewardAchievement{achievement->idText(), achievement->progress(), achievement->isGetReward()};
}

void RewardsPictureAccess::ShowAchievementLook(const RewardAchievement& achievement) {
    const FruitionDataPtr data = FruitionDataManager::Instance().GetFruitionData(achievement.id);
    if (!data) return;
    if (FruitionManager* manager = FruitionManager::Instance())
        manager->rewardPopupType = GameFruitionRewardPopupType::Look;
    UIPage::ShowPage<UIFruitionReward>(UIPage::PageData(data));
}

bool RewardsLibraryRewards::HasFruitionGroupsToCheck() {
    return !FruitionManager::needCheckFruitionGroupIDs().empty();
}

bool RewardsLibraryRewards::TakeJumpUI() { return std::exchange(FruitionManager::isJumpUI, false); }

void RewardsLibraryRewards::UpdateFruitionLogin() { FruitionDataManager::Instance().UpdateFruitionLogin(); }

engine::Object* LibraryAchievementPages::FruitionButton() {
    const UITab* tab = UIPage::TryGetUIPage<UITab>();
    return tab ? tab->fruitionBt.Get() : nullptr;
}

void LibraryAchievementPages::SetFruitionRedDot(bool show) {
    if (const UITab* tab = UIPage::TryGetUIPage<UITab>())
        if (engine::Object* dot = tab->redDotObjFruition.Get()) dot->SetActive(show);
}

void LibraryAchievementPages::RefreshFruitionRedDot() {
    if (UITab* tab = UIPage::TryGetUIPage<UITab>()) tab->RefreshFruitionRedDot();
}

void LibraryAchievementPages::ShowTabBar() { UIPage::ShowPage<UITab>(); }

void LibraryAchievementPages::CheckCurType(bool refresh) {
    if (UITab* tab = UIPage::TryGetUIPage<UITab>()) tab->CheckCurType(refresh);
}

void LibraryAchievementPages::OnFruitionClicked(int toggleIndex) {
    if (UITab* tab = UIPage::TryGetUIPage<UITab>()) tab->OnFruitionClicked(toggleIndex);
}

void LibraryAchievementPages::OnClickMainMenu() {
    if (UITab* tab = UIPage::TryGetUIPage<UITab>()) tab->OnClickMainMenu();
}

void LibraryAchievementPages::MoveToTargetType(int textId) {
    if (UIMainMenu* menu = UIPage::TryGetUIPage<UIMainMenu>())
        if (TypeBarController* bar = menu->Bar()) bar->MoveToTargetType(textId);
}

void LibraryAchievementPages::ClosePictureSelection() {
    if (UIPictureSelection* selection = UIPage::TryGetUIPage<UIPictureSelection>()) selection->OnClose();
    if (auto* theme = dynamic_cast<UIPictureSelection*>(UIPage::TryGetUIPage("UIPictureSelectionTheme")))
        theme->OnClose();
}
