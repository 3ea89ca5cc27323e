/*
 * Runs the strip of colour cells under a painting and the badge that marks a finished colour.
 * CreatePalette turns the artwork's unfinished colours into the shared records in _data; the
 * scroller then asks for cells, which fill themselves from those records and call back through
 * their owner pointer. A click or an automatic choice goes to the canvas, which holds the selected
 * colour, and then to the cells. When a colour reaches progress 1, its cell animates out, its
 * record leaves _data, and the row reloads a frame later. Two numberings meet here: cellID counts
 * from 0, while the palette ids, the progress map's keys and the canvas selection count from 1.
 * SetPaletteProgress has to come before CreatePalette, which reads the progress to decide which
 * colours to leave out.
 */
#include "paint/ui/PaletteController.h"

#include "core/PlayerPrefHelper.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "paint/ui/UIPaint.h"
#include "paint/ui/complete/UIComplete.h"
#include "ui/UIPage.h"
#include "ui/UIRoot.h"

#include <algorithm>
#include <string>

namespace {

PaletteController* g_instance = nullptr;

// Statics outlive the objects they refer to, so a reset in the Objects stage drops the instance
// pointer and the click listeners; otherwise both could reach into destroyed objects. The
// unused-looking bool exists so that the registration runs during static initialisation.
const bool kPaletteReset = engine::RegisterProcessReset(engine::ResetStage::Objects, [] {
    g_instance = nullptr;
    ColorCellView::OnClickImg.Clear();
});

void SetActive(engine::Component* component, bool active) {
    if (component && component->GetObject()) component->GetObject()->SetActive(active);
}

// Weighted brightness from 0 to 1, with green counting most; alpha plays no part.
float Grayscale(engine::Color c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

}  // namespace

// Picks a number colour that stays readable on the swatch. Yellow (1, 1, 0) has brightness 0.886,
// above 0.6, and gets dark grey; pure green has 0.587 and still gets white.
engine::Color CellNumberColor(engine::Color swatch) {
    if (Grayscale(swatch) > 0.6f) return {83.0f / 255.0f, 83.0f / 255.0f, 83.0f / 255.0f, 1.0f};
    return engine::Color::White();
}

// ---- ColorCellView ---------------------------------------------------------------------------

void ColorCellView::Awake() { Bind(); }

// Safe to call repeatedly: the lookups run once per object, because m_boundTo remembers which
// object they were made for. A pointer to a different object forces a fresh lookup. SetData calls
// this too, so a cell can be filled before its Awake has run.
void ColorCellView::Bind() {
    engine::Object* self = GetObject();
    if (!self || m_boundTo == self) return;
    m_boundTo = self;
    // A copy of the template starts with the template's references: look the children up again.
    selectedImg = self->FindChild<engine::UiImage>("SelectedTag");
    selectedImg2 = self->FindChild<engine::UiImage>("SelectedTag/Inner");
    shadowImg = self->FindChild<engine::UiImage>("Shadow");
    colorImg = self->FindChild<engine::UiImage>("Color");
    colorImgWhite = self->FindChild<engine::UiImage>("Color/White");
    progressImg = self->FindChild<engine::UiImage>("Progress");
    finishImg = self->FindChild<engine::UiImage>("Finish");
    finishBorderImg = self->FindChild<engine::UiImage>("FinishBorder");
    cellText = self->FindChild<engine::Text>("Number");
    if (auto* button = self->GetComponent<engine::Button>()) {
        // Clearing first leaves a single click handler on the button, so one tap cannot select
        // twice.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { OnClick(); }, this);
    }
}

// Resets a new or reused cell completely for one colour. The parameter is taken by value, so
// RefreshCellList can pass the cell's own thisData back in without losing the record. The owner
// should be set first, since progress and selection are read through it; without one the ring is
// empty and the cell unselected.
void ColorCellView::SetData(ColorCellDataPtr data) {
    Bind();
    if (!data || !colorImg) {
        engine::Log::Error("Error！ColorCellViewData is null!");
        return;
    }
    // A fade left from an earlier exit would go on lowering the alpha after the new colour is set
    // below.
    engine::TweenManager::Current().KillTweensOf(colorImg.Get());
    thisData = std::move(data);
    colorID = thisData->cellID;
    // A cell reused after an exit animation comes back at full size and opacity.
    GetTransform()->SetLocalScale(engine::Vector3::One());
    m_leaving = false;
    if (engine::Text* text = cellText.Get()) {
        text->SetText(std::to_string(colorID + 1));
        text->SetColor(CellNumberColor(thisData->color));
    }
    SetActive(colorImg.Get(), true);
    SetActive(shadowImg.Get(), true);
    colorImg->SetColor(thisData->color);
    if (engine::UiImage* ring = progressImg.Get()) {
        ring->SetFillAmount(owner ? owner->ProgressOfCell(colorID) : 0.0f);
        // Full alpha is forced because the exit animation fades this ring to 0.
        ring->SetColor(thisData->color.WithAlpha(1.0f));
    }
    // The cell with cellID 4 is selected when the canvas reports 5. Without a canvas the owner
    // reports -1, which matches no cell numbered from 0.
    const bool selected = owner && colorID + 1 == owner->GetCurrentHighLightColor();
    thisData->selected = selected;
    SetColorSelected(selected);
    InitShowState(thisData->finish);
}

void ColorCellView::OnClick() {
    if (!thisData) return;
    // The selection changes before the event is raised, so listeners already see the new colour.
    if (owner) owner->ChangeSelectedColorBlock(thisData, colorID);
    OnClickImg.Raise();
}

// Selecting also reports the record to the owner, which keeps it for the badge; deselecting only
// hides the ring. The ring copies the swatch's current colour, so the swatch has to be coloured
// first, as SetData does.
void ColorCellView::SetColorSelected(bool selected) {
    if (!GetObject() || !thisData) return;
    if (selected) {
        if (engine::UiImage* ring = selectedImg.Get(); ring && colorImg) ring->SetColor(colorImg->GetColor());
        if (owner) owner->SetCurrentSelectedBlock(thisData);
    }
    SetActive(selectedImg.Get(), selected);
}

// A finished colour gets no normal display: its record is handed to the owner for removal, and the
// later reload takes the cell out of the row.
void ColorCellView::InitShowState(bool finish) {
    SetActive(cellText.Get(), !finish);
    SetActive(colorImgWhite.Get(), false);
    if (finish) {
        if (owner) owner->DeleteData(thisData);
        return;
    }
    GetObject()->SetActive(true);
    SetActive(cellText.Get(), true);
    SetActive(finishImg.Get(), false);
}

void ColorCellView::ChangeShowState() { StartTask(ChangeState()); }

// Plays the exit of a finished colour. A cell that is hidden or not marked finished skips the
// animation and goes straight to removal, so SetFinishTag must come before ChangeShowState.
engine::Task<> ColorCellView::ChangeState() {
    if (!thisData || !thisData->finish || !GetObject()->ActiveInHierarchy()) {
        if (owner) owner->DeleteData(thisData);
        co_return;
    }
    // From here on the owner's selection loop and GetColorCellByCellId pass over this cell,
    // although it is still visible.
    m_leaving = true;
    SetActive(selectedImg.Get(), false);
    SetActive(cellText.Get(), false);
    SetActive(shadowImg.Get(), false);
    for (engine::UiImage* image :
         {finishImg.Get(), finishBorderImg.Get(), colorImg.Get(), progressImg.Get()}) {
        if (image) engine::DoFade(*image, 0.0f, kExitSeconds);
    }
    // Out of the row's layout, where it stays while it rises and shrinks.
    engine::Object* parent = GetObject()->Parent();
    if (engine::Object* grandParent = parent ? parent->Parent() : nullptr)
        GetObject()->SetParent(grandParent, engine::KeepPlacement::World);
    co_await engine::NextFrame();
    // Position is read after the change of parent, so the rise is measured in the new parent's
    // units. Both tweens are aimed at the cell itself, which lets GetCellView end them if the
    // scroller hands the cell out again.
    engine::Transform& transform = *GetTransform();
    engine::DoScale(transform, 0.5f, kExitSeconds).SetTarget(this);
    // One cell height up, in the strip's own units.
    const engine::Vector3 start = transform.LocalPosition();
    engine::DoLocalMoveY(transform, start.y + PaletteController::colorCellSize, kExitSeconds)
        .SetTarget(this)
        .OnComplete([handle = engine::Handle<ColorCellView>(this)] {
            if (ColorCellView* cell = handle.Get()) cell->ReleaseColorCell();
        });
}

// Last step of the exit. The record goes to DeleteData before the reset; the removal task holds
// its own reference, so clearing thisData here does not free the record under it.
void ColorCellView::ReleaseColorCell() {
    for (engine::UiImage* image : {finishImg.Get(), finishBorderImg.Get(), colorImgWhite.Get()}) {
        if (image) image->SetSprite(nullptr);
    }
    if (owner) owner->DeleteData(thisData);
    thisData.reset();
}

// ---- ColorCellCompletedTip ---------------------------------------------------------------------

void ColorCellCompletedTip::Awake() { Bind(); }

void ColorCellCompletedTip::Bind() {
    const engine::Object& self = *GetObject();
    colorImg = self.FindChild<engine::UiImage>("Color");
    completedImgBg = self.FindChild<engine::UiImage>("CompletedBg");
    finishTagImg = self.FindChild<engine::UiImage>("FinishTag");
    finishBorderImg = self.FindChild<engine::UiImage>("FinishBorder");
    cellIndexText = self.FindChild<engine::Text>("Number");
}

// The disc's pop is aimed at the badge and the fades at the individual graphics, so both have to
// be stopped before the badge can start over for another colour.
void ColorCellCompletedTip::KillTweens() {
    engine::TweenManager& tweens = engine::TweenManager::Current();
    tweens.KillTweensOf(this);
    for (engine::Graphic* graphic :
         {static_cast<engine::Graphic*>(colorImg.Get()), static_cast<engine::Graphic*>(completedImgBg.Get()),
          static_cast<engine::Graphic*>(finishTagImg.Get()),
          static_cast<engine::Graphic*>(finishBorderImg.Get()),
          static_cast<engine::Graphic*>(cellIndexText.Get())}) {
        if (graphic) tweens.KillTweensOf(graphic);
    }
}

// Shows the newly finished colour and fades its number in over half of animTime. Null data leaves
// the badge as it was. isShowAnimEnd is cleared here and set when that fade ends, which is what
// ShowAnim waits for.
void ColorCellCompletedTip::SetData(ColorCellDataPtr data) {
    if (!data) {
        engine::Log::Error("this data is null");
        return;
    }
    GetObject()->SetActive(true);
    KillTweens();
    viewData = std::move(data);
    colorId = viewData->cellID;
    isShowAnimEnd = false;
    if (engine::Text* text = cellIndexText.Get()) {
        text->SetText(std::to_string(colorId + 1));
        text->SetColor(CellNumberColor(viewData->color).WithAlpha(0.0f));
    }
    SetActive(completedImgBg.Get(), false);
    SetActive(finishTagImg.Get(), false);
    SetActive(finishBorderImg.Get(), false);
    if (engine::UiImage* disc = colorImg.Get()) {
        // The disc fades in from clear in the finished colour.
        disc->SetColor(viewData->color.WithAlpha(clearColor.a));
        disc->GetTransform()->SetLocalScale(engine::Vector3::One());
        engine::DoFade(*disc, 1.0f, animTime / 2.0f);
    }
    if (engine::Text* text = cellIndexText.Get()) {
        engine::DoFade(*text, 1.0f, animTime / 2.0f)
            .OnComplete([handle = engine::Handle<ColorCellCompletedTip>(this)] {
                if (ColorCellCompletedTip* tip = handle.Get()) tip->isShowAnimEnd = true;
            });
    } else {
        // With no number there is no fade to report its end, and ShowAnim would wait forever.
        isShowAnimEnd = true;
    }
}

// With true the badge just hides once its number has appeared; with false it plays the full finish
// and hides at the end. An inactive badge is left alone.
void ColorCellCompletedTip::ChangeState(bool isCompleted) {
    if (!GetObject()->ActiveInHierarchy()) return;
    StartTask(ShowAnim(isCompleted));
}

engine::Task<> ColorCellCompletedTip::ShowAnim(bool isCompleted) {
    auto shown = engine::WaitUntil([this] { return isShowAnimEnd; });
    co_await shown;
    if (isCompleted) {
        GetObject()->SetActive(false);
        co_return;
    }
    for (engine::UiImage* image : {completedImgBg.Get(), finishTagImg.Get(), finishBorderImg.Get()}) {
        if (!image) continue;
        image->GetObject()->SetActive(true);
        // Starting from the clear alpha gives the fades to 1 further down something to cover.
        image->SetColor(image->GetColor().WithAlpha(clearColor.a));
    }
    if (engine::UiImage* tick = finishTagImg.Get()) tick->GetTransform()->SetLocalScale({1.1f, 1.1f, 1.1f});
    engine::UiImage* disc = colorImg.Get();
    if (!disc) co_return;
    // The disc's pop: it swells and settles, then the tick and the border come in over the number.
    disc->GetTransform()->SetLocalScale({0.8f, 0.8f, 1.0f});
    // OutBack carries the scale slightly past 1 before it settles. The stages follow each other:
    // half of animTime for the number, one for the pop and one for the last fades, so the badge
    // hides about 2.5 times animTime after SetData.
    engine::DoScale(*disc->GetTransform(), 1.0f, animTime)
        .SetEase(engine::Ease::OutBack)
        .SetTarget(this)
        .OnComplete([handle = engine::Handle<ColorCellCompletedTip>(this)] {
            ColorCellCompletedTip* tip = handle.Get();
            if (!tip) return;
            if (engine::UiImage* bg = tip->completedImgBg.Get()) engine::DoFade(*bg, 1.0f, tip->animTime);
            if (engine::UiImage* tick = tip->finishTagImg.Get()) engine::DoFade(*tick, 1.0f, tip->animTime);
            if (engine::Text* text = tip->cellIndexText.Get()) engine::DoFade(*text, 0.0f, tip->animTime);
            engine::UiImage* ring = tip->finishBorderImg.Get();
            if (!ring) return;
            engine::DoFade(*ring, 1.0f, tip->animTime).OnComplete([handle] {
                if (ColorCellCompletedTip* done = handle.Get()) done->GetObject()->SetActive(false);
            });
        });
}

// ---- PaletteController -----------------------------------------------------------------------

PaletteController* PaletteController::Instance() { return g_instance; }

// The template and the border are searched for only when they have not been set already. Taking
// the scroller's delegate here is what makes it ask this strip for its cells.
void PaletteController::Awake() {
    g_instance = this;
    engine::Object& self = *GetObject();
    hScroller = engine::Handle<engine::Scroller>(self.GetComponent<engine::Scroller>());
    if (!cellViewTemplate) cellViewTemplate = self.FindChild<ColorCellView>("ColorCellView");
    if (!border) {
        if (engine::Transform* edge = self.GetTransform().Find("Border"))
            border = engine::Handle<engine::Object>(&edge->GetObject());
    }
    if (engine::Scroller* scroller = hScroller.Get()) scroller->SetDelegate(this);
}

void PaletteController::OnDestroy() {
    // Each link is cut only if it still points at this strip, so a newer strip that has taken over
    // keeps its own.
    if (g_instance == this) g_instance = nullptr;
    if (engine::Scroller* scroller = hScroller.Get(); scroller && scroller->Delegate() == this)
        scroller->SetDelegate(nullptr);
    // The canvas may outlive the page (the completion page keeps it): it must not call a dead strip.
    if (CardMaskController* canvas = cmc.Get(); canvas && canvas->palette == this) canvas->palette = nullptr;
}

// Replaces the whole map. A colour without an entry counts as progress 0, hence unfinished.
void PaletteController::SetPaletteProgress(const std::map<int, float>& progress) {
    palatteProgress = progress;
}

void PaletteController::FindBadge() {
    // Emptied first, so a failed search leaves no handle to an earlier page's badge; the code that
    // uses the badge copes with an empty one.
    colorBlockFlag = {};
    engine::World* world = GetWorld();
    if (!world) return;
    // The badge lives in the painting page's view, wherever the strip itself sits.
    if (engine::Object* page = world->FindObject("UIPaint(Clone)")) {
        if (engine::Transform* badge = page->GetTransform().Find("TopBar/CurrentCellView"))
            colorBlockFlag = engine::Handle<ColorCellCompletedTip>(
                badge->GetObject().GetComponent<ColorCellCompletedTip>());
    }
}

void PaletteController::CreatePalette(const ArtRawData& artData) {
    FindBadge();
    cellList.clear();
    _data.clear();
    for (const ArtPalatte& entry : artData.palatte) {
        auto data = std::make_shared<ColorCellViewData>();
        // Palette id 1 becomes cellID 0 and is shown as "1". Channels go from 0-255 to 0-1, so 51
        // becomes 0.2.
        data->InitDatas(entry.id - 1,
                        {static_cast<float>(entry.r) / 255.0f, static_cast<float>(entry.g) / 255.0f,
                         static_cast<float>(entry.b) / 255.0f, 1.0f});
        const auto found = palatteProgress.find(entry.id);
        // Only exactly 1 counts as finished; a colour at 0.99 keeps its cell.
        const bool finished = found != palatteProgress.end() && found->second == 1.0f;
        data->SetFinishTag(finished);
        if (!finished) _data.push_back(std::move(data));
    }
    if (engine::Scroller* scroller = hScroller.Get()) {
        // The palette may be created again on the same scroller, and without this each creation
        // would add another recycle handler.
        scroller->cellViewWillRecycle.RemoveAllListeners();
        scroller->cellViewWillRecycle.AddListener([this](engine::CellView& cell) { RecycleCell(cell); },
                                                  this);
        scroller->ReloadData(0.0f);
    }
}

int PaletteController::GetNumberOfCells(engine::Scroller& /*scroller*/) {
    return static_cast<int>(_data.size());
}

float PaletteController::GetCellViewSize(engine::Scroller& /*scroller*/, int /*dataIndex*/) {
    return colorCellSize;
}

// Supplies a cell for one position in _data; an index out of range or a missing template gives
// null. The order matters: the owner is set and old tweens are ended before SetData, which reads
// the owner and restores the scale that an exit tween would otherwise keep shrinking.
engine::CellView* PaletteController::GetCellView(engine::Scroller& scroller, int dataIndex,
                                                 int /*cellIndex*/) {
    const ColorCellView* cellTemplate = cellViewTemplate.Get();
    if (!cellTemplate || dataIndex < 0 || dataIndex >= static_cast<int>(_data.size())) return nullptr;
    auto* cell = dynamic_cast<ColorCellView*>(scroller.GetCellView(*cellTemplate));
    if (!cell) return nullptr;
    cell->owner = this;
    // The scroller can return a cell it has handed out before, so a handle is added only if the
    // list lacks it.
    const bool listed =
        std::any_of(cellList.begin(), cellList.end(),
                    [cell](const engine::Handle<ColorCellView>& h) { return h.Get() == cell; });
    if (!listed) cellList.emplace_back(cell);
    engine::TweenManager::Current().KillTweensOf(cell, engine::KillMode::Complete);
    engine::Transform& transform = *cell->GetTransform();
    const engine::Vector3 at = transform.LocalPosition();
    transform.SetLocalPosition({at.x, at.y, 0.0f});
    const ColorCellDataPtr& data = _data[static_cast<size_t>(dataIndex)];
    cell->GetObject()->SetName("Cell " + std::to_string(data->cellID + 1));
    cell->SetData(data);
    return cell;
}

// Parks the cell far below the view. Its handle is dropped only when the list has outgrown the row
// by more than one: with 10 colours left, that starts at 12 handles.
void PaletteController::RecycleCell(engine::CellView& cell) {
    cell.GetTransform()->SetPosition({0.0f, -10000.0f, 0.0f});
    if (cellList.size() > _data.size() + 1)
        std::erase_if(cellList, [&cell](const engine::Handle<ColorCellView>& h) { return h.Get() == &cell; });
}

// The canvas is looked up on first use and again whenever the stored handle has gone empty, so
// callers must allow for null.
CardMaskController* PaletteController::GetRefrenceOfCardMaskController() {
    if (!cmc) {
        if (engine::Object* object = CardFactory::FuzzyFindCardObj())
            cmc = engine::Handle<CardMaskController>(object->GetComponent<CardMaskController>());
    }
    return cmc.Get();
}

int PaletteController::GetCurrentHighLightColor() {
    CardMaskController* canvas = GetRefrenceOfCardMaskController();
    return canvas ? canvas->SelectedColorIndex() : -1;
}

// Here index is a cellID, not a position in the row. The canvas is told first, then the active
// cells are updated; cells off screen catch up when SetData compares them with the canvas
// selection.
void PaletteController::ChangeSelectedColorBlock(const ColorCellDataPtr& /*data*/, int index) {
    if (CardMaskController* canvas = GetRefrenceOfCardMaskController())
        canvas->SetSelectedColorIndex(index + 1);
    // Looping over a copy keeps the iteration valid even if the list changes meanwhile.
    for (const engine::Handle<ColorCellView>& handle : std::vector(cellList)) {
        ColorCellView* cell = handle.Get();
        if (!cell || !cell->GetObject()->ActiveInHierarchy() || !cell->thisData || cell->thisData->finish)
            continue;
        if (cell->IsLeaving()) continue;
        cell->SetColorSelected(index == cell->thisData->cellID);
    }
}

void PaletteController::SetCurrentSelectedBlock(ColorCellDataPtr data) {
    curColorBlockData = data;
    SetColorCellViewDataFlag(std::move(data));
}

// Remembers the latest selected colour as the next one for the badge, unless the badge already
// carries that colour. Without a badge nothing is stored.
void PaletteController::SetColorCellViewDataFlag(ColorCellDataPtr data) {
    ColorCellCompletedTip* badge = colorBlockFlag.Get();
    if (data && badge && data->cellID != badge->colorId) colorBlockDataFlag = std::move(data);
}

float PaletteController::ProgressOfCell(int cellID) const {
    const auto found = palatteProgress.find(cellID + 1);
    return found == palatteProgress.end() ? 0.0f : found->second;
}

// Records progress for a palette id counted from 1. Below 1 only the visible cell's ring moves; at
// 1 the cell leaves and the badge plays, or, with no usable cell, the record is removed directly.
void PaletteController::SetProgressOfPalatte(int palatteId, float progress) {
    palatteProgress[palatteId] = progress;
    ColorCellView* cell = GetColorCellByCellId(palatteId - 1);
    if (progress != 1.0f) {
        if (cell) {
            if (engine::UiImage* ring = cell->progressImg.Get()) ring->SetFillAmount(progress);
        }
        return;
    }
    if (cell && cell->thisData) {
        cell->thisData->SetFinishTag(true);
        cell->ChangeShowState();
        ColorCellCompletedTip* badge = colorBlockFlag.Get();
        if (!badge) return;
        // Judged over the entries of the progress map, which already includes the value stored at
        // the top of this call.
        const bool allDone = std::all_of(palatteProgress.begin(), palatteProgress.end(),
                                         [](const auto& entry) { return entry.second == 1.0f; });
        if (allDone) {
            // This stops the disc's pop but not the number's fade, which is aimed at the text and
            // still has to release the wait in ShowAnim.
            engine::TweenManager::Current().KillTweensOf(badge);
            badge->ChangeState(true);
            return;
        }
        if (!colorBlockDataFlag && !_data.empty()) colorBlockDataFlag = _data.front();
        // SetData clears the flag that ChangeState's task waits on; in the reverse order the task
        // could see the flag left from the previous colour and skip the wait.
        badge->SetData(colorBlockDataFlag);
        badge->ChangeState(false);
        return;
    }
    // No cell on screen for it: the colour leaves the row at once and the selection moves on.
    if (ColorCellDataPtr data = GetColorCellDataByCellId(palatteId - 1)) {
        DeleteData(data);
        // This path moves the selection whatever AutoChangePalette says, whereas RefreshData asks
        // it first.
        SetDefaultSelectedBlock(true);
    }
}

// Several paths may ask to remove the same record. One that has already left the row is ignored,
// so a repeated request causes no extra reload.
void PaletteController::DeleteData(const ColorCellDataPtr& data) {
    if (!data || std::find(_data.begin(), _data.end(), data) == _data.end()) return;
    StartTask(RefreshData(data));
}

// Takes the record by value, so it stays alive across the waits. The reload returns the row to its
// start, and the automatic selection must follow it to scroll to the chosen colour. The cell list
// is tidied one frame later still, judging cells by the parents they have by then.
engine::Task<> PaletteController::RefreshData(ColorCellDataPtr data) {
    std::erase(_data, data);
    co_await engine::NextFrame();
    if (engine::Scroller* scroller = hScroller.Get()) scroller->ReloadData(0.0f);
    if (PlayerPrefHelper::GetInstance().AutoChangePalette()) SetDefaultSelectedBlock(true);
    co_await engine::NextFrame();
    RefreshCellList();
}

void PaletteController::RefreshCellList() {
    std::vector<engine::Handle<ColorCellView>> kept;
    for (const engine::Handle<ColorCellView>& handle : cellList) {
        ColorCellView* cell = handle.Get();
        if (!cell) continue;
        engine::Object* parent = cell->GetObject()->Parent();
        // A parent with "Recycle" in its name marks a cell waiting in the scroller's pool rather
        // than shown in the row.
        if (!parent || parent->Name().find("Recycle") != std::string::npos) continue;
        kept.push_back(handle);
    }
    cellList = kept;
    // The local list is walked, not cellList, so SetData can call back into the strip without
    // disturbing the loop.
    for (const engine::Handle<ColorCellView>& handle : kept) {
        if (ColorCellView* cell = handle.Get(); cell && cell->thisData) cell->SetData(cell->thisData);
    }
}

// Chooses a colour, selects it and scrolls to it. Without the flag it takes the first in the row;
// with it, the first whose cellID is at or past the canvas selection. With 3 selected and cellIDs
// 0, 1, 4 and 6 left, the limit is 2, so 4 at position 2 is chosen. An empty row changes nothing.
void PaletteController::SetDefaultSelectedBlock(bool flag) {
    if (_data.empty()) return;
    const int n = static_cast<int>(_data.size());
    int index = 0;
    if (flag) {
        CardMaskController* canvas = GetRefrenceOfCardMaskController();
        const int s = canvas ? canvas->SelectedColorIndex() : 0;
        index = -1;
        for (int i = 0; i < n; ++i) {
            if (_data[static_cast<size_t>(i)]->cellID >= s - 1) {
                index = i;
                break;
            }
        }
        if (index < 0) {
            const int wanted = s <= n ? s + 2 : s - 2;
            for (int i = 0; i < n; ++i) {
                if (_data[static_cast<size_t>(i)]->cellID == wanted) {
                    index = i;
                    break;
                }
            }
        }
        // With 8 selected and cellIDs 0, 3 and 5 left, nothing reaches 7 and the 6 tried next is
        // absent, so the last position, 2, is used.
        if (index < 0) index = n - 1;
        curOrder = index;
    }
    const ColorCellDataPtr data = _data[static_cast<size_t>(index)];
    // The cellID is passed, not the position, since the two drift apart as finished colours leave
    // the row.
    ChangeSelectedColorBlock(data, data->cellID);
    const bool wide = UIRoot::Existing() && UIRoot::Existing()->WideScreen();
    // Chosen so that one more cell fits after the selected one: if six were visible, order 7 would
    // give 3, and positions 3 to 8 would show.
    const int target = curOrder + 2 - (wide ? kWideVisibleCells : kPhoneVisibleCells);
    engine::Scroller* scroller = hScroller.Get();
    if (!scroller) return;
    // A target at or before the first cell shows the row from its start, padding included.
    if (target <= 0)
        scroller->SetScrollPosition(0.0f);
    else
        scroller->JumpToDataIndex(target, 0.0f, 0.0f, true, 0.0f);
}

// Returns the far vertical edge of the border on screen, so y 120 and height 30 give 150. The
// strip itself stands in when there is no border, and an empty result means no screen area could
// be found.
std::optional<float> PaletteController::BorderScreenY() const {
    const engine::Object* edge = border ? border.Get() : GetObject();
    const std::optional<engine::Rect> area = edge ? engine::ScreenRectOf(*edge) : std::nullopt;
    if (!area) return std::nullopt;
    return area->y + area->height;
}

// Hides the painting page, if there is one, before opening the completion page with the picture as
// its data.
void PaletteController::FinishFilled(const CardVO& picture) {
    if (auto* page = dynamic_cast<UIPaint*>(UIPage::TryGetUIPage("UIPaint"))) page->Hide();
    UIPage::ShowPage<UIComplete>(nullptr, UIPage::PageData(picture), false);
}

// Finds a cell that is really in the row. Pooled cells can still carry an old colorID, and leaving
// ones still carry theirs, so both are ruled out; null sends SetProgressOfPalatte down its direct
// removal path.
ColorCellView* PaletteController::GetColorCellByCellId(int cellId) const {
    for (const engine::Handle<ColorCellView>& handle : cellList) {
        ColorCellView* cell = handle.Get();
        if (cell && cell->GetObject()->ActiveInHierarchy() && !cell->IsLeaving() && cell->thisData &&
            cell->colorID == cellId && cell->GetObject()->Parent() &&
            cell->GetObject()->Parent()->Name().find("Recycle") == std::string::npos)
            return cell;
    }
    return nullptr;
}

// Matches the very same record rather than an equal colour, and does not exclude leaving or pooled
// cells.
ColorCellView* PaletteController::GetColorCellByData(const ColorCellDataPtr& data) const {
    if (!data) return nullptr;
    for (const engine::Handle<ColorCellView>& handle : cellList) {
        if (ColorCellView* cell = handle.Get(); cell && cell->thisData == data) return cell;
    }
    return nullptr;
}

// Goes by position among the remaining colours: with cellIDs 0, 3 and 5 left, index 1 gives the
// record of cellID 3.
ColorCellDataPtr PaletteController::GetColorCellDataByIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(_data.size())) return nullptr;
    return _data[static_cast<size_t>(index)];
}

ColorCellDataPtr PaletteController::GetColorCellDataByCellId(int cellId) const {
    for (const ColorCellDataPtr& data : _data) {
        if (data->cellID == cellId) return data;
    }
    return nullptr;
}

// Uses the map's own key without the shift ProgressOfCell makes, and answers -1 for a missing
// entry so that it differs from a colour at 0.
float PaletteController::GetPaletteProgress(int index) const {
    const auto found = palatteProgress.find(index);
    if (found == palatteProgress.end() || index < 0 || index >= static_cast<int>(palatteProgress.size()))
        return -1.0f;
    return found->second;
}

// Scrolls with the strip's own tween time and type, where the automatic selection jumps with a
// time of 0. dataIndex is a position in _data, not a cellID.
void PaletteController::MoveToCertainColorBlock(int dataIndex, float scrollerOffset, float cellOffset) {
    if (engine::Scroller* scroller = hScroller.Get())
        scroller->JumpToDataIndex(dataIndex, scrollerOffset, cellOffset, useSpacing, hScrollerTweenTime,
                                  hScrollerTweenType);
}
