/*
 * Runs the horizontal bar of category tabs above the library's pictures. CreateTypeBar turns
 * categories into tab data and reloads the scroller, which calls back for the count, widths and
 * cells and reuses a few cell views for all tabs. The selection belongs to the controller and is
 * also flagged on the tab data, so a tab that scrolls into view is drawn correctly. Taps and
 * requests by text id both go through SetDefaultSelected, which restyles the old and new tab and
 * scrolls a neighbour into view, and then tell onTabPicked. A tap also locks the bar until Update
 * has run down a short timer.
 */
#include "library/TypeBarController.h"

#include "library/LibraryNeighbours.h"

#include "services/analytics/TrackingManager.h"

#include "core/ConstantUtils.h"
#include "core/TextTable.h"

#include "data/GameDataManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <utility>

namespace {

// Colour parts run from 0 to 1, hence the division of the 0 to 255 values.
constexpr engine::Color kSelected{112 / 255.0f, 46 / 255.0f, 1.0f, 1.0f};
constexpr engine::Color kUnSelected{70 / 255.0f, 76 / 255.0f, 96 / 255.0f, 1.0f};

// Text ids by category key, used by GetTypeIndex when the catalogue gives no positive id for the
// key.
constexpr std::array<std::pair<std::string_view, int>, 17> kBuiltInNames{{
    {"New", 18},
    {"Featured", 41},
    {"Animals", 42},
    {"People", 43},
    {"Birds", 44},
    {"Flowers", 45},
    {"Butterflies", 46},
    {"Places", 47},
    {"Food", 48},
    {"Fantasy", 49},
    {"Mandalas", 50},
    {"Ocean", 51},
    {"Christmas", 52},
    {"Valentine", 53},
    {"Premium", 80},
    {"Activity", 212},
    {"Constellation", 1071},
}};

// The whole text must be a number that fits an int: "42" gives 42, while "42a", an empty text and
// an overflowing one give 0.
int ReadInt(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// The shift is relative to where the object stands now, and leaves its depth unchanged.
void MoveOffScreen(engine::Object& object) {
    engine::Transform& transform = object.GetTransform();
    transform.SetPosition(transform.Position() + engine::Vector3{10000.0f, 10000.0f, 0.0f});
}

}  // namespace

// Counts the bytes that are not continuation bytes (10xxxxxx), which is one per character in
// well-formed UTF-8.
std::size_t Utf8Length(std::string_view text) {
    return static_cast<std::size_t>(
        std::ranges::count_if(text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

namespace {

// The code points of a UTF-8 text; a malformed byte counts as one point of its own.
std::vector<char32_t> CodePoints(std::string_view text) {
    std::vector<char32_t> points;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The high bits of the first byte tell the length of the sequence; a byte that fits no
        // pattern is taken alone.
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 1;
        // Keeps only the payload bits of the first byte: 5, 4 or 3 for lengths 2, 3 and 4. The
        // bytes C3 A9 give 3, then 3 * 64 + 41 = 233, the letter é.
        char32_t point = length == 1 ? lead : lead & (0x3F >> (length - 1));
        std::size_t next = i + 1;
        // The second bound keeps a sequence cut off at the end of the text from being read past
        // it.
        for (; next < i + static_cast<std::size_t>(length) && next < text.size(); ++next)
            point = (point << 6) | (static_cast<unsigned char>(text[next]) & 0x3F);
        // A continuation byte without a lead adds no point, but is still stepped over.
        if ((lead & 0xC0) != 0x80) points.push_back(point);
        i = next;
    }
    return points;
}

// A character drawn a full em wide: the East Asian scripts and the full-width forms.
bool IsWide(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60) ||
           (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

}  // namespace

float TabWidth(std::string_view name, float unitPerCharacter, float minWidth) {
    // A wide character takes the width a Chinese system language gives every character, so a
    // Japanese or Korean name fits its tab on one line too.
    const float wideUnit = std::max(unitPerCharacter, TypeBarController::kChineseCellSizeUnit);
    float width = 0.0f;
    // Example with a unit of 20, a wide unit of 50 and a minimum of 100: three Latin letters make
    // 60 and are raised to 100, three wide characters make 150.
    for (const char32_t c : CodePoints(name)) width += IsWide(c) ? wideUnit : unitPerCharacter;
    return std::max(minWidth, width);
}

// ---- TypeCellView ----

void TypeCellView::Awake() {
    // Finds the parts by child name. Handles are kept, so a template may lack any of them and each
    // use tests for it.
    engine::Object& self = *GetObject();
    engine::Object* label = self.FindChild("Text");
    m_cellText = engine::Handle<engine::Text>(label ? label->GetComponent<engine::Text>() : nullptr);
    m_selectedImg = engine::Handle<engine::Object>(self.FindChild("Selected"));
    m_redDot = engine::Handle<engine::Object>(self.FindChild("RedDot"));
    m_resIcon = engine::Handle<engine::Object>(self.FindChild("ResIcon"));
    if (auto* button = self.GetComponent<engine::Button>()) {
        // Cleared first so that a tap is reported once, even if the button already carried
        // listeners.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { OnClick(); });
    }
}

// Called each time the scroller hands the view a tab. Null keeps the previous tab. thisData is set
// before the rest because the selection state and IsNewTab both read it.
void TypeCellView::SetData(std::shared_ptr<TypeCellViewData> data) {
    if (!data) {
        engine::Log::Error("Error！ColorCellViewData is null!");
        return;
    }
    thisData = std::move(data);
    if (engine::Text* text = m_cellText.Get()) text->SetText(thisData->typeTheme);
    // The state comes from the tab data, so a tab selected while off screen appears selected once
    // it gets a view.
    ChangeSelectedState(thisData->isSelected);
    // Without the New page on the tab bar, the New tab carries the limited-free badge instead.
    if (!ConstantUtils::isShowNewPage && IsNewTab()) {
        if (engine::Object* badge = m_resIcon.Get()) LibraryRewards::Get().ShowRes(*badge);
        SetRedDot(false);
    }
}

// Tabs are recognised by their shown text in the current language, not by index or key.
bool TypeCellView::IsNewTab() const {
    return thisData && thisData->typeTheme == TextTable::Get().GetStringById(18);
}

bool TypeCellView::IsActivityTab() const {
    return thisData && thisData->typeTheme == TypeBarController::GetStringOfText("Activity");
}

void TypeCellView::SetRedDot(bool shown) {
    if (engine::Object* dot = m_redDot.Get()) dot->SetActive(shown);
}

// Selecting also counts as having seen the tab: its red dot is cancelled, the New tab's badge is
// hidden and the Activity tab resets the bar's new-card flag. Deselecting changes only the looks.
void TypeCellView::ChangeSelectedState(bool selected) {
    engine::Text* text = m_cellText.Get();
    if (selected && text && thisData) {
        if (IsActivityTab())
            if (TypeBarController* owner = bar.Get()) owner->SetIsAddNewActivityCard(false);
        if (!ConstantUtils::isShowNewPage) {
            LibraryRewards& rewards = LibraryRewards::Get();
            rewards.CancelRedDot(thisData->typeTheme);
            SetRedDot(false);
            if (IsNewTab()) rewards.HideRes();
        }
    }
    if (text) {
        const engine::Color colour = selected ? kSelected : kUnSelected;
        const int size = selected ? typeSelectedFontSize : typeUnSelectedFontSize;
        if (engine::TweenManager* tweens = engine::TweenManager::CurrentOrNull()) {
            // Running tweens on this text are ended first; otherwise an older one would go on
            // pulling colour and size towards the previous state.
            tweens->KillTweensOf(text);
            engine::DoColor(*text, colour, kSelectSeconds);
            engine::DoFontSize(*text, size, kSelectSeconds);
        } else {
            // Without a tween manager the final values are set at once.
            text->SetColor(colour);
            text->SetFontSize(size);
        }
    }
    if (m_selectedImg.Get()) ShowSelectedState(selected);
}

// The marker starts at width 0 and grows to the width of the text, keeping its height. Deselecting
// hides it and puts the width back to 0.
void TypeCellView::ShowSelectedState(bool selected) {
    engine::Object* marker = m_selectedImg.Get();
    auto* rect = marker ? marker->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) return;
    marker->SetActive(selected);
    const float height = rect->SizeDelta().y;
    rect->SetSizeDelta({0.0f, height});
    if (!selected) return;
    const engine::Text* text = m_cellText.Get();
    const float width = text ? text->PreferredWidth() : 0.0f;
    if (engine::TweenManager* tweens = engine::TweenManager::CurrentOrNull()) {
        tweens->KillTweensOf(rect);
        engine::DoSizeDelta(*rect, {width, height}, kSelectSeconds);
    } else {
        rect->SetSizeDelta({width, height});
    }
}

// The view decides nothing itself; the bar checks the lock and the current tab.
void TypeCellView::OnClick() {
    if (TypeBarController* owner = bar.Get()) owner->OnCellClicked(*this);
}

// Runs from the scroller's recycle event while thisData still names the old tab, which is how the
// New tab's badge can be taken down with its view.
void TypeCellView::RecyleCell() {
    if (IsNewTab()) LibraryRewards::Get().HideResOnce();
    SetRedDot(false);
}

// ---- TypeBarController ----

void TypeBarController::Awake() {
    const engine::SystemLanguage language = engine::Device::Language();
    // Both Chinese system languages use the wider unit for every character; for the others
    // TabWidth widens only the wide characters.
    colorCellSizeUnit = language == engine::SystemLanguage::ChineseSimplified ||
                                language == engine::SystemLanguage::ChineseTraditional
                            ? kChineseCellSizeUnit
                            : kCellSizeUnit;
    hScroller = engine::Handle<engine::Scroller>(GetObject()->GetComponent<engine::Scroller>());
    if (engine::Scroller* scroller = hScroller.Get()) {
        // The controller is the scroller's data source, so the count, widths and views below are
        // all asked for by the scroller.
        scroller->SetDelegate(this);
        scroller->cellViewWillRecycle.RemoveAllListeners();
        scroller->cellViewWillRecycle.AddListener(
            [](engine::CellView& cell) {
                if (auto* tab = dynamic_cast<TypeCellView*>(&cell)) tab->RecyleCell();
                MoveOffScreen(*cell.GetObject());
            },
            this);
    }
}

void TypeBarController::Update() {
    // A negative timer means no lock is running. Set to 0.5 with frames of 0.2 s, it goes 0.3,
    // 0.1, -0.1 and lifts the lock on the third frame.
    if (timer < 0.0f) return;
    timer -= engine::Time::DeltaTime();
    if (timer <= 0.0f) canClickTypeCell = true;
}

// The catalogue comes first: the name of the matching category is read as a text id and wins if
// positive. Otherwise the built-in table is tried. A key found in neither gives -1, which tells
// GetStringOfText to show the key itself.
int TypeBarController::GetTypeIndex(std::string_view key) {
    if (key.empty()) return -1;
    int index = -1;
    for (const CategoryPtr& category : GameDataManager::Instance().CategoryConfig())
        if (category && category->category == key) {
            index = ReadInt(category->name);
            break;
        }
    if (index > 0) return index;
    for (const auto& [name, id] : kBuiltInNames)
        if (name == key) return id;
    return index;
}

std::string TypeBarController::GetStringOfText(std::string_view key) {
    const int id = GetTypeIndex(key);
    if (id < 0) return std::string(key);
    return TextTable::Get().GetStringById(id);
}

void TypeBarController::CreateTypeBar(const std::vector<CategoryPtr>& categories) {
    _data.clear();
    for (std::size_t i = 0; i < categories.size(); ++i) {
        const CategoryPtr& category = categories[i];
        auto tab = std::make_shared<TypeCellViewData>();
        // The tab's index is its place in the list, which the selection, the scroller and
        // onTabPicked all rely on. The raw category key is kept beside the translated name.
        tab->InitDatas(static_cast<int>(i), GetStringOfText(category->category), category->id,
                       category->category);
        _data.push_back(std::move(tab));
    }
    RefreshTypeBar();
}

void TypeBarController::RefreshTypeBar() {
    // The reload comes before the selection, which needs the scroller's cell count, offsets and
    // active views to be those of the new list.
    if (engine::Scroller* scroller = hScroller.Get()) scroller->ReloadDataKeepingPosition();
    SetDefaultSelected(nullptr);
}

// Drops the selected tab but keeps curIndex, so the next SetDefaultSelected takes the same place
// in the new list, or the first tab if that place is gone.
void TypeBarController::CleanData() {
    _data.clear();
    curTypeData.reset();
    if (engine::Scroller* scroller = hScroller.Get()) scroller->ReloadData(0.0f);
}

// With no current tab it picks one by curIndex; with a different tab given it moves the selection
// there; otherwise it only applies the present selection again. Null also makes the scroll
// practically immediate.
void TypeBarController::SetDefaultSelected(const std::shared_ptr<TypeCellViewData>& data) {
    bool hasPrevious = false;
    int previous = 0;
    if (!curTypeData) {
        if (_data.empty()) {
            engine::Log::Info("Type data is Null !!!");
            return;
        }
        curTypeData = curIndex >= 0 && curIndex < GetPaletteLength()
                          ? _data[static_cast<std::size_t>(curIndex)]
                          : _data.front();
        curIndex = curTypeData->index;
    } else if (data && data != curTypeData) {
        hasPrevious = true;
        previous = curTypeData->index;
        curTypeData->SetSelectedFlag(false);
        // The flag on the data is changed as well as the view, because a tab outside the visible
        // part has no view to restyle.
        if (TypeCellView* view = GetCellViewByData(curTypeData)) view->ChangeSelectedState(false);
        curTypeData = data;
        curIndex = data->index;
    }
    curTypeData->SetSelectedFlag(true);
    if (TypeCellView* view = GetCellViewByData(curTypeData)) view->ChangeSelectedState(true);
    // Looks in the direction of travel: from tab 2 to 5 brings tab 6 into view, from 5 to 2 brings
    // tab 1. Without a previous tab it looks left.
    CheckNeighborInScreen(!hasPrevious || curIndex < previous, !data);
}

void TypeBarController::CheckNeighborInScreen(bool left, bool immediate) {
    if (!curTypeData) return;
    const int current = curTypeData->index;
    // Clamped at both ends, so the first and the last tab stand in for their missing neighbour.
    const int neighbour = left ? std::max(current - 1, 0) : std::min(current + 1, GetPaletteLength() - 1);
    CheckMoveToTarget(neighbour, left, immediate);
}

void TypeBarController::CheckMoveToTarget(int index, bool isLeft, bool immediate) {
    engine::Scroller* scroller = hScroller.Get();
    // The scroller may still hold fewer cells than the data, and an offset must not be asked for a
    // cell it does not have.
    if (!scroller || index < 0 || index >= GetPaletteLength() || index >= scroller->NumberOfCells()) return;
    const float start = scroller->CellOffset(index);
    const float end =
        start + TabWidth(_data[static_cast<std::size_t>(index)]->typeTheme, colorCellSizeUnit, minWidth);
    const float position = scroller->ScrollPosition();
    // A tab that is fully visible causes no scroll. With position 300 and a view of 600, a tab
    // from 850 to 950 ends past 900 and is scrolled to.
    if (start >= position && end <= position + scroller->ViewSize()) return;
    const float offset = isLeft ? 0.0f : 1.0f;
    scroller->JumpToDataIndex(index, offset, offset, true, immediate ? 0.001f : hScrollerTweenTime);
}

// Finds the tab by its translated name. The result tells whether such a tab exists, also when it
// was already selected and nothing moved. The follow-up action runs on the next frame in either
// case. Unlike a tap, this neither checks nor sets the lock and sends no tracking event.
bool TypeBarController::MoveToType(int textId, std::function<void()> then) {
    std::shared_ptr<TypeCellViewData> tab = GetCellViewDataByType(TextTable::Get().GetStringById(textId));
    if (tab && tab != curTypeData) {
        SetDefaultSelected(tab);
        if (onTabPicked) onTabPicked(tab->index);
    }
    StartTask(RunNextFrame(std::move(then)));
    return tab != nullptr;
}

void TypeBarController::MoveToTargetType(int textId) {
    StartTask(RunNextFrame([this, textId] { static_cast<void>(MoveToType(textId)); }));
}

// The action is taken by value so that the coroutine owns it across the wait; an empty one is
// allowed.
engine::Task<> TypeBarController::RunNextFrame(std::function<void()> action) {
    co_await engine::NextFrame();
    if (action) action();
}

void TypeBarController::OnCellClicked(TypeCellView& cell) {
    if (!cell.thisData || cell.thisData == curTypeData || !canClickTypeCell) return;
    // Held by its own pointer, so the tab stays the same even if the calls below give the cell
    // another one.
    const std::shared_ptr<TypeCellViewData> tab = cell.thisData;
    SetDefaultSelected(tab);
    if (onTabPicked) onTabPicked(tab->index);
    canClickTypeCell = false;
    // Locks further taps for as long as the scroll animation takes; Update counts this down and
    // lifts the lock.
    timer = hScrollerTweenTime;
    if (TrackingManager* tracking = TrackingManager::Instance())
        tracking->ReportPagesShow(BI_PAGESHOW_ACTION::Press, "0", BI_PAGESHOW_SCENE::MainMenuTypeView,
                                  tab->category);
}

// Null for any index outside the list, so callers can probe without checking the range.
std::shared_ptr<TypeCellViewData> TypeBarController::GetCellViewDataByIndex(int index) const {
    if (index < 0 || index >= GetPaletteLength()) return nullptr;
    return _data[static_cast<std::size_t>(index)];
}

std::shared_ptr<TypeCellViewData> TypeBarController::GetCellViewDataByType(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (const auto& tab : _data)
        if (tab->typeTheme == name) return tab;
    return nullptr;
}

// Searches only the views now on screen, comparing data by identity; null is the normal answer for
// a tab that is scrolled out.
TypeCellView* TypeBarController::GetCellViewByData(const std::shared_ptr<TypeCellViewData>& data) const {
    engine::Scroller* scroller = hScroller.Get();
    if (!scroller || !data) return nullptr;
    for (const auto& handle : scroller->ActiveCellViews())
        if (auto* view = dynamic_cast<TypeCellView*>(handle.Get()); view && view->thisData == data)
            return view;
    return nullptr;
}

int TypeBarController::GetNumberOfCells(engine::Scroller&) { return GetPaletteLength(); }

float TypeBarController::GetCellViewSize(engine::Scroller&, int dataIndex) {
    const auto tab = GetCellViewDataByIndex(dataIndex);
    // Must agree with the width CheckMoveToTarget computes, or its visibility test would be off.
    return tab ? TabWidth(tab->typeTheme, colorCellSizeUnit, minWidth) : minWidth;
}

engine::CellView* TypeBarController::GetCellView(engine::Scroller& scroller, int dataIndex, int) {
    TypeCellView* cellTemplate = cellViewTemplate.Get();
    const auto tab = GetCellViewDataByIndex(dataIndex);
    if (!cellTemplate || !tab) return nullptr;
    auto* view = dynamic_cast<TypeCellView*>(scroller.GetCellView(*cellTemplate));
    if (!view) return nullptr;
    // Set before SetData, since showing a selected Activity tab already calls back into the bar.
    view->bar = engine::Handle<TypeBarController>(this);
    engine::Transform& transform = view->GetObject()->GetTransform();
    const engine::Vector3 local = transform.LocalPosition();
    transform.SetLocalPosition({local.x, local.y, 0.0f});
    view->GetObject()->SetName("Cell " + std::to_string(dataIndex));
    view->SetData(tab);
    // The manager keeps a dot per category; only the New category's can be visible.
    LibraryRewards& rewards = LibraryRewards::Get();
    bool dot = false;
    // Activity gets a dot state only while a new activity card is flagged; otherwise its dot is
    // cancelled.
    if (!view->IsActivityTab()) {
        dot = rewards.InitRedDotState(tab->typeTheme, true);
    } else if (_isAddNewActivityCard) {
        dot = rewards.InitRedDotState(tab->typeTheme, false);
    } else {
        rewards.CancelRedDot(tab->typeTheme);
    }
    // While today's free picture leads the New list, its countdown badge stands there instead, as on
    // the tab bar.
    view->SetRedDot(dot && view->IsNewTab() && !ConstantUtils::isShowNewPage &&
                    !PictureAccess::Get().IsShowFree());
    return view;
}
