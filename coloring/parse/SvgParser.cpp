/*
 * Turns a picture's document into outlines, fillable blocks and decorative geometry on a worker
 * while a coroutine waits for it. Parse reads the number circles, tries the geometry cache, and
 * imports the document when the cache is absent or refused. An import is first converted to the
 * same record the cache stores, so both routes classify through the record form of ParseGeoms. The
 * worker writes straight into the parser and then publishes through a shared WorkState; the
 * coroutine reads the results only after that. Parsers must be owned by a shared_ptr, because the
 * work item keeps its parser alive through shared_from_this.
 */
#include "coloring/parse/SvgParser.h"

#include "core/ColorEggPerf.h"
#include "core/FileUtils.h"
#include "core/PathConstant.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/device/Device.h"
#include "engine/io/Io.h"
#include "engine/threads/WorkerPool.h"

#include <algorithm>
#include <atomic>

namespace Vantrel::Data {

namespace {

// Prefers the dedicated parse worker, then the shared pool; the local one-thread pool is created
// only when neither service is registered.
engine::WorkerPool& ParsePool() {
    if (SvgParseWorker* worker = engine::FindService<SvgParseWorker>()) return worker->Pool();
    if (engine::WorkerPool* pool = engine::FindService<engine::WorkerPool>()) return *pool;
    static engine::WorkerPool own(1);
    return own;
}

// What the worker hands back besides the parser's own fields, written before the flag.
struct WorkState {
    // The fields below are plain, not atomic: they must be complete before the flag rises, and the
    // waiting side must not read them earlier.
    std::atomic<int> flag{0};
    enum class Result { Parsed, BadCache, ArtworkError } result = Result::ArtworkError;
    std::string why;
    bool published = false;  // the worker's own record that it published

