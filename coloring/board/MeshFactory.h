#pragma once
// The board's objects of one vector picture: every fillable block as an object of its own (a mesh
// collider for taps and its BlockStatus with its mesh in picture coordinates and its number label),
// drawn through the board's batches, and the outline and decorative geometry as meshes in front of
// and behind the blocks. Blocks are built over several frames, 500 a frame (block 0 alone in the
// first), in the flat block list's order.
//
// Picture coordinates: the picture's own units, origin at the bottom-left corner of the picture
// rectangle, y growing upward (docs/vector.md). Depths in the picture group follow the document's
// drawing order: decoration behind everything at 0.5, block i at BlockBatches::DepthOf(i), and
// each outline half a step above the last block the document draws before it.

#include "coloring/board/BlockBatches.h"
#include "coloring/board/BlockStatus.h"
#include "coloring/board/NumberControl.h"
#include "coloring/data/PaintInfo.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace engine {
class Material;
class Mesh;
class Object;
class Shader;
class Texture2D;
}  // namespace engine

namespace Vantrel {

class MeshFactory : public engine::Component {
public:
    static constexpr int kBlocksPerFrame = 500;
    static constexpr float kDecorationDepth = 0.5f;

    // Template values; Awake fills those a template left empty.
    std::shared_ptr<engine::Material> _fillMat;      // filled (no fill texture), outlines, decoration
    std::shared_ptr<engine::Material> _fillAnimMat;  // its shader animates pictures without a fill texture
    std::shared_ptr<engine::Material> _readyFillMat;
    std::shared_ptr<engine::Material> _unFillMat;
    std::shared_ptr<engine::Material> _fillTexMat;  // filled, with the fill texture as "_MainTex"
    std::shared_ptr<engine::Shader> _fillTexAnimShader;
    std::shared_ptr<engine::Texture2D> _meshbg_texture;  // what the animation shows before the colour
    engine::Handle<engine::Object> _meshObj;             // cloned for every block

    // texture: the picture's fill texture, or none. createObjectFinish runs once, in a later
    // frame, when blocks, outlines and decoration are built.
    void init(PaintInfo* paintInfo, Control::BlocksStatusControl* statusControl,
              std::shared_ptr<engine::Texture2D> texture, std::function<void()> createObjectFinish);

    // By block id.
    [[nodiscard]] std::vector<Data::ColorNumInfo>& NumInfos() { return _numInfos; }
    [[nodiscard]] const std::vector<engine::Handle<Control::BlockStatus>>& blockObjStatus() const {
        return m_blockObjStatus;
    }
    [[nodiscard]] Control::BlockBatches* Batches() const { return m_batches.Get(); }
    // The label of a block without a configured circle: at the centroid of its triangle with the
    // largest inscribed circle (the first such triangle on a tie), sized 0.4 x that circle's radius.
    [[nodiscard]] static Data::ColorNumInfo createBlockNumber(const engine::Mesh& mesh, int groupID);

protected:
    void Awake() override;

private:
    [[nodiscard]] engine::Task<> Build(std::function<void()> createObjectFinish);
    void showBlocks(const Data::SvgBlockInfo& geometryPack, int groupID, int blockID);
    void showGeometry(const std::vector<Data::TessellatedGeometry>& geometry,
                      const std::function<float(std::size_t)>& depthOf, const char* name);

    PaintInfo* _vantrel = nullptr;
    Control::BlocksStatusControl* _statusControl = nullptr;
    engine::Rect _imageRect;
    std::vector<Data::ColorNumInfo> _numInfos;
    bool _hasTexture = false;
    std::vector<engine::Handle<Control::BlockStatus>> m_blockObjStatus;
    engine::Handle<Control::BlockBatches> m_batches;
    std::int64_t m_fillMeshMicros = 0;
    std::int64_t m_otherMicros = 0;
};

// How picture coordinates map to the board at the start zoom: the picture spans _ScreenRatio of
// the screen width, centred on the world origin.
class ImageControl : public engine::Component {
public:
    float _ScreenRatio = 0.9f;  // template value

    void Init(float relWidth, float relHeight);
    // A picture position to a position in the label layer, which is a child of the board like the
    // picture group: the place the picture group puts that point. Meshes are in picture
    // coordinates with y up whatever the sign of a block's vertical scale, so labels follow them the
    // same way, and the board's own scale applies to both through the hierarchy.
    [[nodiscard]] engine::Vector3 ImagePosToBoardPos(engine::Vector3 pos) const;
    [[nodiscard]] engine::Vector3 WordPosToBoardPos(engine::Vector3 worldPos) const;

    [[nodiscard]] float _initImageWorldWidth() const { return m_initImageWorldWidth; }
    [[nodiscard]] float _initImageWorldHeight() const { return m_initImageWorldHeight; }
    [[nodiscard]] engine::Vector3 _offsetToCenter() const { return m_offsetToCenter; }
    [[nodiscard]] engine::Vector3 _imageToCameraScale() const { return m_imageToCameraScale; }
    [[nodiscard]] float _ImageToInitScale() const { return m_imageToInitScale; }

private:
    void InitStart();
    void CalScale();
    void CalOffset();

    float _cameraRatio = 1;
    float _initWidth = 0;
    float _imageWidth = 0;
    float _imageHeight = 0;
    float m_initImageWorldWidth = 0;
    float m_initImageWorldHeight = 0;
    engine::Vector3 m_offsetToCenter;
    float m_imageToInitScale = 0;
    engine::Vector3 m_imageToCameraScale{1, 1, 1};
};

// The board object of one vector picture: it builds the blocks (MeshFactory), then scales and
// centres the picture group and creates the labels, and finally reports that the board is ready.
// Adding it makes the pieces it needs: the picture group with its MeshFactory, the label layer
// with its NumberControl, and its ImageControl.
class ImageBorad : public engine::Component {
public:
    static constexpr float IMAGE_SCREEN_WIDTH_RATIO = 0.9f;

    void Init(PaintInfo* paintInfo, Control::BlocksStatusControl* blocksStatusControl,
              std::shared_ptr<engine::Texture2D> texture, std::function<void()> createObjectFinish);
    [[nodiscard]] float GetWidthInWorldSize() const;
    [[nodiscard]] float GetHeightInWorldSize() const;
    [[nodiscard]] float GetImageWidth() const { return _imageWidth; }
    [[nodiscard]] float GetImageHeight() const { return _imageHeight; }
    // The camera's orthographic size, for the labels.
    void OnPinch(float scale);

    [[nodiscard]] MeshFactory& meshFactory() const { return *_meshFactory.Get(); }
    [[nodiscard]] NumberControl& numberControl() const { return *_numberControl.Get(); }
    [[nodiscard]] ImageControl& imageControl() const { return *_imageControl.Get(); }
    [[nodiscard]] engine::Transform& imageGroupTransform() const;

protected:
    void Awake() override;

private:
    engine::Handle<MeshFactory> _meshFactory;
    engine::Handle<NumberControl> _numberControl;
    engine::Handle<ImageControl> _imageControl;
    engine::Handle<engine::Object> _imageGroup;
    float _imageWidth = 0;
    float _imageHeight = 0;
};

}  // namespace Vantrel
