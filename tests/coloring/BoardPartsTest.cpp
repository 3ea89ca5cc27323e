// The board's pieces: the build in frame slices, label placement (configured circle or largest
// incircle) and the zoom that shows labels, the scatter animation and its material pool, the
// touch point's far corner, and the batches that draw thousands of blocks in a few calls.

#include "tests/coloring/BoardFixture.h"

#include "core/ColorEggPerf.h"
#include "core/PathConstant.h"

#include "engine/io/Io.h"

#include <gtest/gtest.h>

namespace {

using coloringtest::BoardTest;
using coloringtest::RowOfSquares;
using Vantrel::ColorNumView;
using Vantrel::MeshFactory;
using Vantrel::Control::BlockStatus;
using Vantrel::Control::FillAnimMatPool;
using Status = Vantrel::Control::BlockStatus::Status;

// A picture of n small shapes in a grid (squares, or polygons of that many corners), colour
// i % colours, each a fan of triangles with UVs.
Vantrel::PaintInfo Squares(int n, int colours = 4, int corners = 4) {
    std::vector<Vantrel::Data::SvgBlockInfo> blocks;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    const float size = static_cast<float>(side) * 10;
    for (int i = 0; i < n; ++i) {
        Vantrel::Data::SvgBlockInfo block;
        auto& g = block.geomery;
        const float x = static_cast<float>(i % side) * 10, y = static_cast<float>(i / side) * 10;
        if (corners == 4) {
            g.vertices = {{x, y}, {x + 8, y}, {x + 8, y + 8}, {x, y + 8}};
        } else {
            for (int k = 0; k < corners; ++k) {
                const double angle = 2 * 3.14159265358979 * k / corners;
                g.vertices.push_back({x + 4 + 4 * static_cast<float>(std::cos(angle)),
                                      y + 4 + 4 * static_cast<float>(std::sin(angle))});
            }
        }
        for (int k = 1; k + 1 < corners; ++k)
            g.indices.insert(g.indices.end(),
                             {0, static_cast<std::uint16_t>(k), static_cast<std::uint16_t>(k + 1)});
        for (const auto& v : g.vertices) g.uvs.push_back({v.x / size, 1 - v.y / size});
        g.color = {static_cast<float>(i % colours + 1) / 255.0f, 0.5f, 0.5f, 1};
        g.unclippedBounds = {x, y, 8, 8};
        blocks.push_back(std::move(block));
    }
    Vantrel::PaintInfo picture;
    picture._rect = {0, 0, size, size};
    picture._blocksCount = n;
    picture._blocksGroup = Vantrel::Data::MaterialData::makeBlockGroup(std::move(blocks));
    return picture;
}

class BoardPartsTest : public BoardTest {
protected:
    // A board of a hand-made picture, without a colouring control; returns frames until ready.
    int BuildBoard(Vantrel::PaintInfo& picture, const std::vector<int>& filled = {},
                   std::shared_ptr<engine::Texture2D> texture = nullptr) {
        control.init(filled, nullptr);
        engine::Object& object = world.CreateObject("ImageBoard");
        board = &object.AddComponent<Vantrel::ImageBorad>();
        bool built = false;
        board->Init(&picture, &control, std::move(texture), [&] { built = true; });
        slices.push_back(board->meshFactory().blockObjStatus().size());
        int frames = 0;
        while (!built && frames < 100) {
            world.Tick();
            ++frames;
            slices.push_back(board->meshFactory().blockObjStatus().size());
        }
        return frames;
    }
    Vantrel::Control::BlocksStatusControl control;
    std::vector<std::size_t> slices;
};

TEST_F(BoardPartsTest, BlocksAreBuiltFiveHundredAFrameAfterBlockZeroAlone) {
    Vantrel::PaintInfo large = Squares(1001);
    EXPECT_EQ(BuildBoard(large), 4);
    EXPECT_EQ(slices, (std::vector<std::size_t>{1, 501, 1001, 1001, 1001}));
    slices.clear();
    world.DestroyAllObjects();
    Vantrel::PaintInfo five = Squares(500);
    EXPECT_EQ(BuildBoard(five), 2);
    EXPECT_EQ(slices, (std::vector<std::size_t>{1, 500, 500}));
}

TEST_F(BoardPartsTest, LabelsSitInTheConfiguredCircleOrTheLargestIncircle) {
    // Ten circles for the node's ten geometries (five squares and their outlines); the blocks take
    // the first five.
    std::string circles;
    for (int i = 0; i < 10; ++i)
        circles += fmt::format(R"({}{{"x":{},"y":30,"r":20}})", i ? "," : "", 50 + i * 100);
    std::filesystem::create_directories(
        std::filesystem::path(PathConstant::GetSvgConfigPathProxy("7")).parent_path());
    ASSERT_TRUE(engine::io::WriteText(PathConstant::GetSvgConfigPathProxy("7"),
                                      R"({"data":[{"id":"art","color":"","circles":[)" + circles + "]}]}"));
    OpenScreen();
    ASSERT_TRUE(Load("7", RowOfSquares({"#e04040", "#40e040", "#e04040", "#4040e0", "#40e040"})));
    Build();
    const auto& labels = board->meshFactory().NumInfos();
    ASSERT_EQ(labels.size(), 5u);
    for (int block = 0; block < 5; ++block) {
        const auto& label = labels[static_cast<std::size_t>(block)];
        EXPECT_FLOAT_EQ(label.x, 50.0f + static_cast<float>(block) * 100) << block;
        EXPECT_FLOAT_EQ(label.y, 100.0f - 30.0f);  // y from the top becomes y up
        EXPECT_FLOAT_EQ(label.r, 6.0f);
        EXPECT_EQ(label.num, (std::vector<int>{1, 2, 1, 3, 2})[static_cast<std::size_t>(block)]);
    }
    // Each label lands inside its own block.
    for (int block = 0; block < 5; ++block) {
        engine::Physics2D::SyncTransforms(world);
        const auto hits =
            engine::Physics2D::RaycastAll(engine::Vector2{LabelPoint(block).x, LabelPoint(block).y}, world);
        ASSERT_FALSE(hits.empty());
        EXPECT_EQ(hits.front().object->GetComponent<BlockStatus>()->blockID(), block);
    }
}

TEST_F(BoardPartsTest, AComputedLabelTakesTheFirstTriangleWithTheLargestIncircle) {
    auto mesh = engine::Mesh::Create();
    // Two right triangles of legs 10 (incircle radius 10 / (2 + sqrt 2)), a smaller one between.
    const engine::Vector3 vertices[] = {{0, 0, 0},  {10, 0, 0}, {0, 10, 0}, {20, 0, 0}, {22, 0, 0},
                                        {20, 2, 0}, {30, 0, 0}, {40, 0, 0}, {30, 10, 0}};
    const std::uint32_t indices[] = {3, 4, 5, 0, 1, 2, 6, 7, 8};
    mesh->SetVertices(vertices);
    mesh->SetTriangles(indices);
    const auto label = MeshFactory::createBlockNumber(*mesh, 4);
    EXPECT_EQ(label.num, 5);
    EXPECT_FLOAT_EQ(label.x, 10.0f / 3.0f);
    EXPECT_FLOAT_EQ(label.y, 10.0f / 3.0f);
    EXPECT_NEAR(label.r, 0.4 * 10 / (2 + std::sqrt(2.0)), 1e-5);
    // Nothing with area: at the origin, size 0.
    const engine::Vector3 flat[] = {{0, 0, 0}, {5, 0, 0}, {9, 0, 0}};
    const std::uint32_t one[] = {0, 1, 2};
    mesh->SetVertices(flat);
    mesh->SetTriangles(one);
    const auto none = MeshFactory::createBlockNumber(*mesh, 0);
    EXPECT_EQ(none.x, 0.0f);
    EXPECT_EQ(none.y, 0.0f);
    EXPECT_EQ(none.r, 0.0f);
}

TEST_F(BoardPartsTest, ALabelShowsBelowItsZoomThresholdUntilItsBlockIsFilled) {
    const struct {
        float fontSize, shownAt, hiddenAt;
    } cases[] = {{3, 4.5f, 4.8f}, {1, 2.2f, 2.4f}, {0, 0.3f, 0.4f}};
    for (const auto& c : cases) {
        ColorNumView view;
        view.SetColorInfo({0, 0, c.fontSize, 3, true});
        EXPECT_EQ(view.Text(), "3");
        EXPECT_FALSE(view.IsShown()) << "made hidden";
        EXPECT_TRUE(view.OnPinch(c.shownAt, false));
        EXPECT_TRUE(view.IsShown()) << c.fontSize;
        EXPECT_FALSE(view.OnPinch(c.shownAt, false));
        EXPECT_TRUE(view.OnPinch(c.hiddenAt, false));
        EXPECT_FALSE(view.IsShown()) << c.fontSize;
        view.OnPinch(c.shownAt, false);
        view.Hide();
        EXPECT_FALSE(view.OnPinch(c.shownAt, false));
        EXPECT_FALSE(view.IsShown()) << "filled blocks keep their label hidden";
    }
    // The forced-numbers switch: the zoom neither shows nor hides, it only makes the label opaque.
    ColorNumView forced;
    forced.SetColorInfo({0, 0, 1, 1, true});
    Vantrel::ColorEgg::ColorEggPerf::setForceOpenNumber(1);
    forced.OnPinch(0.1f);
    EXPECT_FALSE(forced.IsShown());
    EXPECT_EQ(forced.Alpha(), 1.0f);
}

TEST_F(BoardPartsTest, LabelsAreMadeForOpenBlocksOnlyAndDrawInOneCall) {
    OpenScreen();
    Vantrel::PaintInfo picture = Squares(400);
    BuildBoard(picture, {0, 5});
    Vantrel::NumberControl& labels = board->numberControl();
    // Before the labels exist a zoom changes nothing, and a block filled meanwhile gets none.
    labels.OnPinch(0.1f);
    EXPECT_EQ(labels.ShownCount(), 0);
    control.selectBlockReadyFill(1);
    BlockStatus& early = *board->meshFactory().blockObjStatus()[picture._blocksGroup[0].size()].Get();
    early.onClick(false);
    ASSERT_EQ(early.status(), Status::filled);
    ASSERT_TRUE(RunUntil([&] { return labels.IsCreated(); }));
    EXPECT_FALSE(labels.Views()[0].has_value());
    EXPECT_FALSE(labels.Views()[5].has_value());
    EXPECT_FALSE(labels.Views()[static_cast<std::size_t>(early.blockID())].has_value());
    labels.FilledBlock(0);  // no label: nothing happens
    EXPECT_EQ(labels.ShownCount(), 0) << "no label shows before the first zoom";
    world.Tick();
    const int bare = engine::CurrentFrameStats().drawCalls;
    labels.OnPinch(0.1f);
    EXPECT_EQ(labels.ShownCount(), 397);
    world.Tick();
    EXPECT_EQ(engine::CurrentFrameStats().drawCalls, bare + 1);
    labels.FilledBlock(7);
    EXPECT_EQ(labels.ShownCount(), 396);
    labels.OnPinch(5);
    EXPECT_EQ(labels.ShownCount(), 0);
}

TEST_F(BoardPartsTest, TheScatterAnimationRunsHalfASecondOnAPooledMaterial) {
    OpenScreen();
    Vantrel::PaintInfo picture = Squares(4, 1);
    BuildBoard(picture);
    control.selectBlockReadyFill(0);
    BlockStatus& block = *board->meshFactory().blockObjStatus()[1].Get();
    FillAnimMatPool& pool = FillAnimMatPool::GetInstance();
    const std::size_t spares = pool.SpareCount(false);
    EXPECT_EQ(spares, static_cast<std::size_t>(FillAnimMatPool::MAX_COUNT));

    // The touch point in the block's own coordinates, and the bounds corner farther from it.
    const engine::Rect rect = block.MeshRect();
    EXPECT_EQ(rect.width, 8.0f);
    block.SetTouchPoint(block.GetTransform()->TransformPoint({rect.x + 1, rect.y + 1, 0}));
    EXPECT_EQ(block.FarthestPoint(), (engine::Vector2{rect.XMax(), rect.YMax()}));
    EXPECT_NEAR(block.TouchPoint().x, rect.x + 1, 1e-3);

    block.ShowFillScatterAnim();
    const std::shared_ptr<engine::Material> animating = block.ShownMaterial();
    EXPECT_NE(animating, board->meshFactory()._readyFillMat);
    EXPECT_EQ(pool.SpareCount(false), spares - 1);
    block.onClick(false);
    EXPECT_EQ(block.status(), Status::filled);
    world.Tick();
    EXPECT_TRUE(block.IsFilling());
    EXPECT_EQ(block.ShownMaterial(), animating) << "the look follows the animation";
    EXPECT_NEAR(animating->GetFloat("_Progress"), (1.0f / 30) / 0.5f, 1e-4);
    EXPECT_EQ(animating->GetVector("_TouchUv").x, block.TouchPoint().x);
    // A frame of 0.6 s ends it in that step, at progress 1.2.
    world.SetTimeScale(18);
    world.Tick();
    world.SetTimeScale(1);
    EXPECT_FALSE(block.IsFilling());
    EXPECT_NEAR(animating->GetFloat("_Progress"), (1.0f / 30 + 0.6f) / 0.5f, 1e-3);
    EXPECT_EQ(block.ShownMaterial(), board->meshFactory()._fillMat);
    EXPECT_EQ(pool.SpareCount(false), spares) << "the material went back";
}

TEST_F(BoardPartsTest, APictureWithAFillTextureFillsWithIt) {
    OpenScreen();
    Vantrel::PaintInfo picture = Squares(4, 1);
    auto texture = engine::Texture2D::Filled(4, 4, engine::Color32{10, 200, 30, 255});
    BuildBoard(picture, {}, texture);
    control.selectBlockReadyFill(0);
    BlockStatus& block = *board->meshFactory().blockObjStatus()[2].Get();
    block.ShowFillScatterAnim();
    const std::shared_ptr<engine::Material> animating = block.ShownMaterial();
    EXPECT_EQ(animating->GetFloat("_Textured"), 1.0f);
    EXPECT_TRUE(animating->GetTexture("_FinalTex") == engine::TextureSource(texture));
    block.onClick(false);
    ASSERT_TRUE(RunUntil([&] { return !block.IsFilling(); }));
    EXPECT_EQ(block.ShownMaterial(), board->meshFactory()._fillTexMat);
    EXPECT_TRUE(block.ShownMaterial()->MainTexture() == engine::TextureSource(texture));
}

TEST_F(BoardPartsTest, ThePoolStaysBoundedAndRepointsItsTexturedMaterials) {
    OpenScreen();
    FillAnimMatPool& pool = FillAnimMatPool::GetInstance();
    MeshFactory& factory = world.CreateObject("F").AddComponent<Vantrel::ImageBorad>().meshFactory();
    auto finalA = engine::Texture2D::Filled(2, 2, engine::Color32::White());
    auto finalB = engine::Texture2D::Filled(2, 2, engine::Color32::Black());
    pool.InitPool(factory._fillTexAnimShader, factory._fillAnimMat->GetShader(), finalA,
                  factory._meshbg_texture);
    EXPECT_EQ(pool.SpareCount(true), 10u);
    // Fifty animations at once borrow fifty; the pool keeps ten when they end.
    std::vector<std::shared_ptr<engine::Material>> borrowed;
    for (int i = 0; i < 50; ++i) borrowed.push_back(pool.GetAnimMat());
    EXPECT_EQ(pool.SpareCount(true), 0u);
    for (auto& material : borrowed) pool.ReleaseMat(std::move(material));
    EXPECT_EQ(pool.SpareCount(true), 10u);
    // Another textured picture: the same materials, pointed at its texture.
    const std::shared_ptr<engine::Material> kept = pool.GetAnimMat();
    pool.ReleaseMat(kept);
    pool.InitPool(factory._fillTexAnimShader, factory._fillAnimMat->GetShader(), finalB,
                  factory._meshbg_texture);
    EXPECT_EQ(pool.SpareCount(true), 10u);
    EXPECT_TRUE(kept->GetTexture("_FinalTex") == engine::TextureSource(finalB));
}

TEST_F(BoardPartsTest, LoneBlocks) {
    engine::Object& object = world.CreateObject("B");
    auto mesh = engine::Mesh::Create();
    const engine::Vector3 corners[] = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}};
    mesh->SetVertices(corners);
    BlockStatus& block = object.AddComponent<BlockStatus>();
    block.SetMesh(mesh);
    block.onInit(nullptr);
    // A touch as far from both corners of the bounds takes the minimum corner as the far end.
    block.SetTouchPoint({5, 5, 0});
    EXPECT_EQ(block.FarthestPoint(), (engine::Vector2{0, 0}));
    block.SetTouchPoint({4, 6, 0});
    EXPECT_EQ(block.FarthestPoint(), (engine::Vector2{0, 0}));
    block.SetTouchPoint({4, 3, 0});
    EXPECT_EQ(block.FarthestPoint(), (engine::Vector2{10, 10}));

    // Without geometry: no bounds, no scale; without a group, taps do nothing.
    block.SetGeometryList({});
    EXPECT_EQ(block.GetUnclippedBounds(), (Vantrel::Data::Rect{}));
    EXPECT_EQ(block.GetWorldScale(), (engine::Vector2{}));
    block.onClick(true);  // no group, no receiver: nothing
    EXPECT_EQ(block.status(), Status::unfill);

    // Selecting before any block is registered only records the group.
    control.selectBlockReadyFill(3);
    EXPECT_EQ(control.ReadyFillGroupID(), 3);
    EXPECT_EQ(control.GetFirstReadyFillBlock(), nullptr);
}

