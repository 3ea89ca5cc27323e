#pragma once
// The library's side of the achievements and the warehouse (rewards/): who may paint a picture,
// the achievement a reward picture belongs to and its look page, the achievement checks of the
// tab bar and the main menu, and what the achievement views ask of the library's pages. The
// library's module provides them.

#include "library/LibraryNeighbours.h"

#include "rewards/AchievementLibrary.h"

// The warehouse's ownership test and the achievements' reward pictures; the time-limited free
// pictures and the climb tower are still the placeholder's.
class RewardsPictureAccess final : public OpenPictureAccess {
public:
    [[nodiscard]] bool HaveCard(const CardVO& card) override;
    [[nodiscard]] std::optional<RewardAchievement> AchievementOfReward(std::string_view cardId) override;
    void ShowAchievementLook(const RewardAchievement& achievement) override;
};

// The achievements' checks and the login-day achievements; the limited-free badge, the New red dot
// and the token store are still the placeholder's.
class RewardsLibraryRewards final : public NoLibraryRewards {
public:
    [[nodiscard]] bool HasFruitionGroupsToCheck() override;
    [[nodiscard]] bool TakeJumpUI() override;
    void UpdateFruitionLogin() override;
};

// The tab bar, the category bar and the picture action popup for the achievement views.
class LibraryAchievementPages final : public AchievementLibrary {
public:
    [[nodiscard]] engine::Object* FruitionButton() override;
    void SetFruitionRedDot(bool show) override;
    void RefreshFruitionRedDot() override;
    void ShowTabBar() override;
    void CheckCurType(bool refresh) override;
    void OnFruitionClicked(int toggleIndex) override;
    void OnClickMainMenu() override;
    void MoveToTargetType(int textId) override;
    void ClosePictureSelection() override;
    // FIXME: the theme page closes here once the themes are built.
    void CloseThemePage() override {}
};
