/*
 * Turns a parsed SVG into the PaintInfo that painting works from. MaterialData::load awaits the
 * parse through a MaterialLoader, then Fill moves the parser's geometry across, sorts out blocks
 * too small to paint, and groups the rest by colour. Ids are given only after that sorting, so
 * they run without gaps. The palette and block lists are derived from the groups on first request,
 * so they are to be asked for once loading is over.
 */
#include "coloring/data/PaintInfo.h"

#include "coloring/DebugSvgInfo.h"

#include "core/Download.h"

#include "engine/core/Log.h"

#include <array>
#include <bit>
#include <cmath>
#include <unordered_map>

namespace Vantrel {

std::vector<Data::MaterialInfo>& PaintInfo::getMaterialInfo() {
    if (!_materialsInfo.empty()) return _materialsInfo;
    for (std::size_t group = 0; group < _blocksGroup.size(); ++group) {
        Data::MaterialInfo info;
        info.groupID = static_cast<int>(group);
        // front() relies on makeBlockGroup opening a group only when it has a block to put in.
        info.color = _blocksGroup[group].front().block.Color();
        _materialsInfo.push_back(info);
    }
    return _materialsInfo;
}

const std::vector<const Data::Block*>& PaintInfo::getBocks() {
    if (!_blocks.empty()) return _blocks;
    _blocks.reserve(static_cast<std::size_t>(_blocksCount));
    for (const auto& group : _blocksGroup)
        for (const Data::Block& block : group) _blocks.push_back(&block);
    return _blocks;
}

}  // namespace Vantrel

