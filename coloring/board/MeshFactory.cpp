/*
 * Builds the board's objects from a parsed picture and fits them to the screen. ImageBorad finds
 * or makes the child objects and starts MeshFactory, whose build runs as a task over several
 * frames: the blocks first, each with mesh, collider, label and batch slot, then the outlines and
 * decoration. When the build ends, its callback makes ImageControl work out scale and offset,
 * applies them to the group and passes the label table to the number layer. Sizes and conversions
 * therefore hold meaningful values only after that callback has run.
 */
#include "coloring/board/MeshFactory.h"

#include "coloring/DebugSvgInfo.h"
#include "coloring/board/NumberControl.h"
#include "coloring/board/VectorUtilsExt.h"

#include "core/Download.h"
#include "paint/canvas/GameShaders.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/device/Device.h"
#include "engine/gfx/Gfx.h"
#include "engine/io/Io.h"
#include "engine/physics2d/Physics2D.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Vantrel {

namespace {

const int kMainTex = engine::Shader::PropertyToID("_MainTex");
constexpr engine::Vector2 kPatternScale{50.0f, 50.0f};
// FillMesh indexes with 16 bits.
constexpr std::size_t kMaxMeshVertices = 65535;

// A steady clock suits measuring, as changes to the system time do not move it; only differences
// between two readings mean anything.
std::int64_t Micros() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

std::shared_ptr<engine::Shader> BoardShader(std::string_view name) {
    // A missing shader is logged and replaced by a plain vertex-colour one, so the board can still
    // be built.
    if (auto shader = FindGameShader(name)) return shader;
    engine::Log::Error("vector board: no shader {}; the board draws without it", name);
    return engine::Shader::Find("Unlit/VertexColor");
}

// The highlight pattern (also what the fill animation spreads over), tiled.
std::shared_ptr<engine::Texture2D> PatternTexture() {
    // Held weakly: boards open together share one texture, it goes when its last user does, and
    // the next call loads it again.
    static std::weak_ptr<engine::Texture2D> shared;
    if (auto texture = shared.lock()) return texture;
    std::shared_ptr<engine::Texture2D> texture;
    const auto path = engine::Folders::Assets() / "Textures/tile0.png";
    if (auto bytes = engine::io::ReadBytes(path)) {
        texture = engine::Texture2D::Create(1, 1);
        if (!texture->LoadImage(*bytes)) texture.reset();
    }
    // Reached both when the file cannot be read and when its bytes do not decode; a plain light
    // grey square then stands in.
    if (!texture) {
        engine::Log::Warning("vector board: the highlight pattern {} is missing", path.string());
        texture = engine::Texture2D::Filled(2, 2, engine::Color32{220, 220, 220, 255});
    }
    texture->SetWrapMode(engine::TextureWrapMode::Repeat);
    texture->SetName("BlockPattern");
    shared = texture;
    return texture;
}

}  // namespace

// ---- MeshFactory ------------------------------------------------------------------------------

void MeshFactory::Awake() {
    // Whatever is already set is kept. The order counts: the pattern must exist before the ready
    // material takes it, and the animation material before its shader is read.
    if (!_meshbg_texture) _meshbg_texture = PatternTexture();
    if (!_fillMat) _fillMat = engine::Material::Create(BoardShader("Coloring/BlockFill"));
    if (!_unFillMat) _unFillMat = engine::Material::Create(BoardShader("Coloring/BlockUnfilled"));
    if (!_readyFillMat) {
        _readyFillMat = engine::Material::Create(BoardShader("Coloring/BlockTexture"));
        _readyFillMat->SetTexture(kMainTex, _meshbg_texture);
        _readyFillMat->SetTextureScale(kMainTex, kPatternScale);
    }
    // Uses the ready look's shader but no pattern tiling; its texture arrives in init when the
    // picture has one.
    if (!_fillTexMat) _fillTexMat = engine::Material::Create(BoardShader("Coloring/BlockTexture"));
    if (!_fillAnimMat) _fillAnimMat = engine::Material::Create(BoardShader("Coloring/ScatterFill"));
    if (!_fillTexAnimShader) _fillTexAnimShader = _fillAnimMat->GetShader();
    if (!_meshObj) {
        // Inactive, so its own components never wake; every clone is activated.
        engine::Object& meshTemplate = GetObject()->GetWorld().CreateObject("MeshTemplate", GetObject());
        meshTemplate.SetActive(false);
        meshTemplate.SetLayer(GetObject()->Layer());
        // Added after the template was switched off, so the component does not wake here.
        meshTemplate.AddComponent<Control::BlockStatus>();
        _meshObj = engine::Handle<engine::Object>(&meshTemplate);
    }
}

