// Tap-to-fill on generated pictures, on a canvas object in a world on the virtual clock: the probe
// order around the touch, the result codes, click acceptance, the reveal's timing and radial
// coordinates, the layer pool, and the save after each fill with its failure path.

#include "core/NoneSpaceTipPage.h"
#include "core/PlayerPrefHelper.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/io/Io.h"
#include "imaging/pixels/ColorSpaceConstant.h"
#include "paint/camera/CameraDrag.h"
#include "paint/canvas/CardMaskController.h"
#include "paint/fill/PaintedPictureRecords.h"
#include "paint/fill/RadialFillLayer.h"
#include "paint/fill/RadialFillManager.h"
#include "tests/paint/canvas/GeneratedCanvasFixture.h"
#include "tools/picturegen/PictureGen.h"

#include <gtest/gtest.h>

namespace {

// 64 x 64: a background of colour 1 (uid 1), a five-pixel strip of colour 2 at x 43..47 (uid 2) and
// a small square of colour 3 near the bottom-left corner (uid 3).
picturegen::PictureSpec ProbeSpec() {
    picturegen::PictureSpec spec;
    spec.id = "probe";
    spec.palette = {{1, {240, 220, 160, 255}}, {2, {40, 120, 200, 255}}, {3, {200, 60, 60, 255}}};
    spec.shapes = {{picturegen::ShapeKind::Rect, 0, 0, 64, 64, 1},
                   {picturegen::ShapeKind::Rect, 43, 0, 5, 64, 2},
                   {picturegen::ShapeKind::Rect, 4, 4, 8, 8, 3}};
    return spec;
}

class TapFillTest : public paint_testing::GeneratedCanvasTest {
protected:
    // Frames until every fill has saved.
    void Settle(CardMaskController& canvas) {
        for (int i = 0; i < 60 && (canvas.IsFilling() || Running(canvas) > 0); ++i) world.Tick();
        world.Tick();
    }
    static int Running(const CardMaskController& canvas) {
        return canvas.tap.radialMgr ? canvas.tap.radialMgr->GetActiveFillLayerCount() : 0;
    }
    [[nodiscard]] std::string OpText(const std::string& id) const {
        engine::Result<std::string> text = engine::io::ReadText(temp.Path() / (id + ".op"));
        return text ? *text : std::string();
    }
};

TEST_F(TapFillTest, ProbeTableOrderAndClampingAtTheEdges) {
    CardMaskController& canvas = Canvas(ProbeSpec(), 2);
    const std::vector<IntPoint> inside = canvas.tap.GetPotentialPointList({30, 30});
    const std::vector<IntPoint> expected{{30, 30}, {35, 30}, {40, 30}, {46, 30}, {54, 30}, {35, 35}, {40, 40},
                                         {38, 38}, {46, 46}, {30, 35}, {30, 40}, {30, 46}, {30, 54}, {25, 38},
                                         {20, 38}, {22, 38}, {14, 46}, {25, 30}, {20, 30}, {14, 30}, {6, 30},
                                         {25, 25}, {20, 20}, {22, 22}, {14, 14}, {30, 25}, {30, 22}, {30, 14},
                                         {30, 6},  {35, 25}, {40, 20}, {38, 22}};
    EXPECT_EQ(inside, expected);
    // Near the top-right corner every neighbour clamps into the picture; the centre itself does not.
    const std::vector<IntPoint> corner = canvas.tap.GetPotentialPointList({70, 62});
    EXPECT_EQ(corner[0], (IntPoint{70, 62}));
    EXPECT_EQ(corner[4], (IntPoint{63, 62}));
    EXPECT_EQ(corner[12], (IntPoint{63, 63}));
    EXPECT_EQ(corner[28], (IntPoint{63, 38}));
}

TEST_F(TapFillTest, BestMatchFollowsTheProbeOrder) {
    struct Case {
        const char* what;
        int selected;
        IntPoint tap;
        int code;
        int uid;
    };
    const Case cases[] = {
        {"wrong colour under the finger, narrow strip 24 to the right", 2, {20, 32}, 0, 2},
        {"strip met at +5 before anything else", 2, {39, 32}, 0, 2},
        {"centre of the right colour", 1, {20, 32}, 0, 1},
        {"colour 3 out of reach", 3, {40, 50}, 102, 0},
        {"colour 3 reached on the down-left diagonal", 3, {20, 20}, 0, 3},
        {"centre off the picture is skipped; the strip is met at -24", 2, {70, 32}, 0, 2},
    };
    for (const Case& c : cases) {
        world.DestroyAllObjects();
        CardMaskController& canvas = Canvas(ProbeSpec(), c.selected);
        int clicks = 0;
        CanvasTap::OnClickImg.Subscribe(this, [&] { ++clicks; });
        EXPECT_EQ(canvas.tap.FillBestMatchRegion(c.tap), c.code) << c.what;
        EXPECT_EQ(canvas.fill.opProgress.filledRegions, c.uid ? std::vector<int>{c.uid} : std::vector<int>{})
            << c.what;
        EXPECT_EQ(canvas.IsFilling(), c.code == 0) << c.what;
        EXPECT_EQ(clicks, c.code == 0 ? 1 : 0) << c.what;
        Settle(canvas);
        CanvasTap::OnClickImg.Unsubscribe(this);
    }
}

TEST_F(TapFillTest, FilledRefusedAndEmptyRegionsChangeNothing) {
    CardMaskController& canvas = Canvas(ProbeSpec(), 2);
    ASSERT_EQ(canvas.tap.FillBestMatchRegion({45, 10}), 0);
    Settle(canvas);
    // A finished region is skipped by the probe: nothing else of colour 2 is near.
    EXPECT_EQ(canvas.tap.FillBestMatchRegion({45, 10}), CanvasTap::kFillNoMatch);

    // The model refuses a pixel it holds as filled: code 103, the flag cleared again.
    world.DestroyAllObjects();
    CardMaskController& refused = Canvas(ProbeSpec(), 3);
    refused.fill.fillEng.filledMap[static_cast<size_t>(7 + 7 * 64)] = 1;
    EXPECT_EQ(refused.tap.FillBestMatchRegion({7, 7}), CanvasTap::kFillRefused);
    EXPECT_FALSE(refused.IsFilling());
    EXPECT_TRUE(refused.fill.opProgress.filledRegions.empty());

    // A region whose pixels are already gone from the model clears nothing: refused as well, no
    // uid appended and no fill left open (its save would never come).
    world.DestroyAllObjects();
    CardMaskController& empty = Canvas(ProbeSpec(), 3);
    QuilletSpace::Point low(4096, 4096), high(0, 0);
    int count = 0;
    ASSERT_TRUE(empty.fill.DoFillAlgorithm(7, 7, low, high, count));
    EXPECT_EQ(empty.tap.FillBestMatchRegion({7, 7}), CanvasTap::kFillRefused);
    EXPECT_FALSE(empty.IsFilling());
    EXPECT_TRUE(empty.fill.opProgress.filledRegions.empty());
    EXPECT_EQ(empty.tap.radialMgr, nullptr);
}

TEST_F(TapFillTest, ClicksAfterAFastMoveOrWithTwoFingersAreNoTaps) {
    CardMaskController& canvas = Canvas(ProbeSpec(), 1);
    int accepted = 0;
    canvas.OnClickImage.Subscribe(this, [&] { ++accepted; });
    engine::PointerEventData click;
    click.delta = {10.0f, 0.0f};  // exactly the limit: still a tap
    canvas.OnPointerClick(click);
    EXPECT_EQ(accepted, 1);
    click.delta = {8.0f, 7.0f};
    canvas.OnPointerClick(click);
    EXPECT_EQ(accepted, 1);
    click.delta = {};
    input.QueueTouchDown(0, {10, 10});
    input.QueueTouchDown(1, {50, 50});
    world.Tick();
    canvas.OnPointerClick(click);
    EXPECT_EQ(accepted, 1);
    input.QueueTouchUp(0);
    input.QueueTouchUp(1);
    world.Tick();
    world.Tick();
    // While the camera glides to a point a click fills nothing then: it is kept, where it was
    // made, and played once the glide has arrived.
    auto& drag = world.CreateObject("DragCamera").AddComponent<CameraDrag>();
    canvas.dragComp = engine::Handle<CameraDrag>(&drag);
    drag.TranslateToPos({1.0f, 1.0f, -10.0f}, nullptr);
    const std::size_t filled = canvas.fill.opProgress.filledRegions.size();
    canvas.OnPointerClick(click);
    EXPECT_EQ(accepted, 2);
    EXPECT_EQ(canvas.tap.tapsAfterGlide.size(), 1u);
    EXPECT_EQ(canvas.fill.opProgress.filledRegions.size(), filled);
    world.Tick();
    EXPECT_EQ(canvas.tap.tapsAfterGlide.size(), 1u) << "still gliding";
    drag.doingHelp = false;
    world.Tick();
    EXPECT_TRUE(canvas.tap.tapsAfterGlide.empty());
    canvas.OnPointerClick(click);
    EXPECT_EQ(accepted, 3);
    EXPECT_TRUE(canvas.tap.tapsAfterGlide.empty());

    // The press-to-release distance marks a move, for the bomb.
    engine::PointerEventData press;
    press.position = {100, 100};
    canvas.OnPointerDown(press);
    press.position = {106, 108};
    canvas.OnPointerUp(press);
    EXPECT_FALSE(canvas.tap.isMoving);
    press.position = {107, 108};
    canvas.OnPointerUp(press);
    EXPECT_TRUE(canvas.tap.isMoving);
}

TEST_F(TapFillTest, RevealDurationAndRadialCoordinates) {
    EXPECT_FLOAT_EQ(RadialFillLayer::DurationFor({48, 48}), 0.2f);
    EXPECT_NEAR(RadialFillLayer::DurationFor({1024, 1024}), 0.4444f, 1e-4f);
    EXPECT_FLOAT_EQ(RadialFillLayer::DurationFor({2048, 2048}), 0.5f);
    EXPECT_FLOAT_EQ(RadialFillLayer::DurationFor({971, 0}), 0.2f);

    struct Case {
        IntPoint click, size;
        RadialUvRect uv;
    };
    const float k = 0.5f / std::sqrt(2.0f);
    const Case cases[] = {
        // Centre of an even box: counts as the right and top half; symmetric.
        {{50, 50}, {100, 100}, {0.5f - k, 0.5f + k, 0.5f - k, 0.5f + k}},
        // Right edge: the far edge is the left one.
        {{100, 50},
         {100, 100},
         {0.5f - 0.5f * 100 / std::sqrt(100.0f * 100 + 50 * 50), 0.5f,
          0.5f - 0.5f * 50 / std::sqrt(100.0f * 100 + 50 * 50),
          0.5f + 0.5f * 50 / std::sqrt(100.0f * 100 + 50 * 50)}},
        // Bottom-left corner of a wide box: the farthest corner is the top-right one.
        {{0, 0},
         {200, 100},
         {0.5f, 0.5f + 0.5f * 200 / std::sqrt(200.0f * 200 + 100 * 100), 0.5f,
          0.5f + 0.5f * 100 / std::sqrt(200.0f * 200 + 100 * 100)}},
    };
    for (const Case& c : cases) {
        const RadialUvRect uv = RadialFillLayer::UvRectFor(c.click, c.size);
        EXPECT_NEAR(uv.left, c.uv.left, 1e-5f) << c.click.x << "," << c.click.y;
        EXPECT_NEAR(uv.right, c.uv.right, 1e-5f) << c.click.x << "," << c.click.y;
        EXPECT_NEAR(uv.bottom, c.uv.bottom, 1e-5f) << c.click.x << "," << c.click.y;
        EXPECT_NEAR(uv.top, c.uv.top, 1e-5f) << c.click.x << "," << c.click.y;
        // The farthest corner lies 0.5 from the click, at (0.5, 0.5).
        const float far = std::max(
            {std::hypot(uv.left - 0.5f, uv.bottom - 0.5f), std::hypot(uv.right - 0.5f, uv.top - 0.5f),
             std::hypot(uv.left - 0.5f, uv.top - 0.5f), std::hypot(uv.right - 0.5f, uv.bottom - 0.5f)});
        EXPECT_NEAR(far, 0.5f, 1e-5f);
    }
}

TEST_F(TapFillTest, TheRevealIsTheFilledRegionsShapeInItsBox) {
    // A disc cut in two by a strip: rows of two runs, and rows of one.
    picturegen::PictureSpec spec;
    spec.id = "disc";
    spec.width = spec.height = 64;
    spec.palette = {{1, {240, 220, 160, 255}}, {2, {40, 120, 200, 255}}, {3, {200, 60, 60, 255}}};
    spec.shapes = {{picturegen::ShapeKind::Rect, 0, 0, 64, 64, 1},
                   {picturegen::ShapeKind::Circle, 30, 27, 41, 41, 2},
                   {picturegen::ShapeKind::Rect, 28, 0, 5, 38, 3}};
    CardMaskController& canvas = Canvas(spec, 2);
    const IntPoint tap{18, 27};
    const int uid = canvas.tap.UidAtPoint(tap.x, tap.y);
    ASSERT_GT(uid, 0);
    ASSERT_EQ(canvas.tap.FillBestMatchRegion(tap), CanvasTap::kFillDone);
    ASSERT_EQ(canvas.tap.radialMgr->radialList.size(), 1u);
    const RadialFillLayer& layer = *canvas.tap.radialMgr->radialList[0];
    ASSERT_TRUE(layer.mainTexture);
    // The region's box, read from the map itself.
    const std::vector<std::int16_t>& uids = canvas.fill.fillEng.uidMap;
    int left = 64, right = -1, bottom = 64, top = -1;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            if (uids[static_cast<size_t>(x + y * 64)] == uid)
                left = std::min(left, x), right = std::max(right, x), bottom = std::min(bottom, y),
                top = std::max(top, y);
    const engine::Texture2D& texture = *layer.mainTexture;
    ASSERT_EQ(texture.Width(), right - left + 1);
    ASSERT_EQ(texture.Height(), top - bottom + 1);
    EXPECT_EQ(layer.size.x, texture.Width());
    EXPECT_EQ(layer.size.y, texture.Height());
    int revealed = 0;
    for (int y = 0; y < texture.Height(); ++y) {
        for (int x = 0; x < texture.Width(); ++x) {
            const bool inside = uids[static_cast<size_t>(x + left + (y + bottom) * 64)] == uid;
            revealed += inside;
            EXPECT_EQ(texture.GetPixel32(x, y),
                      inside ? ColorSpaceConstant::baseColor : engine::Color32::Clear())
                << x << "," << y;
        }
    }
    EXPECT_GT(revealed, 200);
    // A run reaching past the box is cut to it; one outside it is dropped.
    const PixelRun runs[] = {{2 * 10 + 1, 8}, {3 * 10 + 0, 2}, {9 * 10 + 3, 2}};
    const std::shared_ptr<engine::Texture2D> cut = CanvasTap::RevealTexture(runs, 10, {3, 2}, {4, 2});
    ASSERT_TRUE(cut);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(cut->GetPixel32(x, y).a, y == 0 ? 255 : 0) << x << "," << y;
}

TEST_F(TapFillTest, OverlappingRevealsTakeLayersNearerTheCameraAndReuseFreeOnes) {
    picturegen::PictureSpec spec = picturegen::GridSpec("grid", 64, 64, 4, 4, 1);
    CardMaskController& canvas = Canvas(spec, 1);
    int saved = 0;
    CanvasTap::OnSingleStepPaintedForActivity.Subscribe(this, [&] { ++saved; });
    ASSERT_EQ(canvas.tap.FillBestMatchRegion({8, 8}), 0);
    ASSERT_EQ(canvas.tap.FillBestMatchRegion({24, 8}), 0);
    ASSERT_EQ(canvas.tap.FillBestMatchRegion({40, 8}), 0);
    ASSERT_EQ(canvas.tap.radialMgr->radialList.size(), 3u);
    std::vector<float> depths;
    for (const auto& layer : canvas.tap.radialMgr->radialList)
        depths.push_back(layer->GetObject()->GetTransform().LocalPosition().z);
    EXPECT_FLOAT_EQ(depths[0], 0.0f);
    EXPECT_FLOAT_EQ(depths[1], -0.1f);
    EXPECT_FLOAT_EQ(depths[2], -0.2f);
    // A 16 x 16 box reveals in 0.2 s: each fill saves when its own reveal ends.
    EXPECT_EQ(saved, 0);
    Settle(canvas);
    EXPECT_EQ(saved, 3);
    EXPECT_EQ(canvas.tap.radialMgr->GetActiveFillLayerCount(), 0);
    ASSERT_EQ(canvas.tap.FillBestMatchRegion({56, 8}), 0);
    EXPECT_EQ(canvas.tap.radialMgr->radialList.size(), 3u);
    EXPECT_EQ(canvas.tap.radialMgr->GetActiveFillLayerCount(), 1);
    Settle(canvas);
    EXPECT_EQ(OpText("grid"), R"({"filledRegions":[1,2,3,4]})");
}

TEST_F(TapFillTest, AFreedLayerIsTakenAgainInFrontOfThoseStillRunning) {
    // A small region revealed in 0.2 s, two large ones in about 0.4 s, and a fourth small one.
    picturegen::PictureSpec spec;
    spec.id = "sizes";
    spec.width = 1400;
    spec.height = 1300;
    spec.outlines = false;
    spec.shapes = {{picturegen::ShapeKind::Rect, 0, 0, 16, 16, 1},
                   {picturegen::ShapeKind::Rect, 20, 0, 1380, 640, 1},
                   {picturegen::ShapeKind::Rect, 20, 650, 1380, 640, 1},
                   {picturegen::ShapeKind::Rect, 0, 20, 16, 16, 1}};
    CardMaskController& canvas = Canvas(spec, 1);
    ASSERT_EQ(canvas.tap.FillBestMatchRegion({5, 5}), 0);
    ASSERT_EQ(canvas.tap.FillBestMatchRegion({700, 300}), 0);
    ASSERT_EQ(canvas.tap.FillBestMatchRegion({700, 900}), 0);
    for (int frame = 0; frame < 8; ++frame) world.Tick();  // 0.27 s: only the small reveal has ended
    ASSERT_EQ(canvas.tap.radialMgr->GetActiveFillLayerCount(), 2);
    ASSERT_EQ(canvas.tap.FillBestMatchRegion({5, 25}), 0);
    ASSERT_EQ(canvas.tap.radialMgr->radialList.size(), 3u);
    const engine::Object* reused = canvas.tap.radialMgr->radialList[0]->GetObject();
    EXPECT_TRUE(reused->ActiveSelf());
    EXPECT_FLOAT_EQ(reused->GetTransform().LocalPosition().z, -0.2f);
    Settle(canvas);
    EXPECT_EQ(canvas.SavedFillCount(), 4);
}

TEST_F(TapFillTest, SaveWritesProgressListsOnceAndFloorsTheValue) {
    // 200 regions: the first fill gives 0.005, stored as 0.01; the third 0.015.
    CardMaskController& canvas = Canvas(picturegen::GridSpec("grid200", 200, 100, 20, 10, 1), 1);
    std::vector<float> shown;
    CanvasTap::OnProgressShow.Subscribe(this, [&](float value) { shown.push_back(value); });
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    std::vector<float> stored;
    for (const IntPoint tap : {IntPoint{5, 5}, IntPoint{15, 5}, IntPoint{25, 5}}) {
        ASSERT_EQ(canvas.tap.FillBestMatchRegion(tap), 0);
        Settle(canvas);
        stored.push_back(prefs.GetCardProgress("grid200"));
    }
    EXPECT_FLOAT_EQ(stored[0], 0.01f);
    EXPECT_FLOAT_EQ(stored[1], 0.01f);
    EXPECT_FLOAT_EQ(stored[2], 0.015f);
    EXPECT_EQ(shown, stored);
    EXPECT_EQ(OpText("grid200"), R"({"filledRegions":[1,2,3]})");
    EXPECT_EQ(canvas.SavedFillCount(), 3);
    EXPECT_EQ(records.painted, std::vector<std::string>{"grid200"});
    EXPECT_EQ(records.paintedNew, std::vector<std::string>{"grid200"});
    EXPECT_EQ(records.changed.size(), 3u);

    // Another picture painted since: the next opening moves this one to the front once.
    records.AddPictureData("PaintedPictureID", "other");
    world.DestroyAllObjects();
    CardMaskController& again = Canvas(picturegen::GridSpec("grid200", 200, 100, 20, 10, 1), 1);
    ASSERT_EQ(again.tap.FillBestMatchRegion({5, 5}), 0);
    Settle(again);
    records.AddPictureData("PaintedPictureID", "third");
    ASSERT_EQ(again.tap.FillBestMatchRegion({15, 5}), 0);
    Settle(again);
    EXPECT_EQ(records.painted, (std::vector<std::string>{"third", "grid200", "other"}));
    EXPECT_EQ(records.paintedNew, std::vector<std::string>{"grid200"});
}

TEST_F(TapFillTest, AFailedSaveIsReportedAndNotCounted) {
    // A folder where the progress file belongs: the replace cannot happen.
    ASSERT_TRUE(engine::io::CreateFolders(temp.Path() / "probe.op" / "blocked"));
    CardMaskController& canvas = Canvas(ProbeSpec(), 3);
    int steps = 0;
    CanvasTap::OnSingleStepPaintedForActivity.Subscribe(this, [&] { ++steps; });
    ASSERT_EQ(canvas.tap.FillBestMatchRegion({7, 7}), 0);
    Settle(canvas);
    EXPECT_FALSE(canvas.IsFilling());
    EXPECT_FALSE(canvas.tap.LastSaveStatus());
    EXPECT_EQ(canvas.SavedFillCount(), 0);
    EXPECT_EQ(noSpace.shown, std::vector<int>{132});
    EXPECT_EQ(steps, 0);
    EXPECT_FLOAT_EQ(PlayerPrefHelper::GetInstance().GetCardProgress("probe"), 0.0f);
    EXPECT_TRUE(records.painted.empty());
}

TEST_F(TapFillTest, CompletionCountsEachRegionOnce) {
    CardMaskController& canvas = Canvas(ProbeSpec(), 1);
    canvas.fill.opProgress.filledRegions = {1, 1, 2};
    EXPECT_FALSE(canvas.IsCompleted());
    canvas.fill.opProgress.filledRegions = {1, 3, 2};
    EXPECT_TRUE(canvas.IsCompleted());
}

}  // namespace
