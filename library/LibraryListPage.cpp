/*
 * Turns a list of picture ids into scroller rows of two or three cards, with an optional leading
 * row on top, and builds the templates those rows come from. LibraryTemplates::Make sets up a page
 * with handles to its row templates. SetData then gives a page its list, InitDatas filters it into
 * _data, and LoadData reloads the scroller, which asks back for the number, height and view of its
 * rows. A leading row takes index 0 of _data as a marker, so _data and m_leading have to change
 * together. The scroll offset is kept in thisData, so a page can return to its place.
 */
#include "library/LibraryListPage.h"

#include "library/LibraryNeighbours.h"
#include "library/NormalContentPicture.h"
#include "library/ThemePages.h"
#include "library/ThemePicture.h"

#include "rewards/Restriction.h"

#include "services/analytics/TrackingManager.h"

#include "ui/ScrollViews.h"
#include "ui/UIPage.h"
#include "ui/UIRoot.h"

#include "data/GameDataManager.h"

#include "core/ConstantUtils.h"
#include "core/PlayerPrefHelper.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/resources/Template.h"
#include "engine/ui/Ui.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace {

constexpr engine::Vector3 kOffScreen{10000.0f, 10000.0f, 0.0f};
constexpr std::string_view kTimeFreeCellPath = "UI/Prefabs/RestrictionCell";
constexpr std::string_view kFeatureThemeCellPath = "UI/Prefabs/ThemeCell1";
constexpr std::string_view kWideFeatureThemeCellPath = "UI/Prefabs/ThemeCell1_ipad";

// The marker is the id that holds the leading row's place in _data; None has no marker and gives
// an empty view.
std::string_view MarkerOf(LeadingRow leading) {
    switch (leading) {
        case LeadingRow::TimeLimitFree:
            return ConstantUtils::TimeLimitFree;
        case LeadingRow::FeatureTheme:
            return ConstantUtils::MMFeatureThemeTag;
        case LeadingRow::None:
            break;
    }
    return {};
}

// Before the UIRoot exists the layout counts as narrow.
bool Wide() {
    const UIRoot* root = UIRoot::Existing();
    return root && root->WideScreen();
}

// The shift is relative: a row at (100, 200) goes to (10100, 10200), and a second call moves it
// further still.
void MoveOffScreen(engine::Object& object) {
    engine::Transform& transform = object.GetTransform();
    transform.SetPosition(transform.Position() + kOffScreen);
}

// Anchored to the top edge at full width with no height of its own. With the pivot at the top, the
// content grows downwards as rows are added and its first row stays in place.
engine::RectTransform& StretchTop(engine::Object& object) {
    engine::RectTransform& rect = engine::GetRectTransform(object);
    rect.SetAnchorMin({0, 1});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
    return rect;
}

engine::RectTransform& Stretch(engine::Object& object) {
    engine::RectTransform& rect = engine::GetRectTransform(object);
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
    return rect;
}

// A catch-all for drags on the empty parts of a list: the scroll view needs a raycast target.
void DragSurface(engine::Object& object) {
    auto& image = object.AddComponent<engine::UiImage>();
    image.SetColor({1, 1, 1, 0});
}

// The picture slots get the caller's card type and the theme slots get ThemePicture. A slot
// missing from the prefab is skipped, so one function serves both row layouts.
template <typename Card>
void AddCards(engine::Object& row) {
    for (std::string_view slot : SquareCellView2::kSlotNames)
        if (engine::Object* child = row.FindChild(slot)) child->AddComponent<Card>();
    for (std::string_view slot : SquareCellView2::kThemeSlotNames)
        if (engine::Object* child = row.FindChild(slot)) child->AddComponent<ThemePicture>();
}

