#pragma once
// The theme pages: the theme list (common and activity themes on two pages with a sliding
// toggle), its theme cell and the main menu's featured-theme cell, the theme page (poster, title,
// line, description and rows of theme picture cards, with a header bar that slides in once the
// poster has scrolled away) and the token purchases of a theme and of a single picture. Main
// thread only.

#include "library/LibraryPages.h"
#include "library/ThemeRecord.h"

#include "ui/HorPageController.h"
#include "ui/InputHelpers.h"
#include "ui/Neighbours.h"
#include "ui/UIPage.h"
#include "ui/UIWarpContent.h"

#include "core/Singleton.h"

#include "engine/core/Handle.h"
#include "engine/scroller/Scroller.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class RawImage;
class Text;
class UiImage;
}  // namespace engine

// The price label a theme picture card puts on an expired activity picture.
class TokenCostItem final : public engine::Component {
public:
    static constexpr std::string_view kTemplate = "UI/Prefabs/Token/TokenCostItem";
    void SetData(int cost);
    void ResetTransform();
    [[nodiscard]] std::string Shown() const;
};

// A theme's cell: its list image, name, description line, painted share and flags; a tap opens
// the theme page. The template's children: "Content" (the list image), "Name", "Description",
// "Progress" (bar "Progress/Fill" and "Progress/Text"), "Finish", "TokenFlag" and "ActivityFlag"
// with its dates on "ActivityFlag/Text".
class ThemeSetBaseCellView : public engine::CellView {
public:
    ThemeSetBaseCellView() = default;
    ThemeSetBaseCellView(const ThemeSetBaseCellView& other) : engine::CellView(other) {}

    ThemePtr thisData;

    virtual void SetData(ThemePtr theme);
    virtual void OnClick();
    virtual void RecyleCell();
    virtual void Clean() { RecyleCell(); }

    [[nodiscard]] PaintedShare Share() const { return m_share; }
    [[nodiscard]] bool TokenFlagShown() const;
    [[nodiscard]] bool ActivityFlagShown() const;
    [[nodiscard]] std::string ActivityText() const;

protected:
    void Awake() override;
    void ShowListImage();

private:
    void HandleProgress();
    void HandleFlags();

    PaintedShare m_share;
};

class ThemeSetCellView final : public ThemeSetBaseCellView {
public:
    void SetData(ThemePtr theme) override;
    void OnClick() override;
};

class MMFeatureTheme final : public ThemeSetBaseCellView {
public:
    void SetData(ThemePtr theme) override;
    void OnClick() override;
};

// The cell text of the activity flag: the running activity's days as "M.d".
[[nodiscard]] std::string ActivityDatesText(const ThemeGeneralCellViewData& theme);

// A page of the theme list: one vertical list of theme cells of its kind.
class ThemeListPageView final : public TypePageView, public engine::ScrollerDataSource {
public:
    ThemeListPageView() = default;
    ThemeListPageView(const ThemeListPageView& other)
        : TypePageView(other), cellTemplate(other.cellTemplate) {}

    engine::Handle<ThemeSetCellView> cellTemplate;

    void SetData(std::shared_ptr<TypePageViewData> data) override;
    void RecyclePageView() override;
    [[nodiscard]] const std::vector<ThemePtr>& Themes() const { return m_themes; }
    [[nodiscard]] engine::Scroller* ListScroller() const { return m_scroller.Get(); }

    int GetNumberOfCells(engine::Scroller& list) override;
    float GetCellViewSize(engine::Scroller& list, int dataIndex) override;
    engine::CellView* GetCellView(engine::Scroller& list, int dataIndex, int cellIndex) override;

protected:
    void Awake() override;

private:
    engine::Handle<engine::Scroller> m_scroller;
    std::vector<ThemePtr> m_themes;
};

class UITheme final : public UIPage {
public:
    static constexpr int kCommonLabelText = 274;
    static constexpr int kActivityLabelText = 275;
    static constexpr std::string_view kCommonPage = "CommonTheme";
    static constexpr std::string_view kActivityPage = "ActivityTheme";

    UITheme() : UIPage("UITheme") {}

    // The Themes tab's answer: the list on its common (0) or activity (1) page, -1 keeps the last.
    static void Open(int toggleIndex);

    void Awake(engine::Object& view) override;
    void Refresh() override;
    void RefreshList(int toggleIndex);

