/*
 * Passes the achievement views' requests on to the library's pages, looking each page up at the
 * moment of the call and keeping no state. Most requests do nothing when their page does not
 * exist; ShowTabBar and ShowThemePage are the ones that open a page.
 */
#include "library/LibraryAchievements.h"

#include "library/LibraryPages.h"
#include "library/ThemePages.h"
#include "library/UIPictureSelection.h"

#include "ui/UIPage.h"

#include <memory>

// Null without a tab bar or once its button is gone, so callers have to check.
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

// The theme form is a page of its own, found by name and cast to the shared base; both are tried,
// as either may be open.
void LibraryAchievementPages::ClosePictureSelection() {
    if (UIPictureSelection* selection = UIPage::TryGetUIPage<UIPictureSelection>()) selection->OnClose();
    if (auto* theme = dynamic_cast<UIPictureSelection*>(UIPage::TryGetUIPage("UIPictureSelectionTheme")))
        theme->OnClose();
}

void LibraryAchievementPages::CloseThemePage() {
    // The page is destroyed as well as hidden, so the lookup comes before both calls and the
    // pointer is not used afterwards.
    if (UIThemePage* page = UIPage::TryGetUIPage<UIThemePage>()) {
        page->Hide();
        page->DestroyPage();
    }
}

void LibraryAchievementPages::ShowThemePage(const nlohmann::json& theme) {
    OpenThemePage(std::make_shared<const ThemeGeneralCellViewData>(ThemeGeneralCellViewData::FromJson(theme)),
                  EThemeSourceType::Achievement);
}