void MeshFactory::init(PaintInfo* paintInfo, Control::BlocksStatusControl* statusControl,
                       std::shared_ptr<engine::Texture2D> texture, std::function<void()> createObjectFinish) {
    // Both pointers are kept without ownership and used over many frames, so they must stay valid
    // until the build has finished.
    _vantrel = paintInfo;
    _statusControl = statusControl;
    _hasTexture = texture != nullptr;
    if (_hasTexture) _fillTexMat->SetTexture(kMainTex, texture);
    Control::FillAnimMatPool::GetInstance().InitPool(_fillTexAnimShader, _fillAnimMat->GetShader(), texture,
                                                     _meshbg_texture);
    _imageRect = {0, 0, paintInfo->_rect.width, paintInfo->_rect.height};
    engine::Object& blocks = GetObject()->GetWorld().CreateObject("Blocks", GetObject());
    blocks.SetLayer(GetObject()->Layer());
    m_batches = engine::Handle<Control::BlockBatches>(&blocks.AddComponent<Control::BlockBatches>());
    // Build lifts the hold at its end; until then LateUpdate skips the batches, which would
    // otherwise be rebuilt as blocks keep arriving.
    m_batches->Hold(true);
    StartTask(Build(std::move(createObjectFinish)));
}

engine::Task<> MeshFactory::Build(std::function<void()> createObjectFinish) {
    const std::int64_t start = Ambermoss::Utils::Common::getTimesTamp();
    const std::vector<const Data::Block*>& blocks = _vantrel->getBocks();
    // Sized once, before the loop, because showBlocks gives the blocks pointers into this vector
    // and growing it later would leave them dangling. Block ids must stay below _blocksCount.
    _numInfos.assign(static_cast<std::size_t>(_vantrel->_blocksCount), Data::ColorNumInfo{});
    m_blockObjStatus.reserve(blocks.size());
    m_fillMeshMicros = m_otherMicros = 0;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        showBlocks(blocks[i]->block, blocks[i]->groupID, blocks[i]->blockID);
        // The first pause comes after block 0 alone, then one after each further kBlocksPerFrame
        // blocks, which keeps the application responsive.
        if (i % kBlocksPerFrame == 0) {
            DebugSvgInfo::debug_submakeTime_1_sub_fillmesh = m_fillMeshMicros / 1000;
            DebugSvgInfo::debug_submakeTime_1_sub_other = m_otherMicros / 1000;
            co_await engine::NextFrame();
        }
    }
    DebugSvgInfo::debug_submakeTime_1_sub_fillmesh = m_fillMeshMicros / 1000;
    DebugSvgInfo::debug_submakeTime_1_sub_other = m_otherMicros / 1000;
    co_await engine::NextFrame();
    // Includes the time spent waiting for frames, so it exceeds the sum of the two partial times
    // above.
    DebugSvgInfo::debug_submakeTime_1 = Ambermoss::Utils::Common::getTimesTamp() - start;

    const std::int64_t second = Ambermoss::Utils::Common::getTimesTamp();
    // An outline lies just above the last block before it in the document, so overlapping shapes
    // cover the outlines of what they cover, as the document draws them.
    const std::vector<int>& before = _vantrel->_lineBlockCounts;
    showGeometry(
        _vantrel->_lines,
        [&](std::size_t i) {
            // With 3 blocks before it, an outline lies at -3.5 steps (-1.4e-4), between block 2 at
            // -3 steps and block 3 at -4. An outline without an entry goes in front of all blocks.
            const int drawnBefore = i < before.size() ? before[i] : _vantrel->_blocksCount;
            return -(static_cast<float>(drawnBefore) + 0.5f) * Control::BlockBatches::kDepthStep;
        },
        "Lines");
    showGeometry(
        _vantrel->_withoutBlocks, [](std::size_t) { return kDecorationDepth; }, "Decoration");
    // The last FillMesh call of the build is done, so its buffers can go.
    VectorUtilsExt::ReleaseFillBuffers();
    m_batches->Hold(false);
    // Built at once rather than in the next LateUpdate, so the batches exist when the finish
    // callback runs.
    m_batches->Rebuild();
    DebugSvgInfo::debug_submakeTime_2 = Ambermoss::Utils::Common::getTimesTamp() - second;
    if (createObjectFinish) createObjectFinish();
}

