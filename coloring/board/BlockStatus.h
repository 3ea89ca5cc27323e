#pragma once
// The state of every fillable block on the vector board (unfilled, ready to fill, filled), the
// look of each state, and the 0.5 s scatter animation that spreads the final colour from the touch
// point over the block. BlocksStatusControl keeps the blocks by colour group: it gives each its
// start state from the saved fills, makes the selected colour's blocks the only ones a tap fills,
// and passes taps on to the colouring control. FillAnimMatPool lends the animation materials.

#include "coloring/parse/SvgParser.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <memory>
#include <span>
#include <unordered_set>
#include <vector>

namespace engine {
class Material;
class Mesh;
class Shader;
class Texture2D;
}  // namespace engine

namespace Vantrel::Control {

class BlockBatches;
class BlockStatus;

class IBlockEvent {
public:
    virtual ~IBlockEvent() = default;
    virtual void onClick(BlockStatus& block, bool isUseWater) = 0;
};

// What a fill does beyond the block itself (the colouring control's receiver).
class IBlockChange {
public:
    virtual ~IBlockChange() = default;
    virtual void onUnFill(int groupID, int blockID) = 0;
    virtual void onReadyFill(int groupID, int blockID) = 0;
    virtual void onFilled(int groupID, int blockID) = 0;
};

class BlockStatus : public engine::Component {
public:
    enum class Status { unfill = 0, filled = 1, readyfill = 2 };
    static constexpr float SCATTER_ANIM_DUR = 0.5f;

    // Also takes the block's mesh bounds (SetMesh first).
    void onInit(IBlockEvent* blockEvent);
    void setStatus(Status status);
    [[nodiscard]] Status status() const { return _status; }
    [[nodiscard]] int groupID() const { return _groupID; }
    [[nodiscard]] int blockID() const { return _blockID; }
    // Of the block's geometry in document units; empty without one.
    [[nodiscard]] const Data::Rect& GetUnclippedBounds() const { return _unclippedBounds; }
    // (m00, m11) of the geometry's world transform; (0, 0) without one.
    [[nodiscard]] engine::Vector2 GetWorldScale() const { return _worldScale; }

    // A block that was never given a group ignores taps.
    void onClick(bool isUseWater);
    void SetTouchPoint(engine::Vector3 worldTouchPos);
    void ShowFillScatterAnim();
    [[nodiscard]] bool IsFilling() const { return _isFilling; }
    [[nodiscard]] engine::Vector2 TouchPoint() const { return _touch; }
    [[nodiscard]] engine::Vector2 FarthestPoint() const { return _farthest; }
    [[nodiscard]] engine::Rect MeshRect() const { return mMeshRect; }

    void setMaterial(std::shared_ptr<engine::Material> fillMat,
                     std::shared_ptr<engine::Material> readyFillMat,
                     std::shared_ptr<engine::Material> unFillMat,
                     std::shared_ptr<engine::Material> fillAnimMat);
    void setID(int groupID, int blockID);
    void SetGeometryList(std::span<const Data::TessellatedGeometry> geometry);
    // The label data lives in the board's label table; it must outlive the block.
    void setNumData(Data::ColorNumInfo* num) { _num = num; }
    [[nodiscard]] const Data::ColorNumInfo* NumData() const { return _num; }
    // The block's mesh, in picture coordinates.
    void SetMesh(std::shared_ptr<engine::Mesh> mesh) { m_mesh = std::move(mesh); }
    [[nodiscard]] const std::shared_ptr<engine::Mesh>& Mesh() const { return m_mesh; }
    // Where the block's look is drawn: its slot in the board's batches (without one its look is
    // only recorded).
    void SetBatch(BlockBatches* batches, int slot);
    // The material the block shows now.
    [[nodiscard]] const std::shared_ptr<engine::Material>& ShownMaterial() const { return m_shown; }

protected:
    void Update() override;
    void OnDestroy() override;

private:
    // own: the material is the block's alone (the animation's), so it cannot share a batch.
    void Show(const std::shared_ptr<engine::Material>& material, bool own);
    void DropFirstChild();
    void EndAnimation();