template <typename Row>
engine::Handle<VerCellView> MakeRow(engine::Object& holder, std::string_view path, CardKind cards) {
    engine::Object* row = engine::Templates::Instantiate(holder.GetWorld(), path, &holder);
    // The empty handle makes GetCellView return null for these rows instead of failing here.
    if (!row) {
        engine::Log::Error("[LibraryPageView] no row template at {}", path);
        return {};
    }
    if (cards == CardKind::MyWork)
        AddCards<MyWorkPicture>(*row);
    else
        AddCards<MainMenuPicture>(*row);
    auto& view = row->AddComponent<Row>();
    // The template path serves as the identifier, so two-card and three-card rows stay distinct
    // kinds of cell.
    view.cellIdentifier = std::string(path);
    return engine::Handle<VerCellView>(&view);
}

// The leading row's place where it has no cell of its own: the row keeps its height and shows
// nothing.
class LeadingCellView final : public engine::CellView {};

// The JSON is parsed into a new object on every call, and the result is null when no theme is
// featured.
ThemePtr FeaturedTheme() {
    const std::optional<nlohmann::json>& featured = GameDataManager::Instance().featureThemeData;
    if (!featured) return nullptr;
    return std::make_shared<const ThemeGeneralCellViewData>(ThemeGeneralCellViewData::FromJson(*featured));
}

}  // namespace

// Rounds up, so a part-filled last row counts: 7 ids at 2 per row give (7 + 1) / 2 = 4 rows. A
// perRow below 1 is taken as 1 to avoid dividing by zero.
int PictureRowCount(std::size_t ids, int perRow, LeadingRow leading) {
    const auto per = static_cast<std::size_t>(std::max(perRow, 1));
    if (leading == LeadingRow::None) return static_cast<int>((ids + per - 1) / per);
    // The marker is no picture. With a leading row, 7 ids at 2 per row are 6 pictures in 3 rows,
    // plus 1, so 4; an empty list still has its leading row.
    const std::size_t pictures = ids == 0 ? 0 : ids - 1;
    return 1 + static_cast<int>((pictures + per - 1) / per);
}

// Only row 0 can be a leading row; the others share one height, so it depends on the list's type
// and the screen but not on the pictures.
float PictureRowHeight(std::string_view typeContent, int row, LeadingRow leading, bool wide) {
    if (row == 0 && leading == LeadingRow::TimeLimitFree) return kTimeLimitFreeRowHeight;
    if (row == 0 && leading == LeadingRow::FeatureTheme)
        return wide ? kFeatureThemeRowHeight * 1.3f : kFeatureThemeRowHeight;
    if (typeContent == "MyWork_Rectangle") return wide ? kWideScreenLongThmHeight : kNormalLongThmHeight;
    return wide ? kWideScreenCardCellWidth : kNormalCardCellWidth;
}

std::vector<std::string> PageRowIds(std::vector<std::string> picList, LeadingRow leading) {
    // A marker left in the list by an older build of the list would otherwise show as a picture.
    std::erase_if(picList, [](const std::string& id) {
        return id == ConstantUtils::TimeLimitFree || id == ConstantUtils::MMFeatureThemeTag;
    });
    // Inserted after the clean-up above, which would otherwise remove it again. The list then
    // holds exactly one marker, at index 0.
    if (leading != LeadingRow::None) picList.insert(picList.begin(), std::string(MarkerOf(leading)));
    return picList;
}

