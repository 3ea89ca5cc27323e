#pragma once
// The library's list page: one page of a horizontal pager (a category of the main menu, the New
// page, either page of My Work) showing its ids in picture rows of a vertical recycling list. The
// page lays out rows by its type name, may lead with one special row (the time-limited free cell
// or the featured theme), and remembers its scroll offset in its page data.
//
// The ids of a page are copied from its page data: the special row's marker goes into that copy,
// never into the catalogue's live list, so no other reader of the list ever meets a marker id.

#include "library/LibraryRows.h"

#include "ui/HorPageController.h"

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/scroller/Scroller.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The row that may lead a page, named by its marker id.
enum class LeadingRow { None, TimeLimitFree, FeatureTheme };

inline constexpr float kTimeLimitFreeRowHeight = 71.0f;
inline constexpr float kFeatureThemeRowHeight = 588.0f;
inline constexpr float kNormalCardCellWidth = 600.0f;
inline constexpr float kWideScreenCardCellWidth = 669.0f;
inline constexpr float kNormalLongThmHeight = 1220.0f;
inline constexpr float kWideScreenLongThmHeight = 1361.0f;

// Rows of a picture page with `ids` ids (the marker counted when there is a leading row).
[[nodiscard]] int PictureRowCount(std::size_t ids, int perRow, LeadingRow leading);
// Height of row `row` of a picture page of this type.
[[nodiscard]] float PictureRowHeight(std::string_view typeContent, int row, LeadingRow leading, bool wide);
// The ids the page's rows show: the page's ids, with the marker in front when a row leads.
[[nodiscard]] std::vector<std::string> PageRowIds(std::vector<std::string> picList, LeadingRow leading);
// Which card component a list's rows carry.
enum class CardKind { MainMenu, MyWork };

class LibraryPageView : public TypePageView, public engine::ScrollerDataSource {
public:
    LibraryPageView() = default;
    // The copy binds nothing; its handles to the shared row templates stay.
    LibraryPageView(const LibraryPageView& other)
        : TypePageView(other),
          cellViewTemplate(other.cellViewTemplate),
          wideCellViewTemplate(other.wideCellViewTemplate),
          leadingCellTemplate(other.leadingCellTemplate),
          timeFreeCellTemplate(other.timeFreeCellTemplate),
          featureThemeCellTemplate(other.featureThemeCellTemplate),
          leadingRowOf(other.leadingRowOf),
          isNewPage(other.isNewPage),
          hidesCompleted(other.hidesCompleted) {}

    // The picture rows (two cards) and the wide rows (three cards); both borrowed from the host.
    engine::Handle<VerCellView> cellViewTemplate;
    engine::Handle<VerCellView> wideCellViewTemplate;
    engine::Handle<engine::CellView> leadingCellTemplate;
    // The time-limited free row's cell; the plain leading cell when it has none.
    engine::Handle<engine::CellView> timeFreeCellTemplate;
    // The featured theme's cell (an MMFeatureTheme).
    engine::Handle<engine::CellView> featureThemeCellTemplate;
    // The host's answer to which row leads a page of this type; none when absent.
    std::function<LeadingRow(const std::string& typeContent)> leadingRowOf;
    // The New page's single page: it starts at the New page's own remembered offset.
    bool isNewPage = false;
    // Finished pictures leave the list while the settings page's hide switch is on; My Work's
    // lists keep them, as they are where the player goes to find them.
    bool hidesCompleted = true;

    void SetData(std::shared_ptr<TypePageViewData> data) override;
    void InitDatas();
    void LoadData();
    void RecyclePageView() override;
    [[nodiscard]] std::optional<std::string> lastCardIdinThisList() const;
    [[nodiscard]] const std::vector<std::string>& RowIds() const { return _data; }
    [[nodiscard]] LeadingRow Leading() const { return m_leading; }
    [[nodiscard]] engine::Scroller* ListScroller() const { return scroller.Get(); }
    [[nodiscard]] int PerRow() const;

    int GetNumberOfCells(engine::Scroller& list) override;
    float GetCellViewSize(engine::Scroller& list, int dataIndex) override;
    engine::CellView* GetCellView(engine::Scroller& list, int dataIndex, int cellIndex) override;

protected:
    void Awake() override;

private:
    void OnRowRecycled(engine::CellView& cell);

    engine::Handle<engine::Scroller> scroller;
    std::vector<std::string> _data;
    LeadingRow m_leading = LeadingRow::None;
    float m_height = -1.0f;
    // The player has dragged the list since it was bound.
    bool m_dragged = false;
    std::string typeContent;
    std::string m_rowName;  // GetCellView's room for a row's name
};

// The square picture rows' templates (2 and 3 cards): the main menu, the New page and My Work's
// square page all show them.
inline constexpr std::string_view kSquareRow2Template = "UI/Prefabs/ImageSelection2_Square";
inline constexpr std::string_view kSquareRow3Template = "UI/Prefabs/ImageSelection3_Square";

// Hidden templates a host keeps under its own view: the picture rows with their card components
// (a library card and a theme picture card in every slot), the leading cells and the page view
// with its vertical list. All die with the host's view.
struct LibraryTemplates {
    engine::Handle<VerCellView> row2;
    engine::Handle<VerCellView> row3;
    engine::Handle<engine::CellView> leadingCell;
    engine::Handle<engine::CellView> timeFreeCell;
    engine::Handle<engine::CellView> featureThemeCell;
    engine::Handle<LibraryPageView> pageView;

    // Under a new inactive child "Templates" of `host`; rows from their templates (2 and 3 cards).
    static LibraryTemplates Make(engine::Object& host, std::string_view row2Path, std::string_view row3Path,
                                 CardKind cards);
};

// A vertical list page under `holder`, stretched over its page: a nested scroll view and its
// list scroller (rows under its child "Rows"); the caller adds the page view.
engine::Object& MakeListPageObject(engine::Object& holder, std::string_view name);
