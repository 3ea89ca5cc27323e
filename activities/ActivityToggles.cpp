/*
 * Feeds shared toggle rows to a scroller and keeps the selected row, its view and the listeners in
 * step. LoadData stores the rows and reloads the scroller, which asks back for count, sizes and
 * views; binding a view draws it and hooks up its tap. A tap runs from the view's OnClick through
 * OnSelected to OnCellViewSelected, which moves the isOn flag, redraws the views and then raises
 * the event. Awake has to find the scroller before LoadData, or the rows are stored without a
 * reload.
 */
#include "activities/ActivityToggles.h"

#include "ui/ViewLookup.h"

#include "engine/core/Object.h"
#include "engine/core/WallClock.h"
#include "engine/resources/TypeRegistry.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

constexpr float kToggleCellWidth = 204.0f;
constexpr float kToggleSpacing = 10.0f;
// Both sides together, so it is added once to the width.
constexpr float kTogglePadding = 20.0f;

void SetShown(const engine::Handle<engine::Object>& object, bool shown) {
    if (engine::Object* live = object.Get()) live->SetActive(shown);
}

template <typename T>
engine::Object* ObjectOf(const engine::Handle<T>& handle) {
    T* component = handle.Get();
    return component ? component->GetObject() : nullptr;
}

}  // namespace

// The gaps lie between cells, one fewer than the cells: 7 rows with a limit of 5 give 5 * 204 + 4
// * 10 + 20 = 1080. With no cells, the early return keeps a gap count of -1 out of the sum and
// leaves the padding alone.
float ToggleStripWidth(int dataCount, int showLimit) {
    const int shown = std::min(showLimit, dataCount);
    if (shown <= 0) return kTogglePadding;
    return static_cast<float>(shown) * kToggleCellWidth + static_cast<float>(shown - 1) * kToggleSpacing +
           kTogglePadding;
}

// ---- Cell views ----

void ScrollToggleCellView::SetData(ToggleDataPtr data) {
    _data = std::move(data);
    // The look comes from the row's own flag, so a recycled view drops the state of the row it
    // showed before. Null data leaves the old look standing.
    if (_data) Show(_data->isOn);
}

void ScrollToggleCellView::OnClick() {
    if (OnSelected && _data) OnSelected(_data, *this);
}

void ActivityToggleCellView::Awake() {
    engine::Object& root = *GetObject();
    off = engine::Handle<engine::Object>(root.FindChild("Off"));
    on = engine::Handle<engine::Object>(root.FindChild("On"));
    offPoint_Open_Normal = root.FindChild<engine::UiImage>("Off/Point_Open_Normal");
    offPoint_Open_GotAll = root.FindChild<engine::UiImage>("Off/Point_Open_GotAll");
    offPoint_NotOpen = root.FindChild<engine::UiImage>("Off/Point_NotOpen");
    offText = root.FindChild<engine::Text>("Off/Text");
    onText = root.FindChild<engine::Text>("On/Text");
    // The click holds a handle, not this, so a tap that arrives after the view is gone does
    // nothing.
    const engine::Handle<ActivityToggleCellView> self(this);
    ui_view::OnClick(&root, [self] {
        if (ActivityToggleCellView* live = self.Get()) live->OnClick();
    });
}

const ActivityToggleCellData* ActivityToggleCellView::Data() const {
    // Null both for an unbound view and for a row of another type; Show and OnClick then do
    // nothing.
    return dynamic_cast<const ActivityToggleCellData*>(_data.get());
}

std::string ActivityToggleCellView::Label(const ActivityToggleCellData& data) {
    if (data.isRookie) return fmt::format("Lv.{0}", data.level);
    const engine::LocalDateTime day = engine::WallClock::ToLocal(data.dt);
    return fmt::format("{0}.{1}", day.month, day.day);
}

void ActivityToggleCellView::Show(bool isSelected) {
    const ActivityToggleCellData* data = Data();
    if (!data) return;
    SetShown(on, isSelected);
    SetShown(off, !isSelected);
    const std::string label = Label(*data);
    const engine::Color colour = data->isActive ? activeColor : normalColor;
    if (engine::Text* text = offText.Get()) {
        text->SetText(label);
        text->SetColor(colour);
    }
    if (engine::Text* text = onText.Get()) text->SetText(label);
    // The markers are children of Off, which is hidden now; the next Show(false) sets them afresh.
    if (isSelected) return;
    // Points at the member handle itself, so the address comparison in the loop leaves exactly one
    // of the three markers active.
    const engine::Handle<engine::UiImage>* shown = &offPoint_Open_Normal;
    if (data->type == ActivityToggleType::NotOpen) shown = &offPoint_NotOpen;
    if (data->type == ActivityToggleType::Open_GotAll) shown = &offPoint_Open_GotAll;
    for (const engine::Handle<engine::UiImage>* point :
         {&offPoint_Open_Normal, &offPoint_Open_GotAll, &offPoint_NotOpen})
        if (engine::Object* marker = ObjectOf(*point)) marker->SetActive(point == shown);
    // The closed marker keeps its own colour; the other two are tinted whenever they show, which
    // also clears a recycled view's tint.
    if (data->type != ActivityToggleType::NotOpen)
        if (engine::UiImage* marker = shown->Get()) marker->SetColor(colour);
}

