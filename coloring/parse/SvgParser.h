#pragma once
// The parse of one vector picture: its number circles, then its geometry, from the geometry
// cache when a good one exists, else imported and tessellated on a worker (which then writes the
// cache), and the classification of every geometry into outlines, decorative geometry and
// fillable blocks. The worker publishes by raising a flag from 0 to 1 after its results; the
// frame loop polls the flag once per frame and reads the results only after it saw 1. Every
// failure on the worker publishes too: a bad cache is deleted and the picture imported again, a
// document that cannot be imported ends the parse with the artwork error.

#include "coloring/cache/SvgConvertUtil.h"
#include "coloring/parse/SvgConfig.h"
#include "coloring/parse/SvgInfo.h"

#include "engine/core/Result.h"
#include "engine/core/Task.h"
#include "engine/svg/Svg.h"
#include "engine/threads/WorkerPool.h"

#include <memory>
#include <string>
#include <vector>

namespace Vantrel::Data {

using TessellatedGeometry = engine::svg::Geometry;
using engine::svg::Rect;
using engine::svg::Rgba;

// One fillable block as the parse delivers it.
struct SvgBlockInfo {
    TessellatedGeometry geomery;
    bool hasNumInfo = false;
    float x = 0;  // the configured circle, in document coordinates (y down); only with hasNumInfo
    float y = 0;
    float r = 0;

    [[nodiscard]] const Rgba& Color() const { return geomery.color; }
    [[nodiscard]] const engine::svg::Transform2D& WorldTransform() const { return geomery.worldTransform; }
};

// The number label of one block, in board coordinates.
struct ColorNumInfo {
    float x = 0;
    float y = 0;
    float r = 0;
    int num = 0;  // group id + 1
    bool active = true;
};

class AbsSvgParser : public std::enable_shared_from_this<AbsSvgParser> {
public:
    static constexpr float DEFAULT_TARGET_RESOLUTION = 20;

    enum class Outcome { Pending, Parsed, ArtworkError };

    virtual ~AbsSvgParser() = default;

    // Multi-frame. When it ends, outcome says whether the results below are the picture's.
    [[nodiscard]] engine::Task<> Parse(SvgInfo svgInfo);
    [[nodiscard]] engine::svg::TessellationOptions GenTessellationOptions(float targetResolution) const;

    // The scene form, over the importer's nodes (each tessellated on its own).
    virtual engine::Status ParseGeoms(const SvgConvert::NodeIds& nodeMap,
                                      const std::vector<std::shared_ptr<engine::svg::SceneNode>>& nodes) = 0;
    // The record form, over the cache record's top-level node records.
    virtual engine::Status ParseGeoms(
        const google::protobuf::RepeatedPtrField<SvgConvert::Geometry>& listData) = 0;

    Rect _sceneViewport;
    std::vector<TessellatedGeometry> _lineGeoms;
    // For each entry of _lineGeoms, how many fillable blocks the parse order put before it: where
    // the outline lies among the blocks in the document's drawing order.
    std::vector<int> _lineBlockCounts;
    // The outlines of each node that has any, one list per node, as positions in _lineGeoms (a
    // second copy of every outline would cost each opening as much again).
    std::vector<std::vector<std::size_t>> _lineGroupGeoms;
    std::vector<SvgBlockInfo> _blockGeoms;
    std::vector<TessellatedGeometry> _withoutBlockGeoms;
    SvgInfo _svgInfo;
    bool _existConfig = false;
    SvgConfig _config;

    Outcome outcome = Outcome::Pending;
    std::string error;       // with ArtworkError
    bool fromCache = false;  // the results came from the geometry cache

protected:
    void ClearResults();
    // true: the cache held this document's geometry and it was classified.
    [[nodiscard]] engine::Task<bool> DoParserSvgConvert(std::string svgCovertPath);
    [[nodiscard]] engine::Task<> DoParserSvg(std::string svgCovertPath);

private:
    void ReadConfig();
};

class ExtendSvgParser final : public AbsSvgParser {
public:
    // The thumbnail alpha, read once (on the main thread, by the factory's first parser).
    static inline float ALPHA = 0.82f;
    static inline Rgba ALPHA_BLACK{0, 0, 0, 0.82f};
    static void InitClassValues();

    [[nodiscard]] static bool IsBlackColor(const Rgba& color);
    [[nodiscard]] static bool IsWhiteColor(const Rgba& color);
    static void UpdateBlackAlpha(std::vector<TessellatedGeometry>& geometryList);

    engine::Status ParseGeoms(const SvgConvert::NodeIds& nodeMap,
                              const std::vector<std::shared_ptr<engine::svg::SceneNode>>& nodes) override;
    engine::Status ParseGeoms(
        const google::protobuf::RepeatedPtrField<SvgConvert::Geometry>& listData) override;

private:
    // key: nothing for a node that gets no circles.
    void ClassifyNode(const std::string* key, std::vector<TessellatedGeometry> geometries);
};

// Two nodes: the first one's geometry are the blocks, the second one's the line art. Nothing
// makes a descriptor of its kind, so the game never chooses it.
class GroupSvgParser final : public AbsSvgParser {
public:
    engine::Status ParseGeoms(const SvgConvert::NodeIds& nodeMap,
                              const std::vector<std::shared_ptr<engine::svg::SceneNode>>& nodes) override;
    engine::Status ParseGeoms(
        const google::protobuf::RepeatedPtrField<SvgConvert::Geometry>& listData) override;
};

// The one thread every picture's parse runs on, made by the coloring module. A thread's heap keeps
// what it once held: on a thread of the shared pool that never decoded a picture, the decode pays
// for every page of its memory afresh (two to three times the decode itself), while here the next
// opening reuses what the last picture freed when its page closed.
class SvgParseWorker {
public:
    [[nodiscard]] engine::WorkerPool& Pool() { return m_pool; }

private:
    engine::WorkerPool m_pool{1};
};

class SvgParserFactory {
public:
    [[nodiscard]] static std::shared_ptr<AbsSvgParser> Parser(const SvgInfo& info);
};

}  // namespace Vantrel::Data
