#pragma once
// The library's pages that the climb tower opens: the picture action popup of a finished tower
// picture (the theme form for a theme picture), the achievement page on the tab bar, and the main
// menu's banner carousel, which takes out the tower's banner when the tower ends or is rewarded.

#include "rewards/ClimbTowerNeighbours.h"

class LibraryClimbTowerPages final : public ClimbTowerLibrary {
public:
    void ShowPictureSelection(const CardVO& card) override;
    void OpenAchievementPage(int toggleIndex) override;
    void RemoveAndReloadBanners(int bannerType) override;
};
