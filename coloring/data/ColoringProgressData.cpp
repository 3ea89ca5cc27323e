/*
 * Tracks which blocks of the open picture are painted and answers progress queries from counters
 * updated with each fill. init builds a block-to-group table from PaintInfo and replays the saved
 * record through the same counting step that live fills use, so loaded and new progress follow one
 * path. filledBlock checks, counts, notifies, saves through the shared VantrelPerf record, then
 * announces. That record is the one last read, so init for this picture must come before its
 * fills.
 */
#include "coloring/data/ColoringProgressData.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/PreferenceStore.h"

namespace Vantrel::Data {
namespace {

// The event is static and belongs to no instance, so its listeners are dropped here, on a process
// reset.
const bool kEventReset = engine::RegisterProcessReset(engine::ResetStage::Objects,
                                                      [] { ColoringProgressData::OnFillSaved.Clear(); });

// The record is written with a flush of the game's store; a flush that failed leaves it pending.
bool StoreSaved() {
    const auto* store = engine::FindService<engine::PreferenceStore>();
    return store && store->IsPersistent() && !store->HasUnsavedChanges();
}

}  // namespace

void ColoringProgressData::init(std::string svgID, PaintInfo* paintInfo) {
    _svgID = std::move(svgID);
    _paintInfo = paintInfo;
    const auto blocks = static_cast<std::size_t>(paintInfo->_blocksCount);
    const std::size_t groups = paintInfo->_blocksGroup.size();
    // Lets Fits test membership with one lookup. The table is indexed by block id, so ids must lie
    // in 0 to _blocksCount - 1, as MaterialData::makeBlockGroup numbers them.
    m_groupOfBlock.assign(blocks, -1);
    for (std::size_t group = 0; group < groups; ++group)
        for (const Block& block : paintInfo->_blocksGroup[group])
            m_groupOfBlock[static_cast<std::size_t>(block.blockID)] = static_cast<int>(group);
    m_filled.assign(blocks, false);
    m_groupComplete.assign(groups, false);
    _filledBlockGroupsIds.assign(groups, {});
    _filledBlocksIds.clear();
    _filledGroupIds.clear();
    _blockCount = 0;

    // A reference into the shared record, whose list KeepFills replaces below; the dropped count
    // is therefore taken before that call.
    const Perf::VantrelPerf::FilledInfo& record = _vantrelPerf.getFilledIds(_svgID);
    std::vector<Perf::VantrelPerf::FillBlock> kept;
    kept.reserve(record._fillBlockIds.size());
    for (const Perf::VantrelPerf::FillBlock& fill : record._fillBlockIds) {
        // Fits also sees the fills replayed so far: of two entries for block 4, the first marks it
        // and the second is skipped.
        if (!Fits(fill._groupID, fill._blockID)) continue;
        _filledBlock(fill._groupID, fill._blockID);
        kept.push_back(fill);
    }
    if (kept.size() != record._fillBlockIds.size()) {
        engine::Log::Warning(
            "svg {}: {} saved fills are not of this picture (or repeat a block) and are dropped", _svgID,
            record._fillBlockIds.size() - kept.size());
        _vantrelPerf.KeepFills(std::move(kept));
    }
}

void ColoringProgressData::addChange(GroupFillChange onGroupFillChange, BlockFillChange onBlockFillChange,
                                     FullCompleted onFullComplete) {
    _onGroupFillChange = std::move(onGroupFillChange);
    _onBlockFillChange = std::move(onBlockFillChange);
    _onFullCompleted = std::move(onFullComplete);
}

bool ColoringProgressData::Fits(int groupID, int blockID) const {
    return blockID >= 0 && static_cast<std::size_t>(blockID) < m_groupOfBlock.size() &&
           m_groupOfBlock[static_cast<std::size_t>(blockID)] == groupID &&
           !m_filled[static_cast<std::size_t>(blockID)];
}

// Requires that Fits has just accepted the pair. Each block then enters its group's list once, so
// equal sizes mean the group is complete: with three blocks the calls return false, false, true.
bool ColoringProgressData::_filledBlock(int groupID, int blockID) {
    ++_blockCount;
    m_filled[static_cast<std::size_t>(blockID)] = true;
    _filledBlocksIds.push_back(blockID);
    const auto group = static_cast<std::size_t>(groupID);
    _filledBlockGroupsIds[group].push_back(blockID);
    if (_filledBlockGroupsIds[group].size() != _paintInfo->_blocksGroup[group].size()) return false;
    m_groupComplete[group] = true;
    _filledGroupIds.push_back(groupID);
    return true;
}

void ColoringProgressData::filledBlock(int groupID, int blockID) {
    if (!_paintInfo || !Fits(groupID, blockID)) {
        engine::Log::Error("svg {}: fill of block {} of group {} refused: no such open block", _svgID,
                           blockID, groupID);
        return;
    }
    // Counting comes before the handlers, so a handler that asks for a percentage or IsFilled
    // already sees this fill.
    const bool groupDone = _filledBlock(groupID, blockID);
    if (_onBlockFillChange) _onBlockFillChange(blockID, groupID);
    if (groupDone && _onGroupFillChange) _onGroupFillChange(groupID);
    const bool complete = _blockCount >= _paintInfo->_blocksCount;
    _vantrelPerf.saveFilled(_svgID, groupID, blockID, complete);
    (void)kEventReset;
    if (StoreSaved()) OnFillSaved.Raise(_svgID, _filledBlocksIds);
    // The last open block also closes its group, so groupDone holds whenever complete does.
    if (groupDone && complete && _onFullCompleted) _onFullCompleted();
}

float ColoringProgressData::getPercent() const {
    // Guards against 0 / 0; otherwise the result is a share from 0 to 1, so 3 of 12 blocks give
    // 0.25.
    if (!_paintInfo || _paintInfo->_blocksCount == 0) return 0;
    return static_cast<float>(_blockCount) / static_cast<float>(_paintInfo->_blocksCount);
}

int ColoringProgressData::GetGroupBlockAmount(int groupID) const {
    if (!_paintInfo || groupID < 0 || static_cast<std::size_t>(groupID) >= _paintInfo->_blocksGroup.size())
        return 0;
    return static_cast<int>(_paintInfo->_blocksGroup[static_cast<std::size_t>(groupID)].size());
}

int ColoringProgressData::GetGroupBlockPaintCount(int groupID) const {
    if (groupID < 0 || static_cast<std::size_t>(groupID) >= _filledBlockGroupsIds.size()) return 0;
    return static_cast<int>(_filledBlockGroupsIds[static_cast<std::size_t>(groupID)].size());
}

float ColoringProgressData::getGroupPercent(int groupID) const {
    const int filled = GetGroupBlockPaintCount(groupID);
    // Covers an unknown group as well, and keeps the divisor above zero: a group with a filled
    // block has at least one block.
    if (filled == 0) return 0;
    return static_cast<float>(filled) / static_cast<float>(GetGroupBlockAmount(groupID));
}

bool ColoringProgressData::isCompeteGroup(int groupID) const {
    return groupID >= 0 && static_cast<std::size_t>(groupID) < m_groupComplete.size() &&
           m_groupComplete[static_cast<std::size_t>(groupID)];
}

bool ColoringProgressData::IsFilled(int blockID) const {
    return blockID >= 0 && static_cast<std::size_t>(blockID) < m_filled.size() &&
           m_filled[static_cast<std::size_t>(blockID)];
}

}  // namespace Vantrel::Data
