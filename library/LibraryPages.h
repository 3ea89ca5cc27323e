#pragma once
// The library's pages: the main menu (category bar over the pager of category pages), the bottom
// tab bar shown with every library page, the New page and My Work with its square and rectangle
// pages. Each page builds its scroll parts on its template's nodes at creation and keeps them for
// its life; every show redraws the lists from the catalogue and the player's lists.

#include "library/LibraryListPage.h"
#include "library/MainBarMoveTogether.h"
#include "library/TopBanner.h"
#include "library/TypeBarController.h"
#include "library/TypePageController.h"

#include "ui/UIPage.h"

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Task.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

enum class ETabType : std::int32_t { MainMenu = 0, Achievement = 1, Theme = 2, MyWork = 3, New = 4 };

// Page data of My Work: the page to open; -1 keeps the current one.
struct MyWorkData {
    int toggleIndex = -1;
};

class UIMainMenu final : public UIPage {
public:
    UIMainMenu() : UIPage("UIMainMenu") {}

    static inline engine::Event<> OnMainMenuAwake;
    static inline engine::Event<> OnMainMenuFirstRefresh;

    bool isFirst = true;
    bool _isFirstOpen = true;
    bool isShowFeatured = false;
    bool isRefreshListForActivity = false;

    void Awake(engine::Object& view) override;
    void Refresh() override;
    void Hide() override;

    void RefreshList(bool needRestart);
    void HandleFeatureConfig(bool isShow);
    void CreateTypeBarAndPage(bool forceRefresh);
    void CleanPageData();
    // A full server data request, 3 s after a creation on the local caches.
    [[nodiscard]] static engine::Task<> LoadServerData();
    static void OnClickSettingBt();
    static void OnClickMyWorkBt();

    [[nodiscard]] TypeBarController* Bar() const { return m_bar.Get(); }
    [[nodiscard]] MainBarMoveTogether* Header() const { return m_header.Get(); }
    [[nodiscard]] TypePageController* Pager() const { return m_pager.Get(); }
    [[nodiscard]] TopBannerController* Banner() const { return m_banner.Get(); }
    // How many times the bar and pages were built (creation counts once).
    [[nodiscard]] int Builds() const { return m_builds; }

private:
    LibraryTemplates m_templates;
    engine::Handle<TypeBarController> m_bar;
    engine::Handle<TypePageController> m_pager;
    engine::Handle<MainBarMoveTogether> m_header;
    engine::Handle<TopBannerController> m_banner;
    int m_builds = 0;
};

// The featured list: the recommended uids in their order, each picture shown, not a reward
// (purchase count "6") and not a reward of a running activity; a uid listed twice comes twice.
[[nodiscard]] std::vector<std::string> FeaturedPictureList();

class UITab final : public UIPage {
public:
    static constexpr float tabTweenTime = 0.2f;
    // Global configuration entry that turns the token store button on ("1").
    static constexpr std::string_view kGameStoreConfigId = "31";

    UITab() : UIPage("UITab") {}

    // Opens the theme list (on its common 0 or activity 1 page; -1 keeps the last); set by the folder
    // that owns it. While empty the Themes tab shows "coming soon" and is not selected.
    static inline std::function<void(int toggleIndex)> showThemeList;
    static constexpr int kComingSoonTextId = 603;

    ETabType curType = ETabType::MainMenu;
    double lastClickTS = -1.0;

    // Template parts other pages reach: the achievement popups fly to `fruitionBt`, the achievement
    // manager switches `redDotObjFruition`.
    engine::Handle<engine::Object> fruitionBt;
    engine::Handle<engine::Object> redDotObjFruition;
    engine::Handle<engine::Object> redDotNew;
    // Where the limited-free countdown badge is parked, under the New tab.
    engine::Handle<engine::Object> resIconTsf;
    engine::Handle<engine::Object> gameStoreButton;
    engine::Handle<engine::Text> gameStoreText;

