#pragma once
// One vector picture loaded for painting: the parse run inside a multi-frame task, and its
// fillable blocks grouped by exact colour into the numbered colours the player paints by. Group
// ids follow the order in which each colour first occurs in the parse order (node by node,
// geometry by geometry), and a block's id is its position among the picture's paintable blocks,
// so both are the same on every opening of the same document, which the saved progress relies on.

#include "coloring/parse/SvgParser.h"

#include "engine/core/Task.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vantrel::Data {

// One fillable block.
struct Block {
    int groupID = 0;
    int blockID = 0;
    SvgBlockInfo block;
};

// The palette entry of one colour group; its position in the palette list is its group id.
struct MaterialInfo {
    int groupID = 0;
    Rgba color;  // of the group's first block
    float progressValue = 0;
    bool isSelected = false;
    bool isCompleted = false;
};

}  // namespace Vantrel::Data

namespace Vantrel {

class PaintInfo {
public:
    Data::Rect _rect;  // the document viewport
    std::vector<Data::TessellatedGeometry> _lines;
    // For each outline, how many blocks come before it in the document's drawing order.
    std::vector<int> _lineBlockCounts;
    std::vector<Data::TessellatedGeometry> _withoutBlocks;
    // Indexed by group id (0 to G - 1); each list in ascending block id.
    std::vector<std::vector<Data::Block>> _blocksGroup;
    int _blocksCount = 0;
    // Why the picture cannot be painted (the document is missing or cannot be drawn, or it has
    // nothing to paint); empty once it is loaded.
    std::string _loadError;

    // Built on the first call and kept: its entries change during play and are shared with the
    // palette.
    [[nodiscard]] std::vector<Data::MaterialInfo>& getMaterialInfo();
    // Every block in group order (group 0's in ascending block id, then group 1's, ...), which
    // is not block-id order. Points into _blocksGroup.
    [[nodiscard]] const std::vector<const Data::Block*>& getBocks();
    [[nodiscard]] bool IsLoaded() const { return _loadError.empty(); }

private:
    std::vector<Data::MaterialInfo> _materialsInfo;
    std::vector<const Data::Block*> _blocks;
};

}  // namespace Vantrel

namespace Vantrel::Data {

// The parse of one picture as a task.
class MaterialLoader {
public:
    explicit MaterialLoader(SvgInfo svg) : _svg(std::move(svg)) {}
    [[nodiscard]] engine::Task<> load();
    [[nodiscard]] const std::shared_ptr<AbsSvgParser>& Parser() const { return _parser; }

private:
    SvgInfo _svg;
    std::shared_ptr<AbsSvgParser> _parser;
};

class MaterialData {
public:
    // Blocks smaller than this (document units squared), or with an empty side to their bounds,
    // could never be hit by a tap, so the picture could never be finished: they are drawn as
    // decorative geometry instead.
    static constexpr float kMinBlockArea = 0.01f;

    // Multi-frame. Without a descriptor (the document file was missing), or when the parse fails or
    // leaves nothing to paint, the picture gets its _loadError. loadFinish runs once at the end
    // either way.
    [[nodiscard]] engine::Task<> load(std::optional<SvgInfo> svg, std::function<void()> loadFinish);
    // The colour grouping: exact colour, groups numbered in order of first occurrence.
    [[nodiscard]] static std::vector<std::vector<Block>> makeBlockGroup(std::vector<SvgBlockInfo> blockGeoms);
    [[nodiscard]] PaintInfo& getPaintInfo() { return _painInfo; }

private:
    void Fill(AbsSvgParser& parser);

    PaintInfo _painInfo;
};

}  // namespace Vantrel::Data