    void Publish(Result outcome, std::string reason = {}) {
        // Only the first call counts, so PublishOnExit does nothing after a normal publish. A
        // second increment would take the flag to 2, which Published does not accept, and a wait
        // that had not yet seen 1 would never end.
        if (published) return;
        published = true;
        result = outcome;
        why = std::move(reason);
        flag.fetch_add(1, std::memory_order_release);
    }
    [[nodiscard]] bool Published() {
        // Exchanging 1 for 1 leaves the flag unchanged and serves as an acquire read paired with
        // the release in Publish. A failed exchange overwrites the expected value, so it is set
        // afresh on each call.
        int one = 1;
        return flag.compare_exchange_strong(one, 1, std::memory_order_acquire, std::memory_order_acquire);
    }
};

// A process reset restores the default alphas here and clears the flag below, so the next
// InitClassValues reads the thumbnail alpha again.
[[maybe_unused]] const bool kResetRegistered = engine::RegisterProcessReset(engine::ResetStage::Values, [] {
    ExtendSvgParser::ALPHA = 0.82f;
    ExtendSvgParser::ALPHA_BLACK = Rgba{0, 0, 0, 0.82f};
});
bool g_classValuesSet = false;
[[maybe_unused]] const bool kFlagResetRegistered =
    engine::RegisterProcessReset(engine::ResetStage::Values, [] { g_classValuesSet = false; });

// Publishes the failure when the work item ends (or throws) without having published.
struct PublishOnExit {
    WorkState& state;
    WorkState::Result failure;
    ~PublishOnExit() { state.Publish(failure, "the work item stopped early"); }
};

}  // namespace

// ---- AbsSvgParser -----------------------------------------------------------------------

void AbsSvgParser::ClearResults() {
    // The viewport is left alone: the callers set it before ParseGeoms, which begins by clearing
    // these lists.
    _lineGeoms.clear();
    _lineBlockCounts.clear();
    _lineGroupGeoms.clear();
    _blockGeoms.clear();
    _withoutBlockGeoms.clear();
}

void AbsSvgParser::ReadConfig() {
    // The circles are optional. A missing or unreadable file leaves this false, and ClassifyNode
    // then ignores whatever _config still holds.
    _existConfig = false;
    const std::string path = PathConstant::GetSvgConfigPathProxy(_svgInfo._id);
    if (path.empty() || !engine::io::IsFile(path)) return;
    const std::optional<std::string> text = FileUtils::LoadTextFromPath(path);
    if (!text) return;
    if (std::optional<SvgConfig> config = SvgConfig::Decode(*text)) {
        _config = std::move(*config);
        _existConfig = true;
    } else {
        engine::Log::Warning("svg {}: the number circles in {} do not decode; labels are placed by shape",
                             _svgInfo._id, path);
    }
}

engine::Task<> AbsSvgParser::Parse(SvgInfo svgInfo) {
    _svgInfo = std::move(svgInfo);
    outcome = Outcome::Pending;
    ReadConfig();
    const std::string cachePath = PathConstant::GetSvgConvertPath(_svgInfo._id);
    // An empty path means the id gave no usable file name, so the parse ends before either the
    // cache or the document is touched.
    if (cachePath.empty()) {
        outcome = Outcome::ArtworkError;
        error = "the picture id cannot name a file";
        co_return;
    }
    // Only a cache that was read, checked and classified ends the parse here; a refused one has
    // been reported and falls through to the import, which writes to the same path.
    if (engine::io::IsFile(cachePath)) {
        auto cached = DoParserSvgConvert(cachePath);
        const bool fromCacheOk = co_await std::move(cached);
        if (fromCacheOk) co_return;
    }
    auto imported = DoParserSvg(cachePath);
    co_await std::move(imported);
}

// The angle limit works out as the longer viewport side divided by targetResolution, but at least
// 0.1: a side of 1000 at resolution 20 gives 50, a side of 1 gives 0.05 and is raised to 0.1.
// _sceneViewport must therefore be set before this is called.
engine::svg::TessellationOptions AbsSvgParser::GenTessellationOptions(float targetResolution) const {
    const float size = std::max(_sceneViewport.width, _sceneViewport.height);
    engine::svg::TessellationOptions options;
    options.maxCordDeviation = 1.0f;
    options.maxTanAngleDeviation = std::max(0.1f, size / 100.0f / targetResolution * 100.0f);
    options.samplingStepSize = 0.01f;
    options.stepDistance = 3.4028235e38f;
    return options;
}

engine::Task<bool> AbsSvgParser::DoParserSvgConvert(std::string svgCovertPath) {
    auto state = std::make_shared<WorkState>();
    // The worker gets its own copy of the text to compare with the cache's stamp; an absent
    // document is compared as empty text.
    auto document = std::make_shared<const std::string>(_svgInfo._svgAsset.value_or(std::string()));
    (void)ParsePool().Run([self = shared_from_this(), state, document, path = svgCovertPath] {
        // Every way out of the work item, an exception included, must raise the flag, or the
        // coroutine below would wait forever.
        const PublishOnExit guard{*state, WorkState::Result::BadCache};
        auto bytes = engine::io::ReadBytes(path);
        if (!bytes) return state->Publish(WorkState::Result::BadCache, bytes.GetError().Message());
        // One arena for the whole record, in one block about the size the decoded record takes (its
        // floats as stored, its indices four bytes each): its thousands of arrays cost no
        // allocation each, and the worker's heap is not grown and trimmed a few kilobytes at a time.
        google::protobuf::ArenaOptions options;
        // A file of 1,000,000 bytes starts with a block of 2,000,000; one of 1,000 bytes gets the
        // minimum of 4,096.
        options.start_block_size = std::max<std::size_t>(2 * bytes->size(), 4096);
        options.max_block_size = options.start_block_size;
        google::protobuf::Arena arena(options);
        auto& record = *google::protobuf::Arena::CreateMessage<SvgConvert::SvgConvert>(&arena);
        if (!record.ParseFromArray(bytes->data(), static_cast<int>(bytes->size())))
            return state->Publish(WorkState::Result::BadCache, "not a geometry record");
        // The record is checked before its viewport and geometry are read, so a damaged file ends
        // as a bad cache and leads to an import.
        if (engine::Status checked = SvgConvert::SvgConvertUtil::Check(record); !checked)
            return state->Publish(WorkState::Result::BadCache, checked.GetError().Message());
        if (!SvgConvert::SvgConvertUtil::MatchesDocument(record, *document))
            return state->Publish(WorkState::Result::BadCache, "made from another version of the document");
        self->_sceneViewport = {record.sceneviewport(0), record.sceneviewport(1), record.sceneviewport(2),
                                record.sceneviewport(3)};
        if (engine::Status parsed = self->ParseGeoms(record.data()); !parsed)
            return state->Publish(WorkState::Result::BadCache, parsed.GetError().Message());
        state->Publish(WorkState::Result::Parsed);
    });
    // The wait holds only the shared state, which outlives whichever side finishes first.
    auto published = engine::WaitUntil([state] { return state->Published(); });
    co_await published;
    if (state->result == WorkState::Result::Parsed) {
        outcome = Outcome::Parsed;
        fromCache = true;
        co_return true;
    }
    engine::Log::Warning("svg {}: geometry cache {} is not usable ({}); importing the document again",
                         _svgInfo._id, svgCovertPath, state->why);
    // Removing the refused file keeps the next opening from trying it again should the import fail
    // to replace it. A failed delete is only logged, and the import still goes ahead.
    if (engine::Status deleted = engine::io::DeleteFile(svgCovertPath); !deleted)
        engine::Log::Error("svg {}: cannot delete {}: {}", _svgInfo._id, svgCovertPath,
                           deleted.GetError().Message());
    co_return false;
}

engine::Task<> AbsSvgParser::DoParserSvg(std::string svgCovertPath) {
    if (!_svgInfo._svgAsset || _svgInfo._svgAsset->empty()) {
        outcome = Outcome::ArtworkError;
        error = "the picture has no document";
        co_return;
    }
    auto state = std::make_shared<WorkState>();
    auto document = std::make_shared<const std::string>(*_svgInfo._svgAsset);
    engine::svg::ImportOptions options;
    // A device that reports no positive dpi leaves the importer's default in place.
    if (const float dpi = engine::Device::Dpi(); dpi > 0) options.dpi = dpi;
    (void)ParsePool().Run([self = shared_from_this(), state, document, options, path = svgCovertPath] {
        const PublishOnExit guard{*state, WorkState::Result::ArtworkError};
        engine::Result<engine::svg::SceneInfo> info = engine::svg::Import(*document, options);
        if (!info) return state->Publish(WorkState::Result::ArtworkError, info.GetError().Message());
        // This must come before the conversion, because GenTessellationOptions derives its angle
        // limit from the viewport.
        self->_sceneViewport = info->viewport;
        SvgConvert::SvgConvert record =
            SvgConvert::SvgConvertUtil::To(SvgConvert::SvgConvertUtil::kVersion, *info,
                                           self->GenTessellationOptions(DEFAULT_TARGET_RESOLUTION));
        // The stamp ties the record to this exact text; MatchesDocument tests it at the next
        // opening, so a changed document is imported again.
        SvgConvert::SvgConvertUtil::Stamp(record, *document);
        if (engine::Status parsed = self->ParseGeoms(record.data()); !parsed)
            return state->Publish(WorkState::Result::ArtworkError, parsed.GetError().Message());
        // From here on the frame loop may read the parser, so the rest of the work item uses only
        // the record, the path and its own locals.
        state->Publish(WorkState::Result::Parsed);
        // After the flag: the frame loop goes on while the file is written, under a temporary
        // name renamed into place, so a reader never meets half a file.
        std::string bytes;
        // The picture is already published, so a failure here or in the write costs only the
        // cache, and a later opening imports the document again.
        if (!record.SerializeToString(&bytes)) return;
        const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
        if (engine::Status written = engine::io::WriteBytes(path, {data, bytes.size()}); !written)
            engine::Log::Error("svg: cannot write the geometry cache {}: {}", path,
                               written.GetError().Message());
    });
    auto published = engine::WaitUntil([state] { return state->Published(); });
    co_await published;
    if (state->result == WorkState::Result::Parsed) {
        outcome = Outcome::Parsed;
        fromCache = false;
    } else {
        outcome = Outcome::ArtworkError;
        error = state->why;
        engine::Log::Error("svg {}: the document cannot be drawn: {}", _svgInfo._id, error);
    }
}

// ---- ExtendSvgParser --------------------------------------------------------------------

void ExtendSvgParser::InitClassValues() {
    // Runs once until a process reset. The alphas are plain statics that the worker reads while
    // classifying, so they have to be set before a parse starts.
    if (g_classValuesSet) return;
    g_classValuesSet = true;
    ALPHA = Vantrel::ColorEgg::ColorEggPerf::getThumbAlpha();
    ALPHA_BLACK = Rgba{0, 0, 0, ALPHA};
}

namespace {
bool NearlyEqual(const Rgba& a, const Rgba& b) {
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    // Compares the squared distance over all four channels, so colours must lie within 0.00001 of
    // each other. One step of 1/255 in a single channel gives about 0.000015 and already differs,
    // as does black at half alpha.
    return dr * dr + dg * dg + db * db + da * da < 1e-10f;
}
}  // namespace

bool ExtendSvgParser::IsBlackColor(const Rgba& color) { return NearlyEqual(color, Rgba{0, 0, 0, 1}); }
bool ExtendSvgParser::IsWhiteColor(const Rgba& color) { return NearlyEqual(color, Rgba{1, 1, 1, 1}); }

void ExtendSvgParser::UpdateBlackAlpha(std::vector<TessellatedGeometry>& geometryList) {
    for (TessellatedGeometry& geometry : geometryList) geometry.color = ALPHA_BLACK;
}

// Sorts one node's geometries into the result lists, with the first geometry's colour deciding how
// the whole node is treated. Calls must follow document order, because the block order and the
// outline positions are built up from one call to the next.
void ExtendSvgParser::ClassifyNode(const std::string* key, std::vector<TessellatedGeometry> geometries) {
    if (geometries.empty()) return;
    // An opaque black first geometry makes the whole node decorative: all its geometries, whatever
    // their colour, take ALPHA_BLACK and none becomes an outline or a block.
    if (IsBlackColor(geometries.front().color)) {
        UpdateBlackAlpha(geometries);
        for (TessellatedGeometry& geometry : geometries) _withoutBlockGeoms.push_back(std::move(geometry));
        return;
    }
    // In a node that starts white, everything but the black geometries is decorative, so no
    // circles are looked up for it.
    const bool white = IsWhiteColor(geometries.front().color);
    const std::vector<SvgConfig::NumCircleInfo>* circles =
        !white && _existConfig && key ? _config.CirclesOf(*key) : nullptr;
    // Circles are used all or none. Equal counts also keep the index k in range, since it grows by
    // at most one per geometry.
    const bool useCircles = circles && circles->size() == geometries.size();
    std::size_t k = 0;
    std::vector<std::size_t> outlines;
    std::vector<TessellatedGeometry> decorative;
    for (TessellatedGeometry& geometry : geometries) {
        const Rgba& c = geometry.color;
        // Alpha is not considered here, so a node starting with half-transparent black, which
        // IsBlackColor refuses, still yields outlines.
        if (c.r <= 0 && c.g <= 0 && c.b <= 0) {
            // The position is taken before the push, so it is the index the outline is about to
            // get; an index stays valid when the vector reallocates.
            outlines.push_back(_lineGeoms.size());
            _lineGeoms.push_back(std::move(geometry));
            // An outline met after three blocks stores 3, and one met after two more stores 5. The
            // count runs over all nodes so far, so the values never decrease.
            _lineBlockCounts.push_back(static_cast<int>(_blockGeoms.size()));
        } else if (white) {
            decorative.push_back(std::move(geometry));
        } else {
            SvgBlockInfo block;
            block.geomery = std::move(geometry);
            if (useCircles) {
                block.hasNumInfo = true;
                block.x = (*circles)[k].x;
                block.y = (*circles)[k].y;
                block.r = (*circles)[k].r;
            }
            _blockGeoms.push_back(std::move(block));
            ++k;
        }
    }
    // Nodes without outlines add no list, so positions in _lineGroupGeoms do not correspond to
    // node numbers.
    if (!outlines.empty()) _lineGroupGeoms.push_back(std::move(outlines));
    for (TessellatedGeometry& geometry : decorative) _withoutBlockGeoms.push_back(std::move(geometry));
}

engine::Status ExtendSvgParser::ParseGeoms(
    const google::protobuf::RepeatedPtrField<SvgConvert::Geometry>& listData) {
    ClearResults();
    // Room in the lists most geometries join (the black ones are outlines, the others blocks at
    // most), so thousands of blocks are not moved again and again as the lists grow.
    std::size_t black = 0, coloured = 0;
    for (const SvgConvert::Geometry& node : listData)
        for (const SvgConvert::Geo& geo : node.geolist()) {
            // A geometry with fewer than three colour values is counted as coloured, which avoids
            // reading past its colour list. The counts only size the reservations; ClassifyNode
            // makes the real choice.
            const bool isBlack =
                geo.color_size() >= 3 && geo.color(0) <= 0 && geo.color(1) <= 0 && geo.color(2) <= 0;
            ++(isBlack ? black : coloured);
        }
    _lineGeoms.reserve(black);
    _lineBlockCounts.reserve(black);
    _blockGeoms.reserve(coloured);
    for (const SvgConvert::Geometry& node : listData)
        ClassifyNode(&node.key(), SvgConvert::SvgConvertUtil::To(node.geolist()));
    return {};
}

engine::Status ExtendSvgParser::ParseGeoms(
    const SvgConvert::NodeIds& nodeMap, const std::vector<std::shared_ptr<engine::svg::SceneNode>>& nodes) {
    ClearResults();
    const engine::svg::TessellationOptions options = GenTessellationOptions(DEFAULT_TARGET_RESOLUTION);
    for (const auto& node : nodes) {
        const std::string* key = nullptr;
        // The map is searched by node identity to recover the id. A node that is not in it keeps a
        // null key and gets no circles; a found key points into nodeMap, which must stay unchanged
        // during the call.
        for (const auto& [id, candidate] : nodeMap)
            if (candidate == node) {
                key = id.empty() ? nullptr : &id;
                break;
            }
        ClassifyNode(key, engine::svg::Tessellate(*node, options));
    }
    return {};
}

// ---- GroupSvgParser ---------------------------------------------------------------------

engine::Status GroupSvgParser::ParseGeoms(const SvgConvert::NodeIds&,
                                          const std::vector<std::shared_ptr<engine::svg::SceneNode>>& nodes) {
    ClearResults();
    // The first two nodes are read by position, so fewer are refused; any further nodes are
    // ignored.
    if (nodes.size() < 2) return engine::Error("a group picture needs a block node and a line node");
    const engine::svg::TessellationOptions options = GenTessellationOptions(DEFAULT_TARGET_RESOLUTION);
    _lineGeoms = engine::svg::Tessellate(*nodes[1], options);
    for (TessellatedGeometry& geometry : engine::svg::Tessellate(*nodes[0], options)) {
        SvgBlockInfo block;
        block.geomery = std::move(geometry);
        _blockGeoms.push_back(std::move(block));
    }
    // All outlines lie after all blocks: with 12 blocks and 3 outlines the list becomes 12, 12,
    // 12. It must stay as long as _lineGeoms.
    _lineBlockCounts.assign(_lineGeoms.size(), static_cast<int>(_blockGeoms.size()));
    return {};
}

engine::Status GroupSvgParser::ParseGeoms(const google::protobuf::RepeatedPtrField<SvgConvert::Geometry>&) {
    ClearResults();
    return engine::Error("a group picture cannot be read from the geometry cache");
}

// ---- SvgParserFactory -------------------------------------------------------------------

std::shared_ptr<AbsSvgParser> SvgParserFactory::Parser(const SvgInfo& info) {
    // The alphas are set before a parser is handed out, so they are in place when its worker
    // starts classifying. Any type other than TYPE_GROUP gets the extend parser.
    ExtendSvgParser::InitClassValues();
    if (info._svgType == SvgInfo::TYPE_GROUP) return std::make_shared<GroupSvgParser>();
    return std::make_shared<ExtendSvgParser>();
}

}  // namespace Vantrel::Data
