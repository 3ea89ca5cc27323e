/*
 * Keeps a list of the unfinished colours and builds a cell for an entry when the scroller asks for
 * one. Taps go out to the colour bar, and marks come back through the strip's TrySet methods,
 * which reach only cells in view. A finished colour in view flies off first and hands its entry to
 * the bar at the end; one out of view goes straight to removal. Removal shortens the list, selects
 * the next colour and reloads the scroller, in that order. The colouring control is looked up at
 * each use, and its list, not the strip's copy, has the last word on a colour's state.
 */
#include "coloring/page/ColorBtnManager.h"

#include "core/SystemManagerContex.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"

#include <algorithm>
#include <string>

namespace Brushvale {

namespace {

using Vantrel::Control::Coloring;
using Vantrel::Data::MaterialInfo;

// Null when no control is registered, which the callers take as "nothing to show or select". The
// pointer is not kept between calls, since the painting page removes the control when it ends a
// board.
Coloring* Registered() {
    return ApplicationState::SystemManagerContex::Instance().GetSystemManager<Coloring>();
}

// The colour control's entry of the group: its state now, not the copy the strip was filled with.
const MaterialInfo* LiveEntry(int group) {
    // The group number is also the index into the control's list, so that list has to stay in
    // group order. A group of -1 or one past the end gives null.
    Coloring* coloring = Registered();
    if (!coloring || group < 0 || static_cast<std::size_t>(group) >= coloring->MeterialList().size())
        return nullptr;
    return &coloring->MeterialList()[static_cast<std::size_t>(group)];
}

// Shared by the fade, the shrink, the rise and the wait after them, so the entry is released when
// the movement is over and not before.
constexpr float kFlightTime = 0.5f;

}  // namespace

// ---- PaletteController ----

engine::Color PaletteController::NumberColour(const Vantrel::Data::Rgba& colour) {
    // The weights add up to 1, so channels from 0 to 1 give a brightness from 0 to 1. Yellow (1,
    // 1, 0) gives 0.89 and a grey number; pure green (0, 1, 0) gives 0.59 and a white one.
    const float brightness = 0.3f * colour.r + 0.59f * colour.g + 0.11f * colour.b;
    return brightness > 0.85f ? engine::Color{128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1.0f}
                              : engine::Color::White();
}

void PaletteController::Awake() { Bind(); }

void PaletteController::Bind() {
    engine::Object* self = GetObject();
    // Awake and SetItemData both come here, and the first call does the work. In a copied cell a
    // copied m_boundTo names the template's object, not its own, so the test lets the copy bind to
    // its own children.
    if (!self || m_boundTo == self) return;
    m_boundTo = self;
    // A copy of the template starts with the template's references: look the children up again.
    selectedTag = self->FindChild<engine::UiImage>("Selected");
    colorImg = self->FindChild<engine::UiImage>("Color");
    _numberText = self->FindChild<engine::Text>("Number");
    _myButton = engine::Handle<engine::Button>(self->GetComponent<engine::Button>());
    if (engine::Button* button = _myButton.Get()) {
        // Cleared first, so that a listener already on the button does not run beside this one and
        // select twice.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { OnColorClick(); }, this);
    }
}

void PaletteController::SetItemData(const MaterialInfo& itemData, int index) {
    Bind();
    // A view reused after a flight comes back whole.
    if (_flying) {
        // The tweens stop before the resets below; otherwise they would go on shrinking and fading
        // the reused cell. The scale is put back here, the swatch's opacity by Setcolor, which
        // writes an alpha of 1.
        engine::TweenManager::Current().KillTweensOf(GetObject());
        if (engine::UiImage* swatch = colorImg.Get()) engine::TweenManager::Current().KillTweensOf(swatch);
        _flying = false;
    }
    GetObject()->GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
    _itemData = itemData;
    _index = index;
    SetIndex(itemData.groupID);
    Setcolor(itemData.color);
    ShowCompleteFillUI(itemData.isCompleted);
    SetItemSelected(itemData.isSelected);
}

void PaletteController::SetIndex(int groupID) {
    _groupID = groupID;
    if (engine::Text* text = _numberText.Get()) text->SetText(std::to_string(groupID + 1));
}

void PaletteController::Setcolor(const Vantrel::Data::Rgba& colour) {
    const engine::Color shown{colour.r, colour.g, colour.b, 1.0f};
    if (engine::UiImage* tag = selectedTag.Get()) tag->SetColor(shown);
    if (engine::UiImage* swatch = colorImg.Get()) swatch->SetColor(shown);
    if (engine::Text* text = _numberText.Get()) text->SetColor(NumberColour(colour));
}

void PaletteController::ShowCompleteFillUI(bool completed) {
    if (engine::Text* text = _numberText.Get()) {
        text->SetEnabled(!completed);
        text->GetObject()->SetActive(!completed);
    }
    // A finished colour takes no taps. The same line turns the button on again when the cell is
    // reused for an unfinished colour.
    if (engine::Button* button = _myButton.Get()) button->SetEnabled(!completed);
}

void PaletteController::SetItemSelected(bool selected) {
    if (engine::UiImage* tag = selectedTag.Get()) tag->GetObject()->SetActive(selected);
    _isSelected = selected;
}

void PaletteController::OnColorClick() {
    // Only asks the bar for the selection; the cell's own tag changes when SetItemSelected is
    // called.
    if (Vantrel::Control::ColorBarControl* bar = ColorBtnManager::Bar()) bar->select(_groupID);
}

void PaletteController::ShowComplete() {
    if (_flying) return;
    // From here on GetShownItemByItemValue passes over this cell, so the strip neither selects it
    // nor starts a second flight on it.
    _flying = true;
    StartTask(FlyAway());
}

engine::Task<> PaletteController::FlyAway() {
    if (engine::UiImage* tag = selectedTag.Get()) tag->GetObject()->SetActive(false);
    if (engine::Text* text = _numberText.Get()) text->GetObject()->SetActive(false);
    if (engine::UiImage* swatch = colorImg.Get()) engine::DoFade(*swatch, 0.0f, kFlightTime);
    // Out of the strip's layout, where it stood on screen.
    engine::Transform& transform = GetObject()->GetTransform();
    // Moving one level up takes the cell out of the content its neighbours are laid out in.
    // Keeping the world placement stops it from jumping at the change of parent.
    if (engine::Transform* parent = transform.Parent(); parent && parent->Parent())
        transform.SetParent(parent->Parent(), engine::KeepPlacement::World);
    // The start of the rise is read after this frame, with the cell already under its new parent.
    // The fade is running by then, so it ends about a frame before the scale and the move.
    co_await engine::NextFrame();
    engine::DoScale(transform, 0.5f, kFlightTime);
    const engine::Vector3 at = transform.Position();
    engine::DoMove(transform, {at.x, at.y + 1.0f, at.z}, kFlightTime);
    co_await engine::WaitSeconds(kFlightTime);
    ReleaseColorCell();
}

void PaletteController::ReleaseColorCell() {
    engine::Log::Error("ReleaseColorCell");
    // The entry is still in the strip's list at this point; the bar is told, and the list itself
    // is shortened in RemoveItemData.
    if (Vantrel::Control::ColorBarControl* bar = ColorBtnManager::Bar()) bar->RemoveItem(_itemData);
}

// ---- ColorBtnManager ----

Vantrel::Control::ColorBarControl* ColorBtnManager::Bar() {
    Coloring* coloring = Registered();
    return coloring ? &coloring->colorBarControl() : nullptr;
}

void ColorBtnManager::Awake() {
    engine::Object& self = *GetObject();
    hScroller = engine::Handle<engine::Scroller>(self.GetComponent<engine::Scroller>());
    // A template assigned beforehand is kept; the child "Cell" is only the fallback. It is
    // switched off next so that it does not stand in the strip as a cell of its own.
    if (!cellViewTemplate) cellViewTemplate = self.FindChild<PaletteController>("Cell");
    if (PaletteController* cell = cellViewTemplate.Get()) cell->GetObject()->SetActive(false);
    if (engine::Scroller* scroller = hScroller.Get()) scroller->SetDelegate(this);
}

void ColorBtnManager::Start() {
    engine::Scroller* scroller = hScroller.Get();
    if (!scroller) return;
    scroller->SetDelegate(this);
    scroller->cellViewWillRecycle.AddListener([this](engine::CellView& cell) { RecycleCell(cell); }, this);
    if (engine::Object* holder = scroller->RecycledCellsHolder()) holder->SetActive(false);
    CloseExpandWidth();
}

void ColorBtnManager::OnDestroy() {
    // Lets go of the scroller only while this strip is still its delegate, so a successor that has
    // taken over keeps its place.
    if (engine::Scroller* scroller = hScroller.Get(); scroller && scroller->Delegate() == this)
        scroller->SetDelegate(nullptr);
}

void ColorBtnManager::CloseExpandWidth() {
    // The handle doubles as the "done" mark: it is set only once the layout group is found, so a
    // call that came too early can be repeated.
    if (horizonGrp) return;
    engine::Scroller* scroller = hScroller.Get();
    engine::ScrollRect* scroll = scroller ? scroller->GetScrollRect() : nullptr;
    engine::RectTransform* content = scroll ? scroll->Content() : nullptr;
    auto* group = content ? content->GetObject()->GetComponent<engine::HorizontalLayoutGroup>() : nullptr;
    if (!group) return;
    horizonGrp = engine::Handle<engine::HorizontalLayoutGroup>(group);
    group->SetChildForceExpandWidth(false);
}

void ColorBtnManager::TrySetItemProgress(int) {}

void ColorBtnManager::SetColorBarCtrl(Vantrel::Control::ColorBarControl*) {
    // Finished colours are left out, so a place in dataList is not a group number: with groups 0
    // to 3 and group 1 finished, group 2 stands at place 1. Searches therefore go by groupID.
    if (Coloring* coloring = Registered())
        for (const MaterialInfo& entry : coloring->MeterialList())
            if (!entry.isCompleted) dataList.push_back(entry);
    if (engine::Scroller* scroller = hScroller.Get()) scroller->ReloadData();
}

void ColorBtnManager::TrySetItemSelected(int groupID, bool selected) {
    // Nothing is lost for a colour out of view: GetCellView reads the control's entry when its
    // cell is built.
    if (PaletteController* cell = GetShownItemByItemValue(groupID)) cell->SetItemSelected(selected);
}

// A colour finished out of view leaves the strip at once, without its flight, so the selection
// still moves on and no tap lands on a finished colour.
void ColorBtnManager::TrySetItemCompleted(int groupID) {
    if (PaletteController* cell = GetShownItemByItemValue(groupID)) {
        cell->ShowComplete();
        return;
    }
    const auto entry = std::ranges::find(dataList, groupID, &MaterialInfo::groupID);
    if (entry != dataList.end()) DeleteItemData(*entry);
}

void ColorBtnManager::TestDelete() {
    if (Vantrel::Control::ColorBarControl* bar = Bar()) TrySetItemCompleted(bar->LastIndex());
}

void ColorBtnManager::DeleteItemData(const MaterialInfo& info) {
    // RemoveItemData may have taken this entry along with another finished colour. Stopping here
    // keeps the selection from moving on a second time.
    if (std::ranges::find(dataList, info.groupID, &MaterialInfo::groupID) == dataList.end()) return;
    StartTask(RemoveItemData(info));
}

// The entry is taken by value: TrySetItemCompleted passes a reference into dataList, and the erase
// below shifts or destroys what it refers to.
engine::Task<> ColorBtnManager::RemoveItemData(MaterialInfo info) {
    // Other finished colours go too: the reload below would cut their flights short, and their
    // cells would never come to release them.
    std::erase_if(dataList, [&info](const MaterialInfo& entry) {
        const MaterialInfo* live = LiveEntry(entry.groupID);
        return entry.groupID == info.groupID || (live && live->isCompleted);
    });
    Vantrel::Control::ColorBarControl* bar = Bar();
    // -1 means no bar or no next colour: the selection is then left alone, but the strip is still
    // reloaded.
    const int next = bar ? bar->FindNextItem(info.groupID) : -1;
    // The next colour's place in the shortened list, when its cell is in view.
    int shown = -1;
    if (next != -1) {
        // The selection moves before the reload, so the rebuilt cells are filled after the change.
        // Whether the next cell is in view is also asked now, while the active cells are still
        // those from before the reload.
        bar->select(next);
        if (GetShownItemByItemValue(next)) {
            const auto found = std::ranges::find(dataList, next, &MaterialInfo::groupID);
            if (found != dataList.end()) shown = static_cast<int>(found - dataList.begin());
        }
    }
    if (engine::Scroller* scroller = hScroller.Get()) {
        // With eight colours left and the next one in view at place 4, the strip jumps to place 3;
        // at place 0 the lower bound keeps it at 0. A next colour out of view sends the strip to
        // its start, and five or fewer colours cause no jump.
        scroller->ReloadData();
        // The cell before the next colour's comes to the start: the next colour is second.
        if (static_cast<int>(dataList.size()) > kJumpAbove)
            scroller->JumpToDataIndex(shown == -1 ? 0 : std::max(shown - 1, 0), 0.0f, 0.0f, true, 0.0f);
    }
    co_await engine::NextFrame();
}

int ColorBtnManager::GetNumberOfCells(engine::Scroller&) { return static_cast<int>(dataList.size()); }

float ColorBtnManager::GetCellViewSize(engine::Scroller&, int) { return kCellSize; }

engine::CellView* ColorBtnManager::GetCellView(engine::Scroller& scroller, int dataIndex, int) {
    PaletteController* cellTemplate = cellViewTemplate.Get();
    if (!cellTemplate || dataIndex < 0 || static_cast<std::size_t>(dataIndex) >= dataList.size())
        return nullptr;
    auto* cell = dynamic_cast<PaletteController*>(scroller.GetCellView(*cellTemplate));
    if (!cell) return nullptr;
    MaterialInfo& entry = dataList[static_cast<std::size_t>(dataIndex)];
    // The fresh state is written back into dataList too, so a selection or completion made since
    // the list was filled shows when the cell scrolls into view.
    if (const MaterialInfo* live = LiveEntry(entry.groupID)) entry = *live;
    cell->GetObject()->SetName("Cell " + std::to_string(entry.groupID));
    cell->GetObject()->SetActive(true);
    cell->SetItemData(entry, dataIndex);
    return cell;
}

PaletteController* ColorBtnManager::GetShownItemByItemValue(int group) const {
    engine::Scroller* scroller = hScroller.Get();
    if (!scroller) return nullptr;
    for (const engine::Handle<engine::CellView>& handle : scroller->ActiveCellViews()) {
        auto* cell = dynamic_cast<PaletteController*>(handle.Get());
        // A flying cell still carries its group number but is on its way out, so it does not count
        // as shown. Null thus means out of view, in flight or not in the strip.
        if (cell && cell->GetObject()->ActiveInHierarchy() && !cell->IsFlying() && cell->GroupID() == group)
            return cell;
    }
    return nullptr;
}

}  // namespace Brushvale