void LibraryPageView::Awake() {
    TypePageView::Awake();
    engine::Object& self = *GetObject();
    scroller = engine::Handle<engine::Scroller>(self.GetComponent<engine::Scroller>());
    if (engine::Scroller* list = scroller.Get()) {
        list->SetDelegate(this);
        list->cellViewWillRecycle.RemoveAllListeners();
        list->cellViewWillRecycle.AddListener([this](engine::CellView& cell) { OnRowRecycled(cell); }, this);
        list->scrollerScrolled.RemoveAllListeners();
        list->scrollerScrolled.AddListener(
            [this](engine::Scroller& rows, engine::Vector2, float position) {
                // A copy made under another parent keeps its content's place when the page takes
                // its own height, which reads as a scroll (and its elastic pull as a fling): the
                // page's own offset is put back. A height change once the player has dragged the
                // list (the main menu's header sliding under the finger or a fling) is no such
                // thing and must not stop the list.
                engine::ScrollRect* rect = rows.GetScrollRect();
                // Stays set until SetData clears it, so one drag ends the offset corrections for
                // as long as this data is shown.
                if (rect && rect->IsDragging()) m_dragged = true;
                const float height = engine::GetRectTransform(*GetObject()).Height();
                if (height != m_height) {
                    // Stored before the position is reset, so a scroll event raised by that reset
                    // finds the height unchanged and does not start another correction.
                    m_height = height;
                    if (!m_dragged) {
                        if (rect) rect->StopMovement();
                        if (thisData)
                            rows.SetScrollPosition(isNewPage ? ConstantUtils::newPageYOffset
                                                             : thisData->YOffset);
                        // Leaving here keeps the position caused by the layout change from being
                        // saved as the player's own offset.
                        return;
                    }
                }
                if (thisData) thisData->SetScrollOffset(position);
            },
            this);
    }
}

int LibraryPageView::PerRow() const { return Wide() ? 3 : 2; }

// A null argument leaves the page with its previous data. The base call comes first because
// thisData, read from the next line on, is what it fills.
void LibraryPageView::SetData(std::shared_ptr<TypePageViewData> data) {
    if (!data) {
        engine::Log::Error("Error！TypePageViewData is null!");
        return;
    }
    TypePageView::SetData(std::move(data));
    typeContent = thisData->typeContent;
    m_dragged = false;

    // The rows have to be loaded before the position is set, since the reload inside puts it back
    // to the top.
    InitDatas();
    if (engine::Scroller* list = scroller.Get()) {
        list->SetScrollPosition(isNewPage ? ConstantUtils::newPageYOffset : thisData->YOffset);
        // A fling left over from the previous data would carry the new list away from its restored
        // place.
        if (engine::ScrollRect* rect = list->GetScrollRect()) rect->StopMovement();
    }
}

void LibraryPageView::InitDatas() {
    if (!thisData) return;
    // The row kind is asked for again on each load, as it may differ by list type; without the
    // callback there is no leading row.
    m_leading = leadingRowOf ? leadingRowOf(typeContent) : LeadingRow::None;
    _data = PageRowIds(thisData->picList, m_leading);
    // Finished pictures are dropped from _data only, not from thisData->picList, so switching the
    // setting off and loading again brings them back.
    if (hidesCompleted && PlayerPrefHelper::GetInstance().isHideCompletedCard()) {
        PlayerPictureLists& lists = PlayerPictureLists::Get();
        std::erase_if(_data, [&lists](const std::string& id) { return lists.IsCompleted(id); });
    }
    // The show is reported on each load of such a page, and only if there is a theme to name.
    if (m_leading == LeadingRow::FeatureTheme)
        if (TrackingManager* tracking = TrackingManager::Instance())
            if (const ThemePtr theme = FeaturedTheme())
                tracking->ReportPagesShow(BI_PAGESHOW_ACTION::Show, theme->Id(),
                                          BI_PAGESHOW_SCENE::MainThemeRecomBit, "");
    LoadData();
}

void LibraryPageView::LoadData() {
    engine::Scroller* list = scroller.Get();
    if (!list) return;
    // Reloading resets the position: the page's remembered offset is put back at once.
    const float offset = thisData ? thisData->YOffset : 0.0f;
    list->ReloadData(0.0f);
    if (thisData && !isNewPage) list->SetScrollPosition(offset);
}

std::optional<std::string> LibraryPageView::lastCardIdinThisList() const {
    if (_data.empty()) return std::nullopt;
    return _data.back();
}

