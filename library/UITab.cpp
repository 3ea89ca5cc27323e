/*
 * Drives the tab bar shown with the library pages. Awake binds the rows of kTabs to view objects
 * and click handlers; a tab's handler passes the CheckCanClick gate, records curType, opens its
 * page and redraws the bar through SelectedStateRefresh and SetColor. Refresh goes the other way
 * and works curType out from the current page type, so the bar also follows pages opened
 * elsewhere. ConstantUtils::isShowNewPage, set in Awake, decides in several methods whether the
 * New tab takes part. Red dots and the store button are updated separately from the selection.
 */
#include "library/LibraryNeighbours.h"
#include "library/LibraryPages.h"
#include "library/PictureGeneralManager.h"
#include "library/UITabController.h"

#include "rewards/UIAchievement.h"

#include "ui/Dialogs.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"

#include "core/ConstantUtils.h"
#include "core/PlayerPrefHelper.h"

#include <array>

namespace {

constexpr engine::Color kSelectedColor{242 / 255.0f, 65 / 255.0f, 47 / 255.0f, 1.0f};
constexpr engine::Color kUnselectedColor{119 / 255.0f, 121 / 255.0f, 240 / 255.0f, 1.0f};

// A row's position in kTabs is also its index in m_tabs, so the two can be walked together.
struct TabSpec {
    ETabType type;
    std::string_view path;
    int textId;
};
constexpr int kGameStoreTextId = 270;
// Lets the New tab be reached by index; the static_assert below stops the build when a reorder of
// kTabs moves it.
constexpr std::size_t kNewTab = 1;

// In the order the selection look is refreshed.
constexpr std::array<TabSpec, 5> kTabs{{{ETabType::MainMenu, "Bg/MainMenu", 60},
                                        {ETabType::New, "Bg/New", 18},
                                        {ETabType::MyWork, "Bg/MyWork", 61},
                                        {ETabType::Theme, "Bg/Theme", 86},
                                        {ETabType::Achievement, "Bg/Achievement", 174}}};
static_assert(kTabs[kNewTab].type == ETabType::New);

bool PageActive(std::string_view name) {
    const UIPage* page = UIPage::TryGetUIPage(name);
    return page && page->isActive();
}

}  // namespace

void UITab::Awake(engine::Object& view) {
    UIPage::Awake(view);
    for (std::size_t i = 0; i < kTabs.size(); ++i) {
        engine::Object* tab = view.FindChild(kTabs[i].path);
        m_tabs[i] = engine::Handle<engine::Object>(tab);
        if (!tab) continue;
        if (engine::Object* label = tab->FindChild("Text"))
            if (auto* text = label->GetComponent<engine::Text>()) text->SetText(LocalText(kTabs[i].textId));
        auto* button = tab->GetComponent<engine::Button>();
        if (!button) continue;
        switch (kTabs[i].type) {
            case ETabType::MainMenu:
                button->onClick.AddListener([this] { OnClickMainMenu(); });
                break;
            case ETabType::New:
                button->onClick.AddListener([this] { OnClickNew(); });
                break;
            case ETabType::MyWork:
                // -1 asks for no particular side; the handler then opens the page without data.
                button->onClick.AddListener([this] { OnClickMyWork(-1); });
                break;
            case ETabType::Theme:
                button->onClick.AddListener([this] { OnClickTheme(-1); });
                break;
            case ETabType::Achievement:
                button->onClick.AddListener([this] { OnFruitionClicked(-1); });
                break;
        }
    }
    // Row 4 of kTabs is Achievement; a reorder of the table has to change this index too.
    fruitionBt = m_tabs[4];
    redDotObjFruition = engine::Handle<engine::Object>(view.FindChild("Bg/Achievement/redDot"));
    redDotNew = engine::Handle<engine::Object>(view.FindChild("Bg/New/redDot"));
    resIconTsf = engine::Handle<engine::Object>(view.FindChild("Bg/New/resIconTsf"));
    engine::Object* store = view.FindChild("RightBar/GameStore");
    gameStoreButton = engine::Handle<engine::Object>(store);
    engine::Object* storeLabel = view.FindChild("RightBar/GameStore/Text");
    gameStoreText =
        engine::Handle<engine::Text>(storeLabel ? storeLabel->GetComponent<engine::Text>() : nullptr);
    if (auto* button = store ? store->GetComponent<engine::Button>() : nullptr)
        button->onClick.AddListener([] { LibraryRewards::Get().ShowGameStore(); });

    if (engine::Object* dot = redDotObjFruition.Get()) dot->SetActive(false);
    // The setting is copied here, and the tab, CheckShowTab, RefreshNewRedDot and
    // SelectedStateRefresh go by the copy, so they agree with each other.
    ConstantUtils::isShowNewPage = ConstantUtils::isShowNewPageFireBase;
    if (engine::Object* tab = m_tabs[kNewTab].Get()) tab->SetActive(ConstantUtils::isShowNewPage);

    // The fade of the store button while the main menu's category page scrolls fast.
    auto& fader = view.AddComponent<UITabController>();
    if (store) {
        fader.gameStoreImg = engine::Handle<engine::Graphic>(store->GetComponent<engine::UiImage>());
        fader.gameStoreText = engine::Handle<engine::Graphic>(gameStoreText.Get());
        if (engine::Object* icon = store->FindChild("Icon"))
            fader.gameStoreIcon = engine::Handle<engine::Graphic>(icon->GetComponent<engine::UiImage>());
    }
}

