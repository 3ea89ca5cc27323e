#include "library/ClimbTowerPages.h"

#include "library/LibraryPages.h"
#include "library/ThemePicture.h"
#include "library/ThemeRecord.h"
#include "library/TopBanner.h"
#include "library/UIPictureSelection.h"

#include <memory>

// A theme picture opens the theme form of the popup, any other the plain one.
void LibraryClimbTowerPages::ShowPictureSelection(const CardVO& card) {
    auto record = std::make_shared<CardVO>(card);
    if (ThemeOfCard(card))
        UIPage::ShowPage<UIPictureSelectionTheme>(std::move(record));
    else
        UIPage::ShowPage<UIPictureSelection>(std::move(record));
}

void LibraryClimbTowerPages::OpenAchievementPage(int toggleIndex) {
    if (UITab* tabs = UIPage::TryGetUIPage<UITab>()) tabs->OnFruitionClicked(toggleIndex);
}

// Without a main menu yet there is no carousel: its first load filters the banners anyway.
void LibraryClimbTowerPages::RemoveAndReloadBanners(int bannerType) {
    if (UIMainMenu* menu = UIPage::TryGetUIPage<UIMainMenu>())
        if (TopBannerController* banner = menu->Banner()) banner->RemoveAndReload(bannerType);
}