// The count, the height and the view all use m_leading and the screen width, so the rows counted
// here match the ones GetCellView fills.
int LibraryPageView::GetNumberOfCells(engine::Scroller&) {
    return PictureRowCount(_data.size(), PerRow(), m_leading);
}

float LibraryPageView::GetCellViewSize(engine::Scroller&, int rowIndex) {
    return PictureRowHeight(typeContent, rowIndex, m_leading, Wide());
}

// Called when a row comes into view. Row 0 takes the special cell if there is a leading row; any
// other row gets its ids from _data. A missing template yields null.
engine::CellView* LibraryPageView::GetCellView(engine::Scroller& list, int rowIndex, int) {
    if (rowIndex == 0 && m_leading != LeadingRow::None) {
        // The plain cell is the fallback when the special template could not be made: the row then
        // keeps its height but stays blank.
        engine::CellView* leading = leadingCellTemplate.Get();
        if (m_leading == LeadingRow::TimeLimitFree && timeFreeCellTemplate)
            leading = timeFreeCellTemplate.Get();
        if (m_leading == LeadingRow::FeatureTheme && featureThemeCellTemplate)
            leading = featureThemeCellTemplate.Get();
        engine::CellView* cell = leading ? list.GetCellView(*leading) : nullptr;
        if (auto* free = dynamic_cast<RestrictionCellView*>(cell)) free->InitData();
        if (auto* theme = dynamic_cast<MMFeatureTheme*>(cell)) theme->SetData(FeaturedTheme());
        return cell;
    }
    VerCellView* rowTemplate =
        Wide() && wideCellViewTemplate ? wideCellViewTemplate.Get() : cellViewTemplate.Get();
    if (!rowTemplate) return nullptr;
    auto* row = dynamic_cast<VerCellView*>(list.GetCellView(*rowTemplate));
    if (!row) return nullptr;
    const int per = PerRow();
    // The marker shifts everything by one. At 3 per row with a leading row, row 1 starts at 3 * 0
    // + 1 = 1 and row 2 at 4; without one, row 2 starts at 6.
    const std::size_t first = m_leading == LeadingRow::None
                                  ? static_cast<std::size_t>(per * rowIndex)
                                  : static_cast<std::size_t>(per * (rowIndex - 1) + 1);
    // Static because at returns a reference, which must outlive the call. Indexes past the end map
    // to it, so the unused slots of a short last row receive an empty id.
    static const std::string kNone;
    auto at = [this](std::size_t i) -> const std::string& { return i < _data.size() ? _data[i] : kNone; };
    row->SetDataBase(at(first), at(first + 1), per == 3 ? at(first + 2) : kNone, typeContent);
    // typeContent + the row's index, built in a string the page keeps: rows rebind all the time.
    char digits[16];
    // An int takes at most 11 characters with its sign, so 16 always suffice and the result needs
    // no error check.
    const auto written = std::to_chars(std::begin(digits), std::end(digits), rowIndex);
    m_rowName.assign(typeContent).append(digits, written.ptr);
    row->GetObject()->SetName(m_rowName);
    return row;
}

// The casts sort out the kind of cell, so one listener serves them all: picture rows and the theme
// cell release their content, and every cell is moved away.
void LibraryPageView::OnRowRecycled(engine::CellView& cell) {
    if (auto* row = dynamic_cast<VerCellView*>(&cell)) row->RecyleCellBase();
    if (auto* theme = dynamic_cast<MMFeatureTheme*>(&cell)) theme->RecyleCell();
    MoveOffScreen(*cell.GetObject());
}

// Releases the picture rows that are on screen without waiting for the scroller to recycle them.
void LibraryPageView::RecyclePageView() {
    engine::Scroller* list = scroller.Get();
    if (!list) return;
    for (const auto& handle : list->ActiveCellViews())
        if (auto* row = dynamic_cast<VerCellView*>(handle.Get())) {
            row->RecyleCellBase();
            MoveOffScreen(*row->GetObject());
        }
}