    [[nodiscard]] HorPageController* HorPage() const { return m_horPage.Get(); }
    [[nodiscard]] MyWorkToggle& Toggle() { return m_toggle; }

private:
    engine::Handle<HorPageController> m_horPage;
    engine::Handle<ThemeListPageView> m_pageTemplate;
    MyWorkToggle m_toggle;
};

// The parts of the theme page's list.
enum class EPartType : std::int32_t { PosterImg = 0, Title = 1, Line = 2, Description = 3, Content = 4 };

class ThemeNestedCellView : public VerCellView {
public:
    EPartType part = EPartType::Line;
    virtual void SetPart(const ThemeGeneralCellViewData&) {}
    virtual void Recycle() {}
};

// A row of theme picture cards (two, three on tablets) on the theme page.
class ThemePageCellView final : public ThemeNestedCellView {
public:
    int slotCount = 2;
    std::array<std::string, 3> cards;

    void SetDataBase(const std::string& card1, const std::string& card2, const std::string& card3,
                     const std::string& type) override;
    void RecyleCellBase() override;
    void RefreshCellView() override;
};

class ThemePageController final : public Singleton<ThemePageController>, public engine::ScrollerDataSource {
public:
    static constexpr float kPosterHeight = 638.4f;
    static constexpr float kWidePosterHeight = 802.0f;
    static constexpr float kTitleHeight = 175.0f;
    static constexpr float kLineHeight = 5.0f;
    static constexpr float kDescriptionHeight = 249.55f;
    static constexpr int kParts = 4;

    // Owned by the theme page's view; set when the page builds it.
    engine::Handle<engine::Scroller> scroller;
    std::array<engine::Handle<ThemeNestedCellView>, 4> partTemplates;
    // The rows of portrait pictures ("UI/Prefabs/ThemeThu") and of square themes (shape "1").
    engine::Handle<ThemePageCellView> rowTemplate;
    engine::Handle<ThemePageCellView> squareRowTemplate;
    float normalHeight = 1220.0f;
    int countPerRow = 2;
    ThemePtr pageData;

    void LoadData(ThemePtr theme);
    [[nodiscard]] const std::vector<std::string>& Items() const { return _data; }

    int GetNumberOfCells(engine::Scroller& list) override;
    float GetCellViewSize(engine::Scroller& list, int dataIndex) override;
    engine::CellView* GetCellView(engine::Scroller& list, int dataIndex, int cellIndex) override;
    void RecycleCellView(engine::CellView& cell);

private:
    // Part items first (empty texts), then the catalogued picture ids.
    std::vector<std::string> _data;
    engine::Handle<ThemePageCellView> m_row;
};

class UIThemePage final : public UIPage, public BackKeyTarget {
public:
    static constexpr int kConfirmText = 219;
    static constexpr float kBarSlideSeconds = 0.3f;

    UIThemePage() : UIPage("UIThemePage") {}

    ThemePtr Data;

    void Awake(engine::Object& view) override;
    void Refresh() override;
    void RefreshPage();
    void RefreshUI();
    // The token button of a theme: shown with the price for a token theme the player does not own
    // whole and that no running activity holds.
    static void ButtonShowHandler(const ThemeGeneralCellViewData& theme, engine::Object* button,
                                  engine::Text* label);
    void TweenPart2Bar(bool toStart);
    void OnPart2BackClick();
    Outcome OnBackKey() override {
        OnPart2BackClick();
        return Outcome::Removed;
    }

    // The rest of a token theme for its price at the moment of the tap; the confirm dialog's yes
    // pays the price of the moment it is pressed.
    static void PurchaseThemeByToken(const ThemePtr& theme);
    // One expired activity picture for its own price.
    static void PurchaseCardByToken(int cost, const std::string& cardId);

    [[nodiscard]] engine::Object* Bar() const { return m_bar.Get(); }
    [[nodiscard]] engine::Object* BarTokenButton() const { return m_tokenButton.Get(); }

private:
    engine::Handle<engine::Object> m_bar;
    engine::Handle<engine::Text> m_barName;
    engine::Handle<engine::Text> m_barDescription;
    engine::Handle<engine::Object> m_tokenButton;
    engine::Handle<engine::Text> m_tokenLabel;
    engine::Handle<engine::Object> m_startPos;
    engine::Handle<engine::Object> m_destination;
    engine::Handle<engine::Scroller> m_scroller;
};

// Opens the theme page on a theme from a place (the theme list, the main menu's featured theme,
// the activity centre, the recommendation, the achievements).
void OpenThemePage(const ThemePtr& theme, EThemeSourceType source);
