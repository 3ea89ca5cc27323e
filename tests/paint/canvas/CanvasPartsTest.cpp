// The canvas's set-up rules, the factory's lookups, the vector line-art canvas, opening a picture
// and the loading overlay.

#include "engine/physics2d/Physics2D.h"
#include "paint/canvas/SVGMaskController.h"
#include "paint/page/LoadingChecker.h"
#include "tests/paint/canvas/CanvasFixture.h"

namespace paint_testing {
namespace {

using Step = CardMaskController::LoadingStep;

TEST_F(CanvasTest, FrameKindThumbnailAndColliderFollowThePictureSize) {
    // Width and height go in; the frame kind and the thumbnail size are expected out. 768x1024 is
    // scaled by 536 / 768, which gives a height of 714.67, rounded to 715. A 512x512 picture keeps
    // its size, while 512x1024 grows to fill its 536x1072 box.
    struct Case {
        int width, height;
        CardMaskController::SizeRectType kind;
        int thumbWidth, thumbHeight;
    };
    using K = CardMaskController::SizeRectType;
    // The thumbnail keeps the picture's proportions inside the box of its kind.
    const Case cases[] = {
        {1024, 512, K::Size_Square, 768, 384},         {512, 1024, K::Size_Theme_Portrait, 536, 1072},
        {768, 1024, K::Size_Theme_Portrait, 536, 715}, {512, 512, K::Size_Square, 512, 512},
        {1024, 1024, K::Size_Square, 768, 768},        {1024, 768, K::Size_Square, 768, 576}};
    for (const Case& c : cases) {
        CardMaskController& canvas = MakeCanvas(Apple());
        canvas.texWidth = c.width;
        canvas.texHeight = c.height;
        // No load runs here. The size is set by hand first, because the frame kind and the
        // collider are worked out from it in this call.
        canvas.InitBaseSetting();
        EXPECT_EQ(canvas.sizeRectType, c.kind) << c.width << "x" << c.height;
        EXPECT_EQ(canvas.GetThumbnailSizeByRectType(), (IntPoint{c.thumbWidth, c.thumbHeight}));
        // A world unit is 100 pixels and the orthographic size is half the height: 1024 pixels
        // give 5.12 here and a collider 10.24 high.
        EXPECT_FLOAT_EQ(canvas.GetOrthSizeByRectType(), static_cast<float>(c.height) / 200.0f);
        auto* collider = canvas.GetObject()->GetComponent<engine::BoxCollider2D>();
        ASSERT_NE(collider, nullptr);
        EXPECT_FLOAT_EQ(collider->Size().x, static_cast<float>(c.width) / 100.0f);
        EXPECT_FLOAT_EQ(collider->Size().y, static_cast<float>(c.height) / 100.0f);
        canvas.EndCanvas();
        world.Tick();
    }
}

TEST_F(CanvasTest, FactoryFindsTheCanvasOfThePictureAndKind) {
    const CardVO apple = Apple();
    const CardVO pear = Picture("pear", "food", ImageFillType::Noraml_Pure);
    // This record has the same id as the apple and differs only in its kind, so a lookup by id
    // alone would wrongly return the bitmap canvas.
    const CardVO vector = Picture("apple", "food", ImageFillType::SVG_Normal);
    EXPECT_EQ(CardFactory::CreateCardMask(nullptr), nullptr);
    EXPECT_EQ(CardFactory::FindCardObj(nullptr), nullptr);
    EXPECT_EQ(CardFactory::FuzzyFindCardObj(), nullptr);
    engine::Object* bitmap = CardFactory::CreateCardMask(&apple);
    EXPECT_EQ(bitmap->Name(), "CardControl(Clone)");
    EXPECT_EQ(CardFactory::FindCardObj(&apple), bitmap);
    // Same kind, another picture: not this picture's canvas.
    EXPECT_EQ(CardFactory::FindCardObj(&pear), nullptr);
    EXPECT_EQ(CardFactory::FindCardObj(&vector), nullptr);
    EXPECT_EQ(CardFactory::FuzzyFindCardObj(), bitmap);
    engine::Object* svg = CardFactory::CreateCardMask(&vector);
    EXPECT_EQ(svg->Name(), "SVGControl(Clone)");
    EXPECT_NE(svg->GetComponent<SVGMaskController>(), nullptr);
    // Both canvases exist at this point, and the lookup without a record gives the vector one.
    EXPECT_EQ(CardFactory::FuzzyFindCardObj(), svg);
}

TEST_F(CanvasTest, VectorLineArtCanvasKeepsOutlinesWhiteUnderItsTemplate) {
    const CardVO vector = Picture("apple", "food", ImageFillType::SVG_Normal);
    // The entry is matched by file name before the zip is asked, so the built-in package does not
    // need to contain a template.
    shaped.replaced["apple_la.json"] = R"({"name":"apple_la","children":[{"name":"Outline"}]})";
    CardMaskController& canvas = MakeCanvas(vector);
    // A cast to a reference throws std::bad_cast if the factory made another type, so the test
    // cannot go on with a wrong object.
    auto& svg = dynamic_cast<SVGMaskController&>(canvas);
    canvas.BeginCanvas(vector, true);
    // Ready does not include the worker's mask, and the pixels read below exist only after
    // InitWhite.
    ASSERT_TRUE(TickUntil([&] { return canvas.IsReady() && canvas.HasFinishStep(Step::InitWhite); }));
    ASSERT_NE(svg.laSvgObj, nullptr);
    EXPECT_FLOAT_EQ(svg.laSvgObj->GetTransform().LocalPosition().z, -0.4f);
    const CardFillEngine& engine = canvas.fill.fillEng;
    // Uid 0 marks a pixel that belongs to no region, such as an outline.
    const auto line = std::find(engine.uidMap.begin(), engine.uidMap.end(), 0);
    ASSERT_NE(line, engine.uidMap.end());
    // Both buffers hold one entry per pixel in the same order, so the offset in the uid map is
    // also the index in the mask.
    const engine::Color32 pixel = engine.whiteMapBuffer[static_cast<size_t>(line - engine.uidMap.begin())];
    EXPECT_EQ(pixel.a, 255);
    EXPECT_EQ(pixel.r, 255);
}

TEST_F(CanvasTest, BitmapCanvasLeavesOutlinesClearAndAVectorPictureWithoutTemplateFails) {
    CardMaskController& bitmap = MakeCanvas(Apple());
    bitmap.BeginCanvas(Apple(), true);
    ASSERT_TRUE(TickUntil([&] { return bitmap.HasFinishStep(Step::InitWhite); }));
    const CardFillEngine& engine = bitmap.fill.fillEng;
    const auto line = std::find(engine.uidMap.begin(), engine.uidMap.end(), 0);
    // The opposite of the vector case: on a bitmap canvas the mask is transparent at such a pixel,
    // so it does not cover what is drawn there.
    EXPECT_EQ(engine.whiteMapBuffer[static_cast<size_t>(line - engine.uidMap.begin())].a, 0);

    // No apple_la.json is put in place this time, and a vector canvas cannot do without it, so the
    // load ends in the artwork error.
    const CardVO vector = Picture("apple", "food", ImageFillType::SVG_Normal);
    std::vector<CardMaskError> errors;
    CardMaskController::OnErrorOccur.Subscribe(
        this, [&errors](CardMaskError e, std::string) { errors.push_back(e); });
    CardMaskController& canvas = MakeCanvas(vector);
    canvas.BeginCanvas(vector, true);
    ASSERT_TRUE(TickUntil([&] { return !errors.empty(); }));
    EXPECT_EQ(errors, std::vector<CardMaskError>{CardMaskError::ArtworkError});
    CardMaskController::OnErrorOccur.Unsubscribe(this);
}

TEST_F(CanvasTest, PaintPageByRecord) {
    struct Case {
        const char* isColoring;
        const char* page;
    };
    // Only the exact text "1" leads to the colouring panel. An empty or unexpected value falls
    // back to UIPaint.
    for (const Case c :
         {Case{"1", "UIPaintingPanel"}, Case{"0", "UIPaint"}, Case{"", "UIPaint"}, Case{"2", "UIPaint"}})
        EXPECT_EQ(VantrelManager::PaintPageFor({.isColoring = c.isColoring}), c.page) << c.isColoring;
}

TEST_F(CanvasTest, OverlayHidesOnceInTheFirstReadyFrame) {
    engine::Object& overlay = world.CreateObject("UILoadingFullScreen");
    auto& checker = overlay.AddComponent<LoadingChecker>();
    int after = 0;
    checker.SetAfterDataReady([&after] { ++after; });
    checker.ActiveBackButton(true);  // no such child: nothing happens
    CardMaskController& canvas = MakeCanvas(Apple());
    checker.SetCardMaskController(&canvas);
    canvas.BeginCanvas(Apple(), true);
    // The wait returns before another tick, so the next check sees the very frame in which the
    // canvas became ready.
    ASSERT_TRUE(TickUntil([&] { return canvas.IsReady(); }));
    // It looks after the task pass: the frame that made the canvas ready draws it without the overlay.
    EXPECT_FALSE(overlay.ActiveSelf());
    world.Tick();
    EXPECT_FALSE(overlay.ActiveSelf());
    // Having hidden the overlay the checker is disarmed, which is why the callback ran once
    // although a further frame has passed.
    EXPECT_FALSE(checker.IsArmed());
    EXPECT_EQ(after, 1);
    // The reset is followed by two frames with the canvas still ready, and they must not bring the
    // callback a second time.
    checker.ReSetActiveState();
    world.Tick();
    world.Tick();
    EXPECT_EQ(after, 1);
}

// One pulse takes 3 seconds, falling from 1 to 0.3 in the first half and rising again in the
// second.
TEST(Loading, SpinnerPulsesBetweenFullAndLowAlpha) {
    EXPECT_FLOAT_EQ(Loading::AlphaAt(0.0f), 1.0f);
    EXPECT_FLOAT_EQ(Loading::AlphaAt(1.5f), 0.3f);
    EXPECT_FLOAT_EQ(Loading::AlphaAt(3.0f), 1.0f);
    // 3.75 is 0.75 seconds into the second pulse, halfway down: 1 - 0.7 / 2 = 0.65. It shows that
    // the time wraps round and does not stop after one pulse.
    EXPECT_NEAR(Loading::AlphaAt(3.75f), 0.65f, 1e-5f);
}

}  // namespace
}  // namespace paint_testing
