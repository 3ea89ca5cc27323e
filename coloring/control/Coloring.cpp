/*
 * Loads a picture in a task and then connects its progress data, its block status and the colour
 * bar. A filled block goes through BlockChange to the progress data, whose callbacks, set in
 * LoadCompletion, update the colour bar and raise the public events. ColorBarControl finds the
 * Coloring through the registry, not through a pointer of its own, so the Coloring has to be
 * registered before its load completes or the bar is not set up. Group ids double as positions in
 * MeterialList.
 */
#include "coloring/control/Coloring.h"

#include "core/SystemManagerContex.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace Vantrel::Control {

namespace {

// Looked up anew on each use, so the colour bar holds no pointer that could outlive the component.
// Callers must handle null.
Coloring* Registered() {
    return ApplicationState::SystemManagerContex::Instance().GetSystemManager<Coloring>();
}

}  // namespace

// ---- Handlers ---------------------------------------------------------------------------------

void Handlers::Unsubscribe(const void* key) {
    // Searching from the back removes only the latest subscription of the key; a key subscribed
    // twice has to be unsubscribed twice.
    const auto last = std::find_if(m_entries.rbegin(), m_entries.rend(),
                                   [key](const auto& entry) { return entry.first == key; });
    // A reverse iterator's base() is one element past the one it refers to, hence the step with
    // std::next before erasing.
    if (last != m_entries.rend()) m_entries.erase(std::next(last).base());
}

void Handlers::Raise() const {
    // Runs over a copy, so a handler may subscribe or unsubscribe meanwhile. One removed during
    // the round is still called in it, and one added waits for the next.
    for (const auto& [key, handler] : std::vector(m_entries)) handler();
}

// ---- Coloring ---------------------------------------------------------------------------------

void Coloring::BlockChange::onReadyFill(int groupID, int) {
    // The selection concerns the whole group, so the block's own id is not needed.
    _blockStatusControl.selectBlockReadyFill(groupID);
}

void Coloring::BlockChange::onFilled(int groupID, int blockID) {
    // The progress data gets the fill before the callback runs, and with it the chance to count it
    // first.
    _coloringProgressData.filledBlock(groupID, blockID);
    if (_blockFilledCallback) _blockFilledCallback(blockID);
}

void Coloring::init(std::optional<Data::SvgInfo> svgInfo, ColorBarView* colorBtnManager,
                    std::function<void()> loadFinish, std::function<void(int)> blockFilledCallback) {
    StartTask(
        Load(std::move(svgInfo), colorBtnManager, std::move(loadFinish), std::move(blockFilledCallback)));
}

engine::Task<> Coloring::Load(std::optional<Data::SvgInfo> svgInfo, ColorBarView* colorBtnManager,
                              std::function<void()> loadFinish,
                              std::function<void(int)> blockFilledCallback) {
    // Taken before the descriptor is moved into the load, after which it can no longer be read.
    const std::string svgID = svgInfo ? svgInfo->_id : std::string();
    auto loading = _materialData.load(std::move(svgInfo), nullptr);
    co_await std::move(loading);
    // On failure LoadCompletion is not reached, so MeterialList stays the empty list and IsLoaded
    // stays false.
    if (!getPaintInfo().IsLoaded()) {
        if (LoadFailed) LoadFailed(getPaintInfo()._loadError);
        co_return;
    }
    LoadCompletion(svgID, colorBtnManager, std::move(blockFilledCallback));
    if (loadFinish) loadFinish();
}

void Coloring::LoadCompletion(const std::string& svgID, ColorBarView* colorBtnManager,
                              std::function<void(int)> blockFilledCallback) {
    PaintInfo& paintInfo = getPaintInfo();
    _coloringProgressData.init(svgID, &paintInfo);
    // The picture's completion calls the handlers subscribed by now.
    _coloringProgressData.addChange(
        [this](int groupID) {
            // The colour is marked complete before the groupFilled handlers run, so they find the
            // list already updated.
            _colorBarControl.setComplete(groupID);
            if (!groupFilled.Empty()) groupFilled.Raise();
        },
        [this](int, int groupID) { _colorBarControl.setGroupPercent(groupID); },
        [completion = PaintSuccessed] { completion.Raise(); });
    // From here on MeterialList gives the picture's own entries and IsLoaded is true. This must
    // come before the colour bar's init, which reads the list through the registry.
    m_meterialList = &paintInfo.getMaterialInfo();
    for (Data::MaterialInfo& entry : *m_meterialList) {
        entry.isCompleted = _coloringProgressData.isCompeteGroup(entry.groupID);
        entry.progressValue = _coloringProgressData.getGroupPercent(entry.groupID);
    }
    _colorBarControl.init(colorBtnManager, &_coloringProgressData);
    // The BlockChange handed over refers to two members of this Coloring, so it must not be used
    // after the component is gone.
    _blockStatusControl.init(_coloringProgressData.getFilledBlocksIDs(),
                             std::make_unique<BlockChange>(_blockStatusControl, _coloringProgressData,
                                                           std::move(blockFilledCallback)));
}