void MeshFactory::showBlocks(const Data::SvgBlockInfo& geometryPack, int groupID, int blockID) {
    const std::int64_t fillStart = Micros();
    auto mesh = engine::Mesh::Create();
    VectorUtilsExt::FillMesh(*mesh, std::span(&geometryPack.geomery, 1), 1, _imageRect, true);
    const std::int64_t objectStart = Micros();
    m_fillMeshMicros += objectStart - fillStart;

    engine::World& world = GetObject()->GetWorld();
    engine::Object& object = world.Instantiate(*_meshObj.Get(), GetObject());
    object.SetName("Block");
    object.GetTransform().SetLocalPosition({0, 0, Control::BlockBatches::DepthOf(blockID)});
    object.SetActive(true);
    object.AddComponent<engine::MeshCollider2D>().SetMesh(*mesh);

    auto& block = *object.GetComponent<Control::BlockStatus>();
    block.SetMesh(mesh);
    // No animation material is given: the block borrows one from the pool when its animation
    // starts, so idle blocks cost none.
    block.setMaterial(_hasTexture ? _fillTexMat : _fillMat, _readyFillMat, _unFillMat, nullptr);
    block.setID(groupID, blockID);
    block.SetGeometryList(std::span(&geometryPack.geomery, 1));

    Data::ColorNumInfo& label = _numInfos[static_cast<std::size_t>(blockID)];
    // Document y runs down and picture y runs up, so y is flipped: at height 1000, a label at 200
    // moves to 800. The radius shrinks to 0.3 of the given one, and numbers start at 1 for group
    // 0.
    if (geometryPack.hasNumInfo)
        label = {geometryPack.x, _imageRect.height - geometryPack.y, geometryPack.r * 0.3f, groupID + 1,
                 true};
    else
        label = createBlockNumber(*mesh, groupID);
    block.setNumData(&label);

    Control::BlockBatches& batches = *m_batches.Get();
    // The mesh is moved away here, so the collider, the block and the label search must have used
    // it before.
    block.SetBatch(&batches, batches.Add(std::move(mesh), Control::BlockBatches::DepthOf(blockID)));
    // Comes after all the setters: registering files the block by its group, looks its id up in
    // the saved fills, shows a material through the batch slot and may switch the label off.
    _statusControl->regiesterStatus(block);
    m_blockObjStatus.emplace_back(&block);
    m_otherMicros += Micros() - objectStart;
}

