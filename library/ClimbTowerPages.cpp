#include "library/ClimbTowerPages.h"

#include "library/LibraryPages.h"
#include "library/ThemePicture.h"
#include "library/TopBanner.h"

void LibraryClimbTowerPages::ShowPictureSelection(const CardVO& card) { ShowPictureActions(card); }

void LibraryClimbTowerPages::OpenAchievementPage(int toggleIndex) {
    if (UITab* tabs = UIPage::TryGetUIPage<UITab>()) tabs->OnFruitionClicked(toggleIndex);
}

// Without a main menu yet there is no carousel: its first load filters the banners anyway.
void LibraryClimbTowerPages::RemoveAndReloadBanners(int bannerType) {
    if (UIMainMenu* menu = UIPage::TryGetUIPage<UIMainMenu>())
        if (TopBannerController* banner = menu->Banner()) banner->RemoveAndReload(bannerType);
}