// ---- ColorBarControl --------------------------------------------------------------------------

void ColorBarControl::init(ColorBarView* colorBtnManager, Data::ColoringProgressData* coloringProgressData) {
    _colorBtnManager = colorBtnManager;
    _coloringProgressData = coloringProgressData;
    Coloring* coloring = Registered();
    if (!coloring) return;
    if (_colorBtnManager) {
        for (const Data::MaterialInfo& entry : coloring->MeterialList())
            _colorBtnManager->TrySetItemProgress(entry.groupID);
        _colorBtnManager->SetColorBarCtrl(this);
    }
    // The first colour is worked out even without a strip to show it.
    GetFirstItem();
}

void ColorBarControl::GetFirstItem() {
    // Stays -1 when every colour is complete, and ExcuteFirstSelect then does nothing.
    _firstSeleted = -1;
    Coloring* coloring = Registered();
    if (!coloring) return;
    std::vector<Data::MaterialInfo>& entries = coloring->MeterialList();
    for (std::size_t index = 0; index < entries.size(); ++index) {
        const int group = static_cast<int>(index);
        // Entries are refreshed only up to the first unfinished one. With groups 0 and 1 complete
        // and 2 not, the loop ends at 2.
        entries[index].isCompleted = _coloringProgressData->isCompeteGroup(group);
        if (!entries[index].isCompleted) {
            _firstSeleted = group;
            return;
        }
    }
}

void ColorBarControl::ExcuteFirstSelect() {
    if (_firstSeleted == -1) return;
    select(_firstSeleted);
    // Forgetting the choice makes this work once; a later call leaves the user's own selection
    // alone.
    _firstSeleted = -1;
}

void ColorBarControl::select(int groupID) {
    Coloring* coloring = Registered();
    if (!coloring) return;
    std::vector<Data::MaterialInfo>& entries = coloring->MeterialList();
    // Tested before anything changes, so a bad id leaves the current selection as it was.
    if (groupID < 0 || static_cast<std::size_t>(groupID) >= entries.size()) {
        engine::Log::Error("colour bar: no colour {} to select", groupID);
        return;
    }
    coloring->getBlocksStatusControl().selectBlockReadyFill(groupID);
    // Choosing the selected colour again skips the deselection, but the blocks and the strip are
    // still told.
    if (_lastIndex != -1 && _lastIndex != groupID) {
        entries[static_cast<std::size_t>(_lastIndex)].isSelected = false;
        if (_colorBtnManager) _colorBtnManager->TrySetItemSelected(_lastIndex, false);
    }
    entries[static_cast<std::size_t>(groupID)].isSelected = true;
    if (_colorBtnManager) _colorBtnManager->TrySetItemSelected(groupID, true);
    _lastIndex = groupID;
}

// The entry is updated before the strip is told, so a strip that reads the list sees the new
// value. Unlike in select, the id is not tested here or in setComplete: it must be a valid group.
void ColorBarControl::setGroupPercent(int groupID) {
    if (Coloring* coloring = Registered())
        coloring->MeterialList()[static_cast<std::size_t>(groupID)].progressValue =
            _coloringProgressData->getGroupPercent(groupID);
    if (_colorBtnManager) _colorBtnManager->TrySetItemProgress(groupID);
}

void ColorBarControl::setComplete(int groupID) {
    if (Coloring* coloring = Registered())
        coloring->MeterialList()[static_cast<std::size_t>(groupID)].isCompleted = true;
    if (_colorBtnManager) _colorBtnManager->TrySetItemCompleted(groupID);
}

// The group at index is itself never the answer. If only 1 and 3 are unfinished, index 2 gives 3,
// index 3 gives 1 and index 4 gives 3. Passing -1 searches from the first group.
int ColorBarControl::FindNextItem(int index) const {
    Coloring* coloring = Registered();
    if (!coloring) return -1;
    const int count = static_cast<int>(coloring->MeterialList().size());
    for (int group = index + 1; group < count; ++group)
        if (!_coloringProgressData->isCompeteGroup(group)) return group;
    // The minimum keeps the backward search inside the list when index lies beyond its end.
    for (int group = std::min(index, count) - 1; group >= 0; --group)
        if (!_coloringProgressData->isCompeteGroup(group)) return group;
    return -1;
}

void ColorBarControl::RemoveItem(const Data::MaterialInfo& data) {
    if (_colorBtnManager) _colorBtnManager->DeleteItemData(data);
}

// Null until a colour has been selected. The pointer leads into the list's own storage, so it
// should not be kept across a change of the list.
Data::MaterialInfo* ColorBarControl::GetCurrentMaterialInfo() const {
    Coloring* coloring = Registered();
    if (!coloring || _lastIndex < 0 ||
        static_cast<std::size_t>(_lastIndex) >= coloring->MeterialList().size())
        return nullptr;
    return &coloring->MeterialList()[static_cast<std::size_t>(_lastIndex)];
}

}  // namespace Vantrel::Control
