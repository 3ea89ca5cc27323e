#pragma once
// The library's pages that the climb tower opens: the picture action popup of a finished tower
// picture and the achievement page on the tab bar. The top banner carousel is not built yet, so a
// tower that ends or is rewarded has no banner to take out.

#include "rewards/ClimbTowerNeighbours.h"

class LibraryClimbTowerPages final : public ClimbTowerLibrary {
public:
    void ShowPictureSelection(const CardVO& card) override;
    void OpenAchievementPage(int toggleIndex) override;
    void RemoveAndReloadBanners(int bannerType) override;
};