// As last sibling the bar is drawn over the pages beside it. The store button belongs to the main
// menu: elsewhere it is switched off without a look at the config.
void UITab::Refresh() {
    UIPage::Refresh();
    if (engine::Object* view = viewObject.Get()) view->GetTransform().SetAsLastSibling();
    RefreshFruitionRedDot();
    CheckCurType(true);
    if (UIPage::GetCurrentPageType() == EUIPageType::UIMainMenu)
        InitGameStoreData();
    else
        SetGameStoreState(false);
}

// A request to hide is ignored while a page named in CheckShowTab is active; with UIMyWork active,
// for example, the bar stays.
void UITab::Hide() {
    if (!CheckShowTab()) UIPage::Hide();
}

bool UITab::CheckShowTab() {
    return PageActive("UIMainMenu") || PageActive("UIAchievement") || PageActive("UIMyWork") ||
           PageActive("UITheme") || (ConstantUtils::isShowNewPage && PageActive("UINew"));
}

// A page type not listed here leaves curType alone, so the last tab stays selected. UITheme and
// UIThemePage both count as the Theme tab. With false passed, curType is updated but the look is
// not.
void UITab::CheckCurType(bool isrefreshState) {
    switch (UIPage::GetCurrentPageType()) {
        case EUIPageType::UIMainMenu:
            curType = ETabType::MainMenu;
            break;
        case EUIPageType::UIMyWork:
            curType = ETabType::MyWork;
            break;
        case EUIPageType::UITheme:
        case EUIPageType::UIThemePage:
            curType = ETabType::Theme;
            break;
        case EUIPageType::UIAchievement:
            curType = ETabType::Achievement;
            break;
        case EUIPageType::UINew:
            curType = ETabType::New;
            break;
        default:
            break;
    }
    if (isrefreshState) SelectedStateRefresh(curType);
}

// Accepts one click per tabTweenTime, which is also the length of the bounce in SetColor. A
// negative lastClickTS means no click so far. A refused click does not move the timestamp: after a
// click at 10.0 the wait ends at 10.0 + tabTweenTime, however often the player taps.
bool UITab::CheckCanClick() {
    const double now = engine::Time::RealtimeSinceStartup();
    if (lastClickTS >= 0.0 && now - lastClickTS < tabTweenTime) return false;
    lastClickTS = now;
    return true;
}

void UITab::OnClickMainMenu() {
    // The gate comes first in the test, so a tap on the tab already selected also starts a new
    // wait.
    if (!CheckCanClick() || curType == ETabType::MainMenu) return;
    curType = ETabType::MainMenu;
    UIPage::ShowPage<UIMainMenu>();
    SelectedStateRefresh(curType);
}

void UITab::OnClickNew() {
    if (!CheckCanClick() || curType == ETabType::New) return;
    curType = ETabType::New;
    UIPage::ShowPage<UINew>();
    SelectedStateRefresh(curType);
    LibraryRewards& rewards = LibraryRewards::Get();
    rewards.HideRes();
    rewards.CancelRedDot(LocalText(kTabs[kNewTab].textId));
    // The red-dot manager redraws the dot itself; a stand-in may not, so the bar asks once more.
    RefreshNewRedDot();
}

// An index other than -1 travels as MyWorkData and is read once in UIMyWork::Refresh:
// OnClickMyWork(1) opens the rectangle page. With -1 the data stays empty and the page keeps its
// current side.
void UITab::OnClickMyWork(int toggleIndex) {
    if (!CheckCanClick() || curType == ETabType::MyWork) return;
    curType = ETabType::MyWork;
    UIPage::PageData data;
    if (toggleIndex != -1) data = std::make_shared<MyWorkData>(MyWorkData{toggleIndex});
    UIPage::ShowPage<UIMyWork>(std::move(data));
    SelectedStateRefresh(curType);
}

// The theme list comes with its own page, which sets the hook. Until then its tab says so and
// leaves the selection where it is, so no tab shows selected over a page it did not open.
void UITab::OnClickTheme(int toggleIndex) {
    if (!CheckCanClick() || curType == ETabType::Theme) return;
    if (!showThemeList) {
        ShowPage<UIToast>(kComingSoonTextId);
        return;
    }
    curType = ETabType::Theme;
    showThemeList(toggleIndex);
    SelectedStateRefresh(curType);
}