    int _blockID = -1;
    int _groupID = -1;
    std::shared_ptr<engine::Material> _fillMat;
    std::shared_ptr<engine::Material> _fillAnimMat;
    std::shared_ptr<engine::Material> _readyFillMat;
    std::shared_ptr<engine::Material> _unFillMat;
    IBlockEvent* _blockEvent = nullptr;
    Status _status = Status::unfill;
    Data::Rect _unclippedBounds;
    engine::Vector2 _worldScale;
    bool _isFilling = false;
    float _scatterAnimTime = 0;
    engine::Vector2 _touch;
    engine::Vector2 _farthest;
    engine::Rect mMeshRect;
    Data::ColorNumInfo* _num = nullptr;

    std::shared_ptr<engine::Mesh> m_mesh;
    BlockBatches* m_batches = nullptr;
    int m_slot = -1;
    std::shared_ptr<engine::Material> m_shown;
};

// The blocks it registered point at its tap receiver: it outlives them (the painting tears the
// board down before the colouring control that owns this).
class BlocksStatusControl {
public:
    class BlockEvent final : public IBlockEvent {
    public:
        void onClick(BlockStatus& block, bool isUseWater) override;
        std::unique_ptr<IBlockChange> _blockChange;
    };

    // The saved fills, before the board builds its blocks.
    void init(const std::vector<int>& filledBlockIds, std::unique_ptr<IBlockChange> blockChange);
    void regiesterStatus(BlockStatus& status);
    void addObserver(BlockStatus& status);
    void initBlockStatus(BlockStatus& status) const;
    // Makes groupID the colour a tap fills: its open blocks ready, every other open block unfilled.
    void selectBlockReadyFill(int groupID);
    // The blocks of that group that are not filled show unfilled (before a thumbnail render).
    void SetCustomUnFill(int groupID);
    // The first block, in registration order, of the ready group that is ready to fill; null when
    // there is none.
    [[nodiscard]] BlockStatus* GetFirstReadyFillBlock() const;
    [[nodiscard]] int ReadyFillGroupID() const { return _readyFillGroupID; }

private:
    using BlockList = std::vector<engine::Handle<BlockStatus>>;
    // Every block of the list that is not filled gets the state (setUnFill, setReadyFill).
    static void SetOpenBlocks(const BlockList& list, BlockStatus::Status status);

    // Indexed by group id; m_groupOrder holds the registered groups in order of first registration.
    std::vector<BlockList> _statuses;
    std::vector<int> m_groupOrder;
    BlockEvent _blockEvent;
    std::unordered_set<int> _filledBlockIds;
    int _readyFillGroupID = 0;
};

// Spare materials of the scatter animation, one kind with the picture's fill texture and one
// without. A block borrows one when its animation starts and hands it back when it ends; spares
// beyond MAX_COUNT of a kind are let go, so the pool stays as large as the most animations that
// ran at once, at most.
class FillAnimMatPool {
public:
    static constexpr int MAX_COUNT = 10;

    static FillAnimMatPool& GetInstance();
    // For every opened picture: finalTex is its fill texture, or none.
    void InitPool(std::shared_ptr<engine::Shader> texShader, std::shared_ptr<engine::Shader> noTexShader,
                  std::shared_ptr<engine::Texture2D> finalTex, std::shared_ptr<engine::Texture2D> bgTex);
    [[nodiscard]] std::shared_ptr<engine::Material> GetAnimMat();
    void ReleaseMat(std::shared_ptr<engine::Material> material);
    void CreateTexMat();
    void CreateNoTexMat();
    [[nodiscard]] std::size_t SpareCount(bool textured) const {
        return textured ? _Tex_Mats.size() : _NoTex_Mats.size();
    }
    void Clear();

private:
    FillAnimMatPool() = default;

    std::vector<std::shared_ptr<engine::Material>> _NoTex_Mats;
    std::vector<std::shared_ptr<engine::Material>> _Tex_Mats;
    std::shared_ptr<engine::Shader> _texShader;
    std::shared_ptr<engine::Shader> _noTexShader;
    std::shared_ptr<engine::Texture2D> _finalTex;
    std::shared_ptr<engine::Texture2D> _bgTex;
    bool _hasTex = false;
};

}  // namespace Vantrel::Control
