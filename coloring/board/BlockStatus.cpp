/*
 * Turns a block's state into a material and hands that to the board's batches. Registration files
 * a block under its colour group and gives it its first state; after that a tap goes from the
 * block to the event receiver, which decides whether it fills and reports the fill. The scatter
 * animation runs beside the state: it changes the look frame by frame, leaves the status alone and
 * borrows its material from a process-wide pool. A block needs its mesh, materials, ids, label and
 * batch slot before it is registered, because registering already shows it.
 */
#include "coloring/board/BlockStatus.h"

#include "coloring/board/BlockBatches.h"

#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"

#include <algorithm>

namespace Vantrel::Control {

namespace {

const int kTouchUv = engine::Shader::PropertyToID("_TouchUv");
const int kFarthestUv = engine::Shader::PropertyToID("_FarthestUv");
const int kProgress = engine::Shader::PropertyToID("_Progress");
const int kFinalTex = engine::Shader::PropertyToID("_FinalTex");
const int kBgTex = engine::Shader::PropertyToID("_BgTex");
const int kTextured = engine::Shader::PropertyToID("_Textured");
// Keep equal to kPatternScale in MeshFactory.cpp: the pool's background is the same texture the
// ready look tiles, and another scale here would make the pattern change size when the animation
// starts.
constexpr engine::Vector2 kBgTexScale{50.0f, 50.0f};

// The variable exists for its initialiser, which registers the reset. The pool is a static object,
// so without the reset its spares would keep their shaders and textures beyond the Objects stage.
[[maybe_unused]] const bool kPoolReset =
    engine::RegisterProcessReset(engine::ResetStage::Objects, [] { FillAnimMatPool::GetInstance().Clear(); });

}  // namespace

// ---- BlockStatus ------------------------------------------------------------------------------

void BlockStatus::onInit(IBlockEvent* blockEvent) {
    _blockEvent = blockEvent;
    if (!m_mesh) return;
    const engine::Bounds bounds = m_mesh->GetBounds();
    const engine::Vector3 low = bounds.Min(), high = bounds.Max();
    // Stored as corner and size: bounds from (2, 3) to (6, 8) give {2, 3, 4, 5}. SetTouchPoint
    // measures against this rectangle, and without a mesh it stays as it was.
    mMeshRect = {low.x, low.y, high.x - low.x, high.y - low.y};
}

void BlockStatus::setStatus(Status status) {
    _status = status;
    switch (status) {
        case Status::unfill:
            Show(_unFillMat, false);
            break;
        case Status::readyfill:
            Show(_readyFillMat, false);
            break;
        case Status::filled:
            Show(_fillMat, false);
            // A filled block has no more use for its child object or its number. The label entry
            // stays in the board's table and is merely switched off.
            DropFirstChild();
            if (_num) _num->active = false;
            break;
    }
}

void BlockStatus::onClick(bool isUseWater) {
    if (_groupID != -1 && _blockEvent) _blockEvent->onClick(*this, isUseWater);
}

void BlockStatus::SetTouchPoint(engine::Vector3 worldTouchPos) {
    const engine::Vector3 local =
        GetTransform()->InverseTransformPoint({worldTouchPos.x, worldTouchPos.y, 1.0f});
    _touch = {local.x, local.y};
    const engine::Vector2 low{mMeshRect.x, mMeshRect.y}, high{mMeshRect.XMax(), mMeshRect.YMax()};
    // Squared distances are enough to compare two corners, so no root is taken.
    const auto squared = [this](engine::Vector2 corner) {
        const engine::Vector2 d = corner - _touch;
        return d.x * d.x + d.y * d.y;
    };
    // Takes whichever of the low and high corners lies further from the touch; a tie takes low.
    // With a rectangle from (0, 0) to (4, 2) and a touch at (1, 1), high scores 9 + 1 = 10 against
    // 2 and wins.
    _farthest = squared(high) > squared(low) ? high : low;
}

void BlockStatus::ShowFillScatterAnim() {
    _isFilling = true;
    // A second start during a running animation keeps the material already borrowed and just
    // begins again from time 0.
    if (!_fillAnimMat) _fillAnimMat = FillAnimMatPool::GetInstance().GetAnimMat();
    Show(_fillAnimMat, true);
    _scatterAnimTime = 0;
}

void BlockStatus::Update() {
    if (!_isFilling) return;
    const float t = _scatterAnimTime + engine::Time::DeltaTime();
    _scatterAnimTime = t;
    // setMaterial may have replaced the material with null since the animation began, so it is
    // borrowed again if need be.
    if (!_fillAnimMat) _fillAnimMat = FillAnimMatPool::GetInstance().GetAnimMat();
    _fillAnimMat->SetVector(kFarthestUv, {_farthest.x, _farthest.y, 0, 0});
    _fillAnimMat->SetVector(kTouchUv, {_touch.x, _touch.y, 0, 0});
    // Progress is the share of the duration that has passed: 0.25 s of 0.5 s gives 0.5. The last
    // frame may pass 1.
    _fillAnimMat->SetFloat(kProgress, t / SCATTER_ANIM_DUR);
    if (t / SCATTER_ANIM_DUR < 1.0f) {
        // Repeated in each frame of the animation, so a setStatus call in between cannot leave
        // another look on the block.
        Show(_fillAnimMat, true);
        return;
    }
    _isFilling = false;
    // The block must leave the animation material before EndAnimation returns it, or another block
    // could borrow it and change it while this one still shows it.
    Show(_fillMat, false);
    DropFirstChild();
    EndAnimation();
}

void BlockStatus::EndAnimation() {
    // Once the material is handed back the member is null, so the later call from OnDestroy does
    // nothing.
    if (_fillAnimMat) FillAnimMatPool::GetInstance().ReleaseMat(std::move(_fillAnimMat));
    _fillAnimMat.reset();
}

void BlockStatus::OnDestroy() {
    // A board closed mid-animation hands its materials back too.
    EndAnimation();
}

void BlockStatus::DropFirstChild() {
    engine::Object* object = GetObject();
    if (!object || object->GetTransform().Children().empty()) return;
    engine::Object& child = object->GetTransform().Children().front()->GetObject();
    // Detached first, so the child is gone from the list at once, whenever the world carries out
    // the destruction.
    child.SetParent(nullptr);
    object->GetWorld().Destroy(child);
}

void BlockStatus::setMaterial(std::shared_ptr<engine::Material> fillMat,
                              std::shared_ptr<engine::Material> readyFillMat,
                              std::shared_ptr<engine::Material> unFillMat,
                              std::shared_ptr<engine::Material> fillAnimMat) {
    _fillMat = std::move(fillMat);
    _readyFillMat = std::move(readyFillMat);
    _unFillMat = std::move(unFillMat);
    _fillAnimMat = std::move(fillAnimMat);
}

void BlockStatus::setID(int groupID, int blockID) {
    _groupID = groupID;
    _blockID = blockID;
}

void BlockStatus::SetGeometryList(std::span<const Data::TessellatedGeometry> geometry) {
    if (geometry.empty()) {
        _unclippedBounds = {};
        _worldScale = {};
        return;
    }
    // The first geometry stands for the block; later entries of the span are not read.
    _unclippedBounds = geometry.front().unclippedBounds;
    _worldScale = {geometry.front().worldTransform.m00, geometry.front().worldTransform.m11};
}

void BlockStatus::SetBatch(BlockBatches* batches, int slot) {
    m_batches = batches;
    m_slot = slot;
}

void BlockStatus::Show(const std::shared_ptr<engine::Material>& material, bool own) {
    // Recorded before the batch check, so ShownMaterial is right for a block without a slot too.
    m_shown = material;
    if (m_batches) m_batches->Show(m_slot, material, own);
}

// ---- BlocksStatusControl ----------------------------------------------------------------------

void BlocksStatusControl::BlockEvent::onClick(BlockStatus& block, bool isUseWater) {
    const BlockStatus::Status status = block.status();
    if (status == BlockStatus::Status::filled) return;
    // An unfilled block, one outside the selected colour, yields to a tap with isUseWater alone; a
    // ready block yields to either kind.
    if (status == BlockStatus::Status::unfill && !isUseWater) return;
    // The status changes before the report, so the receiver already sees the block filled and a
    // repeated tap ends at the first check.
    block.setStatus(BlockStatus::Status::filled);
    if (_blockChange) _blockChange->onFilled(block.groupID(), block.blockID());
}

void BlocksStatusControl::init(const std::vector<int>& filledBlockIds,
                               std::unique_ptr<IBlockChange> blockChange) {
    _filledBlockIds = std::unordered_set<int>(filledBlockIds.begin(), filledBlockIds.end());
    _blockEvent._blockChange = std::move(blockChange);
}

void BlocksStatusControl::regiesterStatus(BlockStatus& status) {
    status.onInit(&_blockEvent);
    addObserver(status);
    initBlockStatus(status);
}

void BlocksStatusControl::addObserver(BlockStatus& status) {
    const int group = status.groupID();
    if (group < 0) return;
    const auto index = static_cast<std::size_t>(group);
    // Lists are indexed by group id: a first block of group 3 grows the table to 4 lists, the
    // lower ones possibly empty.
    if (index >= _statuses.size()) _statuses.resize(index + 1);
    // An empty list means the group is new, which puts it in the order just once.
    if (_statuses[index].empty()) m_groupOrder.push_back(group);
    _statuses[index].emplace_back(&status);
}

void BlocksStatusControl::initBlockStatus(BlockStatus& status) const {
    // Restoring a saved fill goes through setStatus directly, so it is not reported to the
    // receiver as a new fill.
    status.setStatus(_filledBlockIds.contains(status.blockID()) ? BlockStatus::Status::filled
                                                                : BlockStatus::Status::unfill);
}

void BlocksStatusControl::SetOpenBlocks(const BlockList& list, BlockStatus::Status status) {
    // Handles whose block is gone give null and are passed over; filled blocks keep their state.
    for (const auto& handle : list)
        if (BlockStatus* block = handle.Get(); block && block->status() != BlockStatus::Status::filled)
            block->setStatus(status);
}

void BlocksStatusControl::selectBlockReadyFill(int groupID) {
    _readyFillGroupID = groupID;
    if (m_groupOrder.empty()) return;
    for (const int group : m_groupOrder)
        if (group != groupID)
            SetOpenBlocks(_statuses[static_cast<std::size_t>(group)], BlockStatus::Status::unfill);
    // An id outside the table, such as -1, readies nothing, though the loop above has already set
    // the open blocks back to unfilled.
    if (groupID >= 0 && static_cast<std::size_t>(groupID) < _statuses.size())
        SetOpenBlocks(_statuses[static_cast<std::size_t>(groupID)], BlockStatus::Status::readyfill);
}

void BlocksStatusControl::SetCustomUnFill(int groupID) {
    if (groupID >= 0 && static_cast<std::size_t>(groupID) < _statuses.size())
        SetOpenBlocks(_statuses[static_cast<std::size_t>(groupID)], BlockStatus::Status::unfill);
}

BlockStatus* BlocksStatusControl::GetFirstReadyFillBlock() const {
    if (_readyFillGroupID < 0 || static_cast<std::size_t>(_readyFillGroupID) >= m_groupOrder.size() ||
        static_cast<std::size_t>(_readyFillGroupID) >= _statuses.size())
        return nullptr;
    for (const auto& handle : _statuses[static_cast<std::size_t>(_readyFillGroupID)])
        if (BlockStatus* block = handle.Get(); block && block->status() == BlockStatus::Status::readyfill)
            return block;
    return nullptr;
}

// ---- FillAnimMatPool --------------------------------------------------------------------------

FillAnimMatPool& FillAnimMatPool::GetInstance() {
    static FillAnimMatPool pool;
    return pool;
}

void FillAnimMatPool::InitPool(std::shared_ptr<engine::Shader> texShader,
                               std::shared_ptr<engine::Shader> noTexShader,
                               std::shared_ptr<engine::Texture2D> finalTex,
                               std::shared_ptr<engine::Texture2D> bgTex) {
    _texShader = std::move(texShader);
    _noTexShader = std::move(noTexShader);
    _finalTex = std::move(finalTex);
    _bgTex = std::move(bgTex);
    _hasTex = _finalTex != nullptr;
    // Spares made for an earlier picture take this one's background.
    for (auto* list : {&_Tex_Mats, &_NoTex_Mats})
        for (const auto& material : *list) material->SetTexture(kBgTex, _bgTex);
    // A kind is stocked to MAX_COUNT just when it has no spares; otherwise the spares at hand are
    // pointed at the new fill texture and GetAnimMat makes more on demand.
    if (_hasTex) {
        if (_Tex_Mats.empty())
            for (int i = 0; i < MAX_COUNT; ++i) CreateTexMat();
        else
            for (const auto& material : _Tex_Mats) material->SetTexture(kFinalTex, _finalTex);
    } else if (_NoTex_Mats.empty()) {
        for (int i = 0; i < MAX_COUNT; ++i) CreateNoTexMat();
    }
}

void FillAnimMatPool::CreateTexMat() {
    auto material = engine::Material::Create(_texShader);
    // This value also marks the kind: ReleaseMat reads it to choose the list.
    material->SetFloat(kTextured, 1);
    material->SetTexture(kFinalTex, _finalTex);
    material->SetTexture(kBgTex, _bgTex);
    material->SetTextureScale(kBgTex, kBgTexScale);
    _Tex_Mats.push_back(std::move(material));
}

void FillAnimMatPool::CreateNoTexMat() {
    auto material = engine::Material::Create(_noTexShader);
    material->SetTexture(kBgTex, _bgTex);
    material->SetTextureScale(kBgTex, kBgTexScale);
    _NoTex_Mats.push_back(std::move(material));
}

std::shared_ptr<engine::Material> FillAnimMatPool::GetAnimMat() {
    auto& list = _hasTex ? _Tex_Mats : _NoTex_Mats;
    // With ten spares out on loan, an eleventh animation gets a newly made material instead of
    // waiting.
    if (list.empty()) {
        if (_hasTex)
            CreateTexMat();
        else
            CreateNoTexMat();
    }
    std::shared_ptr<engine::Material> material = std::move(list.front());
    list.erase(list.begin());
    return material;
}

void FillAnimMatPool::ReleaseMat(std::shared_ptr<engine::Material> material) {
    if (!material) return;
    // Back to the list of its own kind, which outlives a change of picture.
    auto& list = material->GetFloat(kTextured) > 0 ? _Tex_Mats : _NoTex_Mats;
    if (list.size() < static_cast<std::size_t>(MAX_COUNT)) list.push_back(std::move(material));
}

void FillAnimMatPool::Clear() {
    _NoTex_Mats.clear();
    _Tex_Mats.clear();
    // With the shaders dropped, InitPool has to run again before the next material is made.
    _texShader.reset();
    _noTexShader.reset();
    _finalTex.reset();
    _bgTex.reset();
    _hasTex = false;
}

}  // namespace Vantrel::Control