// Places a number where the picture gives none: in the mesh triangle with the largest inscribed
// circle, which favours roomy triangles over long thin ones.
Data::ColorNumInfo MeshFactory::createBlockNumber(const engine::Mesh& mesh, int groupID) {
    const std::vector<engine::Vector3>& p = mesh.Vertices();
    const std::vector<std::uint32_t>& t = mesh.Triangles();
    double best = 0;
    // One past the last index stands for no triangle found.
    std::size_t chosen = t.size();
    for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
        const engine::Vector3 &p1 = p[t[i]], &p2 = p[t[i + 1]], &p3 = p[t[i + 2]];
        const auto length = [](const engine::Vector3& a, const engine::Vector3& b) {
            return std::hypot(static_cast<double>(a.x) - b.x, static_cast<double>(a.y) - b.y);
        };
        const double a = length(p1, p2), b = length(p2, p3), c = length(p1, p3);
        const double x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y, x3 = p3.x, y3 = p3.y;
        const double twiceArea = std::abs(x1 * y2 + y1 * x3 + x2 * y3 - y2 * x3 - x1 * y3 - y1 * x2);
        const double perimeter = a + b + c;
        // A triangle shrunk to a point would divide by zero. One flattened to a line gets radius
        // 0, which does not beat the initial best and so is not chosen either.
        if (perimeter <= 0) continue;
        // The inscribed radius is twice the area divided by the perimeter: sides 3, 4 and 5 give
        // 12 / 12 = 1.
        if (const double radius = twiceArea / perimeter; radius > best) {
            best = radius;
            chosen = i;
        }
    }
    Data::ColorNumInfo label;
    label.num = groupID + 1;
    // Without a usable triangle the label carries its number and otherwise keeps its default
    // values.
    if (chosen == t.size()) return label;
    const engine::Vector3 &p1 = p[t[chosen]], &p2 = p[t[chosen + 1]], &p3 = p[t[chosen + 2]];
    // The label sits at the centroid, the mean of the corners, which lies inside the triangle. Its
    // radius is 0.4 of the inscribed one, so 1 becomes 0.4.
    label.x = static_cast<float>((static_cast<double>(p1.x) + p2.x + p3.x) / 3.0);
    label.y = static_cast<float>((static_cast<double>(p1.y) + p2.y + p3.y) / 3.0);
    label.r = static_cast<float>(best * 0.4);
    return label;
}

// Outlines and decoration take no taps and never change: they go into as few meshes as 16-bit
// indices allow, in their order, each geometry at its own depth.
void MeshFactory::showGeometry(const std::vector<Data::TessellatedGeometry>& geometry,
                               const std::function<float(std::size_t)>& depthOf, const char* name) {
    std::size_t first = 0, vertices = 0;
    const auto flush = [&](std::size_t end) {
        // Nothing gathered since the last flush, as with an empty list, makes no object.
        if (end == first) return;
        auto mesh = engine::Mesh::Create();
        const std::size_t offset = first;
        // The depth callback counts from the start of this part, so the offset turns its index
        // back into one of the whole list.
        VectorUtilsExt::FillMesh(*mesh, std::span(geometry).subspan(first, end - first), 1, _imageRect, true,
                                 [&](std::size_t i) { return depthOf(offset + i); });
        engine::Object& object = GetObject()->GetWorld().CreateObject(name, GetObject());
        object.SetLayer(GetObject()->Layer());
        object.AddComponent<engine::MeshFilter>().SetMesh(std::move(mesh));
        object.AddComponent<engine::MeshRenderer>().SetSharedMaterial(_fillMat);
        first = end;
        vertices = 0;
    };
    for (std::size_t i = 0; i < geometry.size(); ++i) {
        // Checked before adding: with 40000, 20000 and 10000 vertices the third would make 70000,
        // so the first two become one mesh and the third opens the next.
        if (vertices + geometry[i].vertices.size() > kMaxMeshVertices) flush(i);
        vertices += geometry[i].vertices.size();
    }
    flush(geometry.size());
}

// ---- ImageControl -----------------------------------------------------------------------------

void ImageControl::Init(float relWidth, float relHeight) {
    // The order matters: the scale needs the screen figures from InitStart, and the offset needs
    // the scale. Both image sizes must be above zero, as they are divided by.
    InitStart();
    _imageWidth = relWidth;
    _imageHeight = relHeight;
    CalScale();
    CalOffset();
}

void ImageControl::InitStart() {
    float screenWidth = 540, screenHeight = 960, orthographicSize = 5;
    if (const engine::Camera* camera = GetWorld() ? engine::Camera::Main(*GetWorld()) : nullptr) {
        screenWidth = static_cast<float>(camera->PixelWidth());
        screenHeight = static_cast<float>(camera->PixelHeight());
        orthographicSize = camera->OrthographicSize();
    }
    _initWidth = _ScreenRatio * screenWidth;
    // The orthographic size is half the visible height, so this is the number of screen pixels in
    // one world unit.
    _cameraRatio = screenHeight / (2.0f * orthographicSize);
    m_initImageWorldWidth = _initWidth / _cameraRatio;
}

