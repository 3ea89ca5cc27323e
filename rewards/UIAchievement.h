#pragma once
// The achievement page: a pager with the game and theme achievement lists under a two-button tab
// strip whose indicator slides to the selected page, each tab with its red dot. The bottom tab bar's
// Awards tab opens it (AchievementData picks the tab). The lists come from the achievement model.
// The game list holds a sliding two-slot cell per group (GameFruitionCellNew), the theme list a
// row of two medals (ThemeFruition2, ThemeFruition3 on the tablet layout).

#include "rewards/FruitionData.h"

#include "ui/HorPageController.h"
#include "ui/UIPage.h"

#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/scroller/Scroller.h"
#include "engine/ui/Ui.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TextureAssetHelper;
class GameFruitionCellNew;
class ThemeFruition2;

enum class UIAchievementType : std::int32_t { GameAchievement = 0, ThemeAchievement = 1 };

// Page data: the tab to open (0 game, 1 theme); the page sets it to -1 once read.
struct AchievementData {
    int toggleIndex = -1;
};

// The tab strip over the pager.
class FruitionToggle {
public:
    static constexpr int kGameText = 175;
    static constexpr int kThemeText = 176;

    engine::Handle<engine::Object> toggleBG;
    engine::Handle<engine::Object> toggleOn;
    engine::Handle<engine::Object> btnGameFruition;
    engine::Handle<engine::Object> btnThemeFruition;
    engine::Color colorToggleOn{1, 1, 1, 1};
    engine::Color colorToggleOff{122 / 255.0f, 115 / 255.0f, 144 / 255.0f, 1};
    engine::Event<int> OnButtonClickEvent;
    int _lastIndex = -1;
    engine::Handle<engine::Text> _lastText;
    engine::Handle<engine::Object> redDotObjGameFruition;
    engine::Handle<engine::Object> redDotObjThemeFruition;
    UIAchievementType curFruitionType = UIAchievementType::GameAchievement;

    // Finds its parts under the strip and wires the two buttons.
    void Bind(engine::Object& strip);
    void OnBtnGameFruitionClick() { DoClickAction(0); }
    void OnBtnThemeFruitionClick() { DoClickAction(1); }
    void DoClickAction(int index);
    void ToggleMoveTo(int index, float duration);

private:
    void ToggleMoveToButton(engine::Object& targetButton, float duration);
};

// One page of the pager: the game list (one cell per group entry) or the theme list (a row per two
// achievements), scrolled to the achievement the page was asked to show.
class AchievementListPage final : public TypePageView, public engine::ScrollerDataSource {
public:
    engine::Handle<GameFruitionCellNew> gameCellTemplate;
    engine::Handle<ThemeFruition2> themeRowTemplate;

    void SetData(std::shared_ptr<TypePageViewData> data) override;
    void RecyclePageView() override;
    [[nodiscard]] bool IsGamePage() const;
    [[nodiscard]] const std::vector<FruitionDataPtr>& Entries() const { return m_entries; }
    [[nodiscard]] engine::Scroller* ListScroller() const { return m_scroller.Get(); }
    // The live cell of a game group, or null.
    [[nodiscard]] GameFruitionCellNew* GameCellOf(int groupId) const;

    int GetNumberOfCells(engine::Scroller& list) override;
    float GetCellViewSize(engine::Scroller& list, int dataIndex) override;
    engine::CellView* GetCellView(engine::Scroller& list, int dataIndex, int cellIndex) override;

protected:
    void Awake() override;

private:
    // The focus id the popup left, else the last entry of the newly reached lists; cleared once used.
    void ScrollToFocus();
    [[nodiscard]] engine::Task<> FocusNextFrame();

    engine::Handle<engine::Scroller> m_scroller;
    std::vector<FruitionDataPtr> m_entries;
    engine::TaskHandle m_focus;
    float m_height = -1.0f;
    // The player has dragged the list since it was filled.
    bool m_dragged = false;
};

class UIAchievement final : public UIPage {
public:
    static constexpr std::string_view kGameType = "GameAchievement";
    static constexpr std::string_view kThemeType = "ThemeAchievement";
    static constexpr std::string_view _gaViewTemplatePath = "UI/Prefabs/HorPage_Achievement_GA";
    static constexpr std::string_view _taViewTemplatePath = "UI/Prefabs/HorPage_Achievement_TA";

    UIAchievement() : UIPage("UIAchievement") {}
    ~UIAchievement() override;

    void Awake(engine::Object& view) override;
    void Refresh() override;
    void Hide() override;

    void RefreshList(int toggleIndex);
    void RefreshRedDot();
    void OnClickMainMenu();
    // The first game cell of the group on the game page, or null.
    [[nodiscard]] GameFruitionCellNew* GetGameCell(int groupId) const;

    [[nodiscard]] HorPageController* HorPage() const { return horPage.Get(); }
    [[nodiscard]] FruitionToggle& Toggle() { return toggle; }

private:
    engine::Handle<HorPageController> horPage;
    FruitionToggle toggle;
    std::map<std::string, engine::Handle<AchievementListPage>, std::less<>> _viewTemplateDic;
};
