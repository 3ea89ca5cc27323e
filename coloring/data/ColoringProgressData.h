#pragma once
// The fill progress of the vector picture being painted: which blocks are filled, how many of each
// colour group, which groups are complete, and the picture's share. The saved record is replayed
// at load without raising anything; every later fill is saved at once, whole.
//
// A fill runs, in order: the block handler, the group handler when it completed its group, the
// save (with "_complete" from the last block on), and only then the picture's completion handler,
// so whatever completion starts finds the last fill saved.
//
// The replay keeps only fills that can be of this picture: an entry whose group is no group of
// the picture, whose block id is out of range or not in that group, or that repeats a block is
// dropped (a record left by another version of the document), so no group completes with blocks
// open and none is left unable to complete.

#include "coloring/data/PaintInfo.h"
#include "coloring/data/VantrelPerf.h"

#include "engine/core/Event.h"

#include <functional>
#include <string>
#include <vector>

namespace Vantrel::Data {

class ColoringProgressData {
public:
    using GroupFillChange = std::function<void(int groupID)>;
    using BlockFillChange = std::function<void(int blockID, int groupID)>;
    using FullCompleted = std::function<void()>;

    ColoringProgressData() : _vantrelPerf(Perf::VantrelPerf::Instance()) {}

    // Raised once a fill by the player is on disk (the game's store saved it), with the picture
    // number and its filled blocks in fill order; a fill whose save failed raises nothing.
    static inline engine::Event<const std::string&, const std::vector<int>&> OnFillSaved;

    // Reads the picture's record and replays it. paintInfo must outlive this.
    void init(std::string svgID, PaintInfo* paintInfo);
    void addChange(GroupFillChange onGroupFillChange, BlockFillChange onBlockFillChange,
                   FullCompleted onFullComplete);
    // A new fill by the player. A block that is filled already, or not of that group, is refused
    // (logged): the board fills each ready block once.
    void filledBlock(int groupID, int blockID);

    [[nodiscard]] float getPercent() const;
    [[nodiscard]] float getGroupPercent(int groupID) const;
    [[nodiscard]] bool isCompeteGroup(int groupID) const;
    // Filled block ids in fill order.
    [[nodiscard]] const std::vector<int>& getFilledBlocksIDs() const { return _filledBlocksIds; }
    // Completed group ids in order of completion.
    [[nodiscard]] const std::vector<int>& getFilledBlockGroupsIds() const { return _filledGroupIds; }
    // -1 before init.
    [[nodiscard]] int GetTotalBlocksCount() const { return _paintInfo ? _paintInfo->_blocksCount : -1; }
    [[nodiscard]] int GetGroupBlockAmount(int groupID) const;
    [[nodiscard]] int GetGroupBlockPaintCount(int groupID) const;
    [[nodiscard]] bool IsFilled(int blockID) const;
    void uninit() {}

private:
    [[nodiscard]] bool Fits(int groupID, int blockID) const;
    // Counts the fill; true when it completed its group.
    bool _filledBlock(int groupID, int blockID);

    std::string _svgID;
    PaintInfo* _paintInfo = nullptr;
    Perf::VantrelPerf& _vantrelPerf;
    std::vector<int> _filledBlocksIds;
    std::vector<int> _filledGroupIds;
    // Per group id, its filled block ids in fill order.
    std::vector<std::vector<int>> _filledBlockGroupsIds;
    int _blockCount = 0;
    GroupFillChange _onGroupFillChange;
    BlockFillChange _onBlockFillChange;
    FullCompleted _onFullCompleted;

    std::vector<int> m_groupOfBlock;  // by block id
    std::vector<bool> m_filled;       // by block id
    std::vector<bool> m_groupComplete;
};

}  // namespace Vantrel::Data
