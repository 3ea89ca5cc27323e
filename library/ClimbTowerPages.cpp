#include "library/ClimbTowerPages.h"

#include "library/LibraryPages.h"
#include "library/UIPictureSelection.h"

#include "engine/core/Log.h"

#include <memory>

// A theme picture has no popup of its own yet: the picture popup serves both.
void LibraryClimbTowerPages::ShowPictureSelection(const CardVO& card) {
    UIPage::ShowPage<UIPictureSelection>(std::make_shared<CardVO>(card));
}

void LibraryClimbTowerPages::OpenAchievementPage(int toggleIndex) {
    if (UITab* tabs = UIPage::TryGetUIPage<UITab>()) tabs->OnFruitionClicked(toggleIndex);
}

void LibraryClimbTowerPages::RemoveAndReloadBanners(int bannerType) {
    engine::Log::Info("[TopBanner] no banner carousel yet; banners of type {} stay as they are", bannerType);
}