namespace Vantrel::Data {

namespace {

// Exact equality of all four channels, as floats compare.
struct ColourKey {
    std::array<float, 4> channels;
    bool operator==(const ColourKey&) const = default;
};
struct ColourHash {
    std::size_t operator()(const ColourKey& key) const {
        std::size_t hash = 0;
        for (const float channel : key.channels) {
            // 0 and -0 are one colour.
            const std::uint32_t bits = channel == 0 ? 0u : std::bit_cast<std::uint32_t>(channel);
            // Multiplying before each mix makes channel order count. Keys that compare equal must
            // also hash alike, or one colour could split into two groups.
            hash = hash * 1000003u ^ bits;
        }
        return hash;
    }
};

// The area the block's triangles cover in document units (the world transform applied).
double DocumentArea(const TessellatedGeometry& geometry) {
    const engine::svg::Transform2D& m = geometry.worldTransform;
    // Area scales by the absolute determinant; translation has no part in it. With m00 = 2, m11 =
    // 3 and no skew it is 6, so the triangle (0,0), (1,0), (0,1) has cross 1 and area 1 * 0.5 * 6
    // = 3.
    const double determinant =
        std::abs(static_cast<double>(m.m00) * m.m11 - static_cast<double>(m.m01) * m.m10);
    double twice = 0;
    const auto& v = geometry.vertices;
    for (std::size_t i = 0; i + 2 < geometry.indices.size(); i += 3) {
        const std::size_t a = geometry.indices[i], b = geometry.indices[i + 1], c = geometry.indices[i + 2];
        // A triangle that names a missing vertex adds no area rather than reading past the list.
        if (a >= v.size() || b >= v.size() || c >= v.size()) continue;
        const double cross = (static_cast<double>(v[b].x) - v[a].x) * (static_cast<double>(v[c].y) - v[a].y) -
                             (static_cast<double>(v[b].y) - v[a].y) * (static_cast<double>(v[c].x) - v[a].x);
        // Absolute per triangle, so opposite windings add up instead of cancelling.
        twice += std::abs(cross);
    }
    return twice * 0.5 * determinant;
}

bool Paintable(const SvgBlockInfo& block) {
    const Rect& bounds = block.geomery.unclippedBounds;
    return bounds.width > 0 && bounds.height > 0 &&
           DocumentArea(block.geomery) >= MaterialData::kMinBlockArea;
}

}  // namespace

// The coroutine works on this loader's members, so the loader must outlive the task;
// MaterialData::load keeps it in its own frame while it waits.
engine::Task<> MaterialLoader::load() {
    _parser = SvgParserFactory::Parser(_svg);
    auto parse = _parser->Parse(_svg);
    co_await std::move(parse);
}

std::vector<std::vector<Block>> MaterialData::makeBlockGroup(std::vector<SvgBlockInfo> blockGeoms) {
    std::vector<std::vector<Block>> groups;
    std::unordered_map<ColourKey, int, ColourHash> groupOfColour;
    for (std::size_t i = 0; i < blockGeoms.size(); ++i) {
        const Rgba& c = blockGeoms[i].Color();
        // groups.size() is the id a new colour would get, and is ignored when the colour is known.
        // Red, blue, red gives group 0 with blocks 0 and 2, and group 1 with block 1.
        const auto [found, added] =
            groupOfColour.try_emplace(ColourKey{{c.r, c.g, c.b, c.a}}, static_cast<int>(groups.size()));
        if (added) groups.emplace_back();
        groups[static_cast<std::size_t>(found->second)].push_back(
            Block{found->second, static_cast<int>(i), std::move(blockGeoms[i])});
    }
    return groups;
}

void MaterialData::Fill(AbsSvgParser& parser) {
    _painInfo._rect = parser._sceneViewport;
    _painInfo._lines = std::move(parser._lineGeoms);
    _painInfo._withoutBlocks = std::move(parser._withoutBlockGeoms);
    std::vector<SvgBlockInfo> blocks;
    blocks.reserve(parser._blockGeoms.size());
    // keptBefore[i]: the paintable blocks among the first i.
    std::vector<int> keptBefore{0};
    for (SvgBlockInfo& block : parser._blockGeoms) {
        if (Paintable(block))
            blocks.push_back(std::move(block));
        else
            _painInfo._withoutBlocks.push_back(std::move(block.geomery));
        // The list ends up one entry longer than the parsed blocks. For kept, dropped, kept it is
        // 0, 1, 1, 2, so an outline that followed two parsed blocks now follows one.
        keptBefore.push_back(static_cast<int>(blocks.size()));
    }
    for (const int before : parser._lineBlockCounts)
        _painInfo._lineBlockCounts.push_back(keptBefore[static_cast<std::size_t>(before)]);
    // Moving elements out leaves the parser's list at its old length, so the difference is the
    // number turned into decoration.
    if (blocks.size() != parser._blockGeoms.size())
        engine::Log::Warning("svg {}: {} blocks too small to tap are drawn as decoration",
                             parser._svgInfo._id, parser._blockGeoms.size() - blocks.size());
    _painInfo._blocksCount = static_cast<int>(blocks.size());
    _painInfo._blocksGroup = makeBlockGroup(std::move(blocks));
    if (_painInfo._blocksCount == 0) _painInfo._loadError = "the picture has nothing to paint";
}

engine::Task<> MaterialData::load(std::optional<SvgInfo> svg, std::function<void()> loadFinish) {
    const std::int64_t start = Ambermoss::Utils::Common::getTimesTamp();
    if (!svg) {
        _painInfo._loadError = "the picture's document is missing";
    } else {
        MaterialLoader loader(*svg);
        auto loading = loader.load();
        co_await std::move(loading);
        AbsSvgParser& parser = *loader.Parser();
        if (parser.outcome == AbsSvgParser::Outcome::Parsed)
            Fill(parser);
        else
            _painInfo._loadError = parser.error.empty() ? "the document cannot be drawn" : parser.error;
    }
    // Tested after both branches because Fill can set the error too.
    if (!_painInfo._loadError.empty())
        engine::Log::Error("svg {}: cannot be painted: {}", svg ? svg->_id : std::string("picture"),
                           _painInfo._loadError);
    DebugSvgInfo::debug_loadTime = Ambermoss::Utils::Common::getTimesTamp() - start;
    // Runs last, so the callback finds the picture or its error in place.
    if (loadFinish) loadFinish();
}

}  // namespace Vantrel::Data