void ActivityToggleCellView::OnClick() {
    const ActivityToggleCellData* data = Data();
    if (data && (data->isRookie || data->type != ActivityToggleType::NotOpen))
        ScrollToggleCellView::OnClick();
}

// ---- The strip ----

void ScrollToggleController::Awake() {
    m_scroller = engine::Handle<engine::Scroller>(GetObject()->GetComponent<engine::Scroller>());
    if (engine::Scroller* list = m_scroller.Get()) list->SetDelegate(this);
}

void ScrollToggleController::LoadData(std::vector<ToggleDataPtr> data, ScrollToggleCellView& cellViewPrefab) {
    _data = std::move(data);
    _cellViewPrefab = engine::Handle<ScrollToggleCellView>(&cellViewPrefab);
    // The old selection is cleared before the reload, because drawing a row that is on sets it
    // again in GetCellView.
    _currentData.reset();
    _currentView = {};
    if (engine::Scroller* list = m_scroller.Get()) list->ReloadData(0.0f);
}

int ScrollToggleController::GetNumberOfCells(engine::Scroller&) { return static_cast<int>(_data.size()); }

float ScrollToggleController::GetCellViewSize(engine::Scroller&, int dataIndex) {
    if (dataIndex < 0 || static_cast<std::size_t>(dataIndex) >= _data.size()) return 0.0f;
    return _data[static_cast<std::size_t>(dataIndex)]->cellSize;
}

engine::CellView* ScrollToggleController::GetCellView(engine::Scroller& list, int dataIndex, int) {
    const ScrollToggleCellView* prefab = _cellViewPrefab.Get();
    if (!prefab || dataIndex < 0 || static_cast<std::size_t>(dataIndex) >= _data.size()) return nullptr;
    auto* view = dynamic_cast<ScrollToggleCellView*>(list.GetCellView(*prefab));
    if (!view) return nullptr;
    const ToggleDataPtr& data = _data[static_cast<std::size_t>(dataIndex)];
    view->SetData(data);
    // A selected row that scrolls out and back may get a different view, so the current view is
    // renewed at each bind.
    if (data->isOn) {
        _currentData = data;
        _currentView = engine::Handle<ScrollToggleCellView>(view);
    }
    const engine::Handle<ScrollToggleController> self(this);
    // Replaced at each bind.
    view->OnSelected = [self](const ToggleDataPtr& picked, ScrollToggleCellView& picker) {
        if (ScrollToggleController* live = self.Get()) live->OnCellViewSelected(picked, picker);
    };
    return view;
}

void ScrollToggleController::OnCellViewSelected(const ToggleDataPtr& data, ScrollToggleCellView& view) {
    // Rows are compared by pointer, so two rows with equal contents count as different. Tapping
    // the selected one raises no event.
    if (data == _currentData) return;
    // The old cell's view may have been recycled for another cell meanwhile; its data still
    // loses the selection.
    if (_currentData) _currentData->isOn = false;
    // Must come before view.Show(true): if the old view was recycled for the tapped row, both are
    // the same object, and the reverse order would leave it drawn as off.
    if (ScrollToggleCellView* old = _currentView.Get()) old->Show(false);
    data->isOn = true;
    view.Show(true);
    _currentData = data;
    _currentView = engine::Handle<ScrollToggleCellView>(&view);
    // Raised last, so a listener that reads CurrentData already gets the new row.
    OnToggleSelected.Raise(data);
}

// ---- Step mark ----

void ProgresserStep::Awake() {
    engine::Object& root = *GetObject();
    _text = root.FindChild<engine::Text>("Text");
    _color = engine::Handle<engine::Object>(root.FindChild("Color"));
}

void ProgresserStep::InitData(const std::string& text, bool isColor) {
    // Looks the parts up here if Awake has not found them yet, so a step can be filled before it
    // wakes.
    if (!_text.Get() && !_color.Get()) Awake();
    if (engine::Text* label = _text.Get()) label->SetText(text);
    SetShown(_color, isColor);
}

void ProgresserStep::ResetTransform() {
    engine::Transform& transform = GetObject()->GetTransform();
    transform.SetLocalPosition({0, 0, 0});
    transform.SetLocalScale({1, 1, 1});
}

void RegisterToggleTypes() {
    engine::TypeRegistry& types = engine::TypeRegistry::Instance();
    types.Register<ActivityToggleCellView>("ActivityToggleCellView")
        .Field("normalColor", &ActivityToggleCellView::normalColor)
        .Field("activeColor", &ActivityToggleCellView::activeColor);
    types.Register<ScrollToggleController>("ScrollToggleController");
    types.Register<ProgresserStep>("ProgresserStep");
}