TEST_F(BoardPartsTest, ThousandsOfBlocksDrawInAFewCallsAndAChangeRebuildsOnlyItsChunk) {
    OpenScreen();
    // 1,200 blocks of 64 vertices: chunks of 32,768 vertices hold 512 blocks, so three chunks.
    Vantrel::PaintInfo picture = Squares(1200, 8, 64);
    BuildBoard(picture);
    Vantrel::Control::BlockBatches& batches = *board->meshFactory().Batches();
    world.Tick();
    EXPECT_EQ(batches.ChunkCount(), 3u);
    EXPECT_EQ(batches.LiveBatchCount(), 3);  // all unfilled
    EXPECT_EQ(batches.BatchedBlockCount(), 1200);
    EXPECT_LE(engine::CurrentFrameStats().drawCalls, 5);

    control.selectBlockReadyFill(0);
    world.Tick();
    // Blocks are chunked in colour order: colour 0's 150 blocks all sit in the first chunk.
    EXPECT_EQ(batches.LiveBatchCount(), 4);
    EXPECT_LE(engine::CurrentFrameStats().drawCalls, 6);

    // A tap: the block leaves its batch for its own animation, then joins the filled batch.
    BlockStatus& block = *board->meshFactory().blockObjStatus()[0].Get();
    ASSERT_EQ(block.status(), Status::readyfill);
    const std::size_t builds = batches.BuildCount();
    block.ShowFillScatterAnim();
    block.onClick(false);
    world.Tick();
    EXPECT_EQ(batches.BuildCount(), builds + 1) << "only the ready batch it left";
    EXPECT_EQ(batches.BatchedBlockCount(), 1199);
    EXPECT_EQ(batches.SoloCount(), 1);
    EXPECT_LE(engine::CurrentFrameStats().drawCalls, 7);
    ASSERT_TRUE(RunUntil([&] { return !block.IsFilling(); }));
    world.Tick();
    EXPECT_EQ(batches.BuildCount(), builds + 2) << "and the filled batch it joined";
    EXPECT_EQ(batches.SoloCount(), 0);
    EXPECT_EQ(batches.BatchedBlockCount(), 1200);
    EXPECT_EQ(batches.LiveBatchCount(), 5);
}

}  // namespace