LibraryTemplates LibraryTemplates::Make(engine::Object& host, std::string_view row2Path,
                                        std::string_view row3Path, CardKind cards) {
    engine::World& world = host.GetWorld();
    engine::Object& holder = engine::CreateUiObject(world, "Templates", &host);
    // Switched off before anything is built under it, so the templates are never visible.
    holder.SetActive(false);
    LibraryTemplates made;
    made.row2 = MakeRow<SquareCellView2>(holder, row2Path, cards);
    made.row3 = MakeRow<SquareCellView3>(holder, row3Path, cards);

    engine::Object& leading = engine::CreateUiObject(world, "LeadingCell", &holder);
    auto& leadingView = leading.AddComponent<LeadingCellView>();
    leadingView.cellIdentifier = "LeadingCell";
    made.leadingCell = engine::Handle<engine::CellView>(&leadingView);
    // A prefab that cannot be loaded leaves its handle empty, and GetCellView then falls back to
    // the plain leading cell.
    if (engine::Object* free = engine::Templates::Instantiate(world, kTimeFreeCellPath, &holder)) {
        auto& freeView = free->GetOrAddComponent<RestrictionCellView>();
        freeView.cellIdentifier = std::string(kTimeFreeCellPath);
        made.timeFreeCell = engine::Handle<engine::CellView>(&freeView);
    }

    const bool wide = Wide();
    engine::Object* theme = engine::Templates::Instantiate(
        world, wide ? kWideFeatureThemeCellPath : kFeatureThemeCellPath, &holder);
    // A wide screen without the wide prefab uses the normal one.
    if (!theme && wide) theme = engine::Templates::Instantiate(world, kFeatureThemeCellPath, &holder);
    if (theme) {
        auto& themeView = theme->AddComponent<MMFeatureTheme>();
        // The identifier is the same whichever prefab was used, since one run of Make produces
        // just one of them.
        themeView.cellIdentifier = std::string(kFeatureThemeCellPath);
        made.featureThemeCell = engine::Handle<engine::CellView>(&themeView);
    }

    engine::Object& page = MakeListPageObject(holder, "LibraryPage");
    auto& view = page.AddComponent<LibraryPageView>();
    view.cellIdentifier = "LibraryPage";
    // The page template takes handles to the cells made above, which is why it is built last.
    view.cellViewTemplate = made.row2;
    view.wideCellViewTemplate = made.row3;
    view.leadingCellTemplate = made.leadingCell;
    view.timeFreeCellTemplate = made.timeFreeCell;
    view.featureThemeCellTemplate = made.featureThemeCell;
    // The player's own works stay listed even when completed pictures are hidden elsewhere.
    view.hidesCompleted = cards != CardKind::MyWork;
    made.pageView = engine::Handle<LibraryPageView>(&view);
    return made;
}

// Builds the page's scroll structure without data or a page view; Make adds the view to the object
// it returns.
engine::Object& MakeListPageObject(engine::Object& holder, std::string_view name) {
    engine::World& world = holder.GetWorld();
    engine::Object& page = engine::CreateUiObject(world, std::string(name), &holder);
    Stretch(page);
    // The pager around it clips; a mask of its own would clip against the template's rect.
    DragSurface(page);
    // Not "Container": the pager puts a page's "Container" at the page's pivot, which in this
    // scroller is the page's left edge, not its top.
    engine::Object& container = engine::CreateUiObject(world, "Rows", &page);
    auto& list = page.AddComponent<ScrollRectNested>();
    // The content has to be assigned before the page is used, as it is the part that moves.
    // Horizontal movement is off, so the list scrolls only up and down.
    list.SetContent(&StretchTop(container));
    list.SetHorizontal(false);
    list.SetVertical(true);
    auto& rows = page.AddComponent<engine::Scroller>();
    rows.SetScrollDirection(engine::ScrollDirection::Vertical);
    rows.SetPadding(24.0f, 260.0f);
    return page;
}