void ImageControl::CalScale() {
    m_imageToInitScale = _initWidth / _imageWidth;
    // World units per image pixel. An initial width of 480 pixels at 96 per unit and an image of
    // 1000 by 2000 give 0.005, so the picture measures 5 by 10 units.
    const float s = _initWidth / (_imageWidth * _cameraRatio);
    m_imageToCameraScale = {s, s, 1};
    m_initImageWorldHeight = _imageHeight / _cameraRatio * m_imageToInitScale;
}

void ImageControl::CalOffset() {
    const float s = m_imageToCameraScale.x;
    // Shifts the picture, whose origin is a corner, by half its size so that it is centred: 5 by
    // 10 units give (-2.5, -5).
    m_offsetToCenter = {-_imageWidth * s / 2, -_imageHeight * s / 2, 0};
}

engine::Vector3 ImageControl::ImagePosToBoardPos(engine::Vector3 pos) const {
    const float w = m_initImageWorldWidth, h = m_initImageWorldHeight;
    // Gives the same result as the group's scale and offset: in a 1000 by 2000 image shown at 5 by
    // 10 units, (500, 1000) lands on (0, 0) and (0, 0) on (-2.5, -5).
    return {pos.x / _imageWidth * w - w / 2, pos.y / _imageHeight * h - h / 2, 0};
}

engine::Vector3 ImageControl::WordPosToBoardPos(engine::Vector3 worldPos) const {
    // Takes off the board's position alone; its scale and rotation do not enter.
    return worldPos - GetTransform()->Position();
}

// ---- ImageBorad -------------------------------------------------------------------------------

void ImageBorad::Awake() {
    engine::Object& board = *GetObject();
    engine::World& world = board.GetWorld();
    const auto child = [&](const char* name) -> engine::Object& {
        // Children that already exist are reused, and so are their components below, so a board
        // prepared in advance keeps its own set-up.
        if (engine::Transform* found = board.GetTransform().Find(name)) return found->GetObject();
        engine::Object& made = world.CreateObject(name, &board);
        made.SetLayer(board.Layer());
        return made;
    };
    engine::Object& group = child("ImageGroup");
    _imageGroup = engine::Handle<engine::Object>(&group);
    _meshFactory = engine::Handle<MeshFactory>(&group.GetOrAddComponent<MeshFactory>());
    _numberControl = engine::Handle<NumberControl>(&child("NumberLayer").GetOrAddComponent<NumberControl>());
    _imageControl = engine::Handle<ImageControl>(&board.GetOrAddComponent<ImageControl>());
}

engine::Transform& ImageBorad::imageGroupTransform() const { return _imageGroup.Get()->GetTransform(); }

void ImageBorad::Init(PaintInfo* paintInfo, Control::BlocksStatusControl* blocksStatusControl,
                      std::shared_ptr<engine::Texture2D> texture, std::function<void()> createObjectFinish) {
    // The callback runs frames later and uses this component and paintInfo, so both must still
    // exist then.
    _meshFactory->init(paintInfo, blocksStatusControl, std::move(texture),
                       [this, paintInfo, finish = std::move(createObjectFinish)] {
                           _imageWidth = paintInfo->_rect.width;
                           _imageHeight = paintInfo->_rect.height;
                           ImageControl& control = *_imageControl;
                           control.Init(_imageWidth, _imageHeight);
                           engine::Transform& group = imageGroupTransform();
                           group.SetLocalScale(control._imageToCameraScale());
                           // The group is moved in x and y; its own z, and with it its place in
                           // depth, is kept.
                           group.SetLocalPosition({control._offsetToCenter().x, control._offsetToCenter().y,
                                                   group.LocalPosition().z});
                           // Follows control.Init, since the conversion divides by the image size
                           // set there. The label table is complete by now.
                           _numberControl->Init(_meshFactory->NumInfos(), [&control](engine::Vector3 pos) {
                               return control.ImagePosToBoardPos(pos);
                           });
                           if (finish) finish();
                       });
}

float ImageBorad::GetWidthInWorldSize() const { return _imageControl->_initImageWorldWidth(); }
float ImageBorad::GetHeightInWorldSize() const { return _imageControl->_initImageWorldHeight(); }

void ImageBorad::OnPinch(float scale) {
    // The label layer may be gone already, in which case the pinch is ignored.
    if (NumberControl* labels = _numberControl.Get()) labels->OnPinch(scale);
}

}  // namespace Vantrel