    void Awake(engine::Object& view) override;
    void Refresh() override;
    void Hide() override;

    [[nodiscard]] static bool CheckShowTab();
    void CheckCurType(bool isrefreshState);
    void OnClickMainMenu();
    void OnClickNew();
    void OnClickMyWork(int toggleIndex);
    void OnClickTheme(int toggleIndex);
    void OnFruitionClicked(int toggleIndex);
    void SelectedStateRefresh(ETabType type);

    // The achievement dot: completed achievements not yet claimed, or groups waiting for a check.
    void RefreshFruitionRedDot();
    // The New tab's countdown badge and red dot; the red-dot manager calls it on each change.
    void RefreshNewRedDot();
    // The store button by configuration "31"; shown only on the main menu.
    void InitGameStoreData();
    void SetGameStoreState(bool show);

private:
    // The 0.2 s throttle; an accepted click restarts it.
    [[nodiscard]] bool CheckCanClick();
    void SetColor(engine::Object* tab, bool isCur);

    engine::Handle<engine::Object> m_tabs[5];
};

class UINew final : public UIPage {
public:
    UINew() : UIPage("UINew") {}

    void Awake(engine::Object& view) override;
    void Refresh() override;
    void Hide() override;
    void InitData();

    [[nodiscard]] LibraryPageView* CellView() const { return m_page.Get(); }

private:
    LibraryTemplates m_templates;
    engine::Handle<LibraryPageView> m_page;
    std::shared_ptr<TypePageViewData> m_data;
};

// The two-button toggle over the pages of My Work and of the theme list, with the highlight that
// slides between them.
class MyWorkToggle {
public:
    engine::Handle<engine::Object> toggleOn;
    engine::Handle<engine::Object> normalButton;
    engine::Handle<engine::Object> themeButton;
    engine::Event<int> OnButtonClickEvent;
    int _lastIndex = -1;

    // Finds the highlight "<base>/ToggleOn" and the buttons "<base>/ToggleLayout/Normal" and
    // "<base>/ToggleLayout/Theme", labels them and wires their taps.
    void Bind(engine::Object& view, std::string_view base, const std::string& label0,
              const std::string& label1);
    void DoClickAction(int index);
    void ToggleMoveTo(int index, float duration);
    // Bind, and the pager on the view's child "HorPageController" made to follow it: a drag that
    // ends on a page moves the toggle, a tap on the toggle turns the pager. Answers the pager.
    engine::Handle<HorPageController> BindWithPager(engine::Object& view, std::string_view base,
                                                    const std::string& label0, const std::string& label1);
};

class UIMyWork final : public UIPage {
public:
    static constexpr std::string_view kSquare = "MyWork_Square";
    static constexpr std::string_view kRectangle = "MyWork_Rectangle";

    UIMyWork() : UIPage("UIMyWork") {}

    void Awake(engine::Object& view) override;
    void Refresh() override;
    void RefreshList(int toggleIndex);

    // The painted list with its unfinished pictures first; the list given is not changed.
    [[nodiscard]] static std::vector<std::string> OrderPaintedList(std::vector<std::string> painted);
    // The ordered painted ids split by shape; ids without a record are left out.
    static void LoadPic(std::vector<std::string>& square, std::vector<std::string>& rectangle);

    [[nodiscard]] HorPageController* HorPage() const { return m_horPage.Get(); }
    [[nodiscard]] MyWorkToggle& Toggle() { return m_toggle; }

private:
    LibraryTemplates m_squareTemplates;
    LibraryTemplates m_rectangleTemplates;
    engine::Handle<HorPageController> m_horPage;
    MyWorkToggle m_toggle;
};

inline const bool kLibraryPageEventsReset = engine::RegisterProcessReset(engine::ResetStage::Objects, [] {
    UIMainMenu::OnMainMenuAwake.Clear();
    UIMainMenu::OnMainMenuFirstRefresh.Clear();
    UITab::showThemeList = nullptr;
});