void UITab::OnFruitionClicked(int toggleIndex) {
    if (!CheckCanClick() || curType == ETabType::Achievement) return;
    curType = ETabType::Achievement;
    UIPage::PageData data;
    if (toggleIndex != -1) data = std::make_shared<AchievementData>(AchievementData{toggleIndex});
    UIPage::ShowPage<UIAchievement>(std::move(data));
    SelectedStateRefresh(curType);
}

// One reason is enough to show the dot. The tests stop at the first that holds, so the groups are
// asked about only when both id lists are empty.
void UITab::RefreshFruitionRedDot() {
    const PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    const bool show = !prefs.currentCompletedGameFruitionIDs().empty() ||
                      !prefs.currentCompletedThemeFruitionIDs().empty() ||
                      LibraryRewards::Get().HasFruitionGroupsToCheck();
    if (engine::Object* dot = redDotObjFruition.Get()) dot->SetActive(show);
}

// With the New page on, a dot that would show is still held back when IsShowFree is true. With it
// off, the answer of IsRedDotShowing is used as it is.
void UITab::RefreshNewRedDot() {
    LibraryRewards& rewards = LibraryRewards::Get();
    bool show = rewards.IsRedDotShowing();
    if (ConstantUtils::isShowNewPage) {
        if (engine::Object* place = resIconTsf.Get()) rewards.ShowRes(*place);
        // While today's free picture leads the New list its countdown badge stands there instead.
        show = show && !PictureAccess::Get().IsShowFree();
    }
    if (engine::Object* dot = redDotNew.Get()) dot->SetActive(show);
}

// The button needs a config entry whose var is exactly the text "1"; a missing entry or another
// value hides it.
void UITab::InitGameStoreData() {
    const GlobalConfigVo* entry = GlobalConfigEntry(kGameStoreConfigId);
    SetGameStoreState(entry && entry->var == "1");
}

void UITab::SetGameStoreState(bool show) {
    if (engine::Object* store = gameStoreButton.Get()) store->SetActive(show);
    if (!show) return;
    if (engine::Text* label = gameStoreText.Get()) label->SetText(LocalText(kGameStoreTextId));
}

// Goes through the whole table on each call, so the old selection is cleared as the new one is
// set. New is skipped while its page is off.
void UITab::SelectedStateRefresh(ETabType selected) {
    for (std::size_t i = 0; i < kTabs.size(); ++i) {
        if (kTabs[i].type == ETabType::New && !ConstantUtils::isShowNewPage) continue;
        SetColor(m_tabs[i].Get(), kTabs[i].type == selected);
    }
    if (engine::Object* fruition = fruitionBt.Get()) fruition->GetTransform().SetLocalScale({1, 1, 1});
}

void UITab::SetColor(engine::Object* tab, bool isCur) {
    if (!tab) return;
    engine::Object* normal = tab->FindChild("default");
    engine::Object* selected = tab->FindChild("selected");
    engine::Object* label = tab->FindChild("Text");
    auto* text = label ? label->GetComponent<engine::Text>() : nullptr;
    engine::TweenManager* tweens = engine::TweenManager::CurrentOrNull();
    // A tab that is not selected changes at once, and so does the selected one when there is no
    // "default" icon or no tween manager. The scale goes back to 1 because a bounce may have left
    // it smaller.
    if (!isCur || !normal || !tweens) {
        if (normal) {
            normal->GetTransform().SetLocalScale({1, 1, 1});
            normal->SetActive(!isCur);
        }
        if (selected) selected->SetActive(isCur);
        if (text) text->SetColor(isCur ? kSelectedColor : kUnselectedColor);
        return;
    }
    // The selected tab bounces: its icon shrinks to half and back, then turns to the selected one.
    tweens->KillTweensOf(normal);
    normal->SetActive(true);
    if (selected) selected->SetActive(false);
    const engine::Handle<engine::Object> normalHandle(normal), selectedHandle(selected);
    const engine::Handle<engine::Text> textHandle(text);
    engine::Transform& icon = normal->GetTransform();
    // The two steps take half of tabTweenTime each, down to 0.5 and back to 1, so the whole bounce
    // lasts tabTweenTime.
    engine::Sequence sequence = tweens->CreateSequence();
    sequence.Append(engine::DoScale(icon, engine::Vector3{0.5f, 0.5f, 1}, tabTweenTime * 0.5f));
    sequence.Append(engine::DoScale(icon, engine::Vector3{1, 1, 1}, tabTweenTime * 0.5f));
    // Runs after the scaling, when the objects may be gone, so it looks them up again through
    // handles.
    sequence.AppendCallback([normalHandle, selectedHandle, textHandle] {
        if (engine::Object* n = normalHandle.Get()) n->SetActive(false);
        if (engine::Object* s = selectedHandle.Get()) s->SetActive(true);
        if (engine::Text* t = textHandle.Get()) t->SetColor(kSelectedColor);
    });
    // Ties the sequence to the icon, which is what KillTweensOf(normal) looks for at the next
    // bounce; without it two bounces could run on the same icon.
    sequence.SetTarget(normal);
}
