// The canvas opening a built-in picture through its whole load, its failures, the slow-load event,
// a second load on the same canvas and ending it while the white worker runs.

#include "core/PlayerPrefHelper.h"
#include "engine/core/Log.h"
#include "paint/canvas/CardNumberManager.h"
#include "tests/paint/canvas/CanvasFixture.h"

#include <algorithm>

namespace paint_testing {
namespace {

using Step = CardMaskController::LoadingStep;

std::vector<std::string> StepsLogged(const engine::ScopedLogCapture& log) {
    std::vector<std::string> steps;
    for (const engine::LogLine& line : log.Lines()) {
        const std::string_view text = line.text;
        if (text.starts_with("LoadingStep ")) steps.emplace_back(text.substr(12, text.find(" done") - 12));
    }
    return steps;
}

bool Loaded(CardMaskController& canvas) {
    return canvas.IsReady() && canvas.HasFinishStep(Step::InitWhite) && canvas.SelectedColorIndex() != 0;
}

TEST_F(CanvasTest, OpensABuiltInPictureStepByStep) {
    engine::ScopedLogCapture log;
    int successes = 0;
    CardMaskController::OnImgLoadSuccess.Subscribe(this, [&successes] { ++successes; });
    CardMaskController& canvas = MakeCanvas(Apple());
    canvas.BeginCanvas(Apple(), true);
    EXPECT_EQ(canvas.levelName, "food_apple");
    bool finalShownEarly = false;
    ASSERT_TRUE(TickUntil([&] { return Loaded(canvas) && successes == 1; }, 2000,
                          [&] {
                              // The coloured picture may only show once the mask over it exists.
                              if (canvas.BaseSpriteRender && canvas.BaseSpriteRender->Enabled() &&
                                  !canvas.CalcWhiteFinished())
                                  finalShownEarly = true;
                          }));
    EXPECT_FALSE(finalShownEarly);
    ASSERT_TRUE(TickUntil([&] { return canvas.BaseSpriteRender && canvas.BaseSpriteRender->Enabled(); }));

    std::vector<std::string> steps = StepsLogged(log);
    // The worker's step lands whenever it finishes, after the pixel sets it copies.
    const auto white = std::find(steps.begin(), steps.end(), "InitWhite");
    ASSERT_NE(white, steps.end());
    EXPECT_GT(white - steps.begin(), std::find(steps.begin(), steps.end(), "InitFillDict") - steps.begin());
    steps.erase(white);
    EXPECT_EQ(steps, (std::vector<std::string>{"InitAB", "InitArtData", "InitOP", "InitFillProgress",
                                               "InitRegion", "InitFilledMap", "InitFillDict", "InitLA",
                                               "InitLA", "InitFinal", "CreatePalette"}));
    EXPECT_EQ(canvas.texWidth, 1024);
    EXPECT_EQ(canvas.texHeight, 1024);
    EXPECT_EQ(palette.created, 1);
    EXPECT_EQ(palette.defaultSelections, 1);
    EXPECT_TRUE(palette.whiteReadyAtDefault);
    EXPECT_TRUE(palette.fillDictReadyAtDefault);
    EXPECT_TRUE(canvas.finishLoadCanvas);
    EXPECT_FALSE(canvas.HoldsBundle());
    ASSERT_NE(canvas.NumberManager, nullptr);
    EXPECT_EQ(static_cast<int>(canvas.NumberManager->Labels().size()), canvas.GetCardTotalBlockNumber());
    ASSERT_NE(canvas.fill.whiteTex, nullptr);
    EXPECT_EQ(canvas.fill.whiteTex->Width(), 1024);
    // Line art and final image are drawn, never read.
    EXPECT_TRUE(log.Contains("Init lineart success:1024, 1024"));
    EXPECT_TRUE(log.Contains("isReady OK."));
    CardMaskController::OnImgLoadSuccess.Unsubscribe(this);
}

TEST_F(CanvasTest, ASecondBeginSkipsTheStepsAlreadyDone) {
    CardMaskController& canvas = MakeCanvas(Apple());
    canvas.BeginCanvas(Apple(), true);
    // Stop the first load half way, once the region map is decoded.
    ASSERT_TRUE(TickUntil([&] { return canvas.HasFinishStep(Step::InitRegion); }));
    engine::ScopedLogCapture log;
    canvas.BeginCanvas(Apple(), true);
    ASSERT_TRUE(TickUntil([&] { return Loaded(canvas); }));
    const std::vector<std::string> steps = StepsLogged(log);
    for (const char* done : {"InitArtData", "InitOP", "InitFillProgress", "InitRegion"})
        EXPECT_EQ(std::count(steps.begin(), steps.end(), done), 0) << done;
    for (const char* again : {"InitAB", "InitFillDict", "InitWhite", "InitFinal", "CreatePalette"})
        EXPECT_EQ(std::count(steps.begin(), steps.end(), again), 1) << again;
}

TEST_F(CanvasTest, SlowLoadIsReportedOnceAtTenSeconds) {
    struct Case {
        double delay;
        int events;
    };
    for (const Case& c : {Case{9.0, 0}, Case{12.0, 1}}) {
        SCOPED_TRACE(c.delay);
        shaped.delaySeconds = c.delay;
        std::vector<double> raisedAt;
        const double start = world.Time().time;
        CardMaskController::OnLoadingSlow.Subscribe(this,
                                                    [&] { raisedAt.push_back(world.Time().time - start); });
        CardMaskController& canvas = MakeCanvas(Apple());
        canvas.BeginCanvas(Apple(), true);
        ASSERT_TRUE(TickUntil([&] { return canvas.IsReady(); }, 4000));
        ASSERT_EQ(static_cast<int>(raisedAt.size()), c.events);
        if (c.events == 1) {
            EXPECT_GE(raisedAt[0], 10.0);
        }
        if (c.events == 1) {
            EXPECT_LT(raisedAt[0], 10.5);
        }
        CardMaskController::OnLoadingSlow.Unsubscribe(this);
        canvas.EndCanvas();
        world.Tick();
        world.DestroyAllObjects();
    }
}

TEST_F(CanvasTest, FailuresCarryTheLevelName) {
    struct Case {
        const char* name;
        std::function<void(ShapedPackages&)> shape;
        CardMaskError error;
    };
    const std::string json = R"({"regions":[{"centerX":10,"centerY":10,"diameter":5,"palatteId":1,"uid":1}],)"
                             R"("palatte":[{"r":1,"g":2,"b":3,"id":1,"regions":[1]}]})";
    const std::vector<Case> cases = {
        {"package", [](ShapedPackages& p) { p.failPackage = true; }, CardMaskError::NetworkError},
        {"no description", [](ShapedPackages& p) { p.hidden = {"result.json"}; },
         CardMaskError::ArtworkError},
        {"no region map", [](ShapedPackages& p) { p.hidden = {"apple_region.png"}; },
         CardMaskError::ArtworkError},
        {"no final image", [](ShapedPackages& p) { p.hidden = {"apple_finial.png"}; },
         CardMaskError::ArtworkError},
        {"map uids unknown to the description",
         [&json](ShapedPackages& p) { p.replaced["result.json"] = json; }, CardMaskError::ArtworkError},
        {"region listed twice",
         [](ShapedPackages& p) {
             p.replaced["result.json"] =
                 R"({"regions":[{"centerX":1,"centerY":1,"diameter":5,"palatteId":1,"uid":1},)"
                 R"({"centerX":1,"centerY":1,"diameter":5,"palatteId":1,"uid":1}],"palatte":[]})";
         },
         CardMaskError::ArtworkError},
        {"centre far outside",
         [](ShapedPackages& p) {
             p.replaced["result.json"] =
                 R"({"regions":[{"centerX":1,"centerY":-2147483648,"diameter":5,"palatteId":1,"uid":1}],"palatte":[]})";
         },
         CardMaskError::ArtworkError},
        {"region without a pixel",
         [](ShapedPackages& p) {
             auto bytes = engine::io::ZipArchive::Open(ZipPicturePackages::BuiltInRoot() / "apple.zip")
                              ->Extract("result.json", 1 << 20);
             std::string text(bytes->begin(), bytes->end());
             const std::string extra = R"({"centerX":1,"centerY":1,"diameter":5,"palatteId":1,"uid":5000},)";
             text.insert(text.find('[') + 1, extra);
             p.replaced["result.json"] = text;
         },
         CardMaskError::ArtworkError},
        {"line art of another size",
         [](ShapedPackages& p) {
             auto bytes = engine::io::ZipArchive::Open(ZipPicturePackages::BuiltInRoot() / "burger.zip")
                              ->Extract("burger_la.png", 1 << 28);
             p.replaced["apple_la.png"] = std::string(bytes->begin(), bytes->end());
         },
         CardMaskError::ArtworkError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shaped.Reset();
        c.shape(shaped);
        std::vector<std::pair<CardMaskError, std::string>> errors;
        CardMaskController::OnErrorOccur.Subscribe(
            this, [&errors](CardMaskError e, std::string level) { errors.emplace_back(e, level); });
        CardMaskController& canvas = MakeCanvas(Apple());
        canvas.BeginCanvas(Apple(), true);
        TickUntil([&] { return !errors.empty() || canvas.IsReady(); });
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].first, c.error);
        EXPECT_EQ(errors[0].second, "food_apple");
        EXPECT_FALSE(canvas.IsReady());
        CardMaskController::OnErrorOccur.Unsubscribe(this);
        // Ending a half-loaded canvas frees what came and nothing else.
        canvas.EndCanvas();
        world.Tick();
    }
}

TEST_F(CanvasTest, ProgressOfRegionsThePictureLacksIsDropped) {
    ASSERT_TRUE(engine::io::CreateFolders(temp.Path() / "data"));
    ASSERT_TRUE(
        engine::io::WriteText(temp.Path() / "data" / "apple.op", R"({"filledRegions":[3,9,90000,-4]})"));
    CardMaskController& canvas = MakeCanvas(Apple());
    canvas.BeginCanvas(Apple(), true);
    ASSERT_TRUE(TickUntil([&] { return Loaded(canvas); }));
    EXPECT_EQ(canvas.fill.opProgress.filledRegions, (std::vector<int>{3, 9}));
    EXPECT_FALSE(canvas.NumberManager->Labels().contains(3));
    EXPECT_FALSE(canvas.NumberManager->Labels().contains(9));
    EXPECT_TRUE(canvas.NumberManager->Labels().contains(4));
}

// A damaged progress file costs only itself, loudly: it is kept aside, and the card loses the
// colours and the progress it showed, since the picture starts over.
TEST_F(CanvasTest, ADamagedProgressFileIsSetAsideAndTheCardStartsOver) {
    const std::filesystem::path data = temp.Path() / "data";
    ASSERT_TRUE(engine::io::CreateFolders(data));
    ASSERT_TRUE(engine::io::WriteText(data / "apple.op", R"({"filledRegions":[3,9)"));
    ASSERT_TRUE(engine::io::WriteText(data / "apple_colthu.png", "colours of before"));
    PlayerPrefHelper::GetInstance().SetCardProgress("apple", 0.4f);
    CardMaskController& canvas = MakeCanvas(Apple());
    canvas.BeginCanvas(Apple(), true);
    ASSERT_TRUE(TickUntil([&] { return Loaded(canvas); }));
    EXPECT_TRUE(canvas.fill.opProgress.filledRegions.empty());
    EXPECT_FALSE(engine::io::Exists(data / "apple.op"));
    EXPECT_FALSE(engine::io::Exists(data / "apple_colthu.png"));
    EXPECT_EQ(PlayerPrefHelper::GetInstance().GetCardProgress("apple"), 0.0f);
    bool keptAside = false;
    for (const auto& entry : std::filesystem::directory_iterator(data))
        keptAside = keptAside || entry.path().filename().string().starts_with("apple.op.corrupt-");
    EXPECT_TRUE(keptAside);
}

TEST_F(CanvasTest, EndingWhileTheWhiteWorkerRunsIsSafe) {
    for (int round = 0; round < 12; ++round) {
        CardMaskController& canvas = MakeCanvas(Apple());
        canvas.BeginCanvas(Apple(), true);
        ASSERT_TRUE(TickUntil([&] { return canvas.HasFinishStep(Step::InitFillDict); }));
        // The worker has just started on its copy of the maps.
        canvas.EndCanvas();
        world.Tick();
    }
    // Give the last workers time to end; none may touch a freed canvas.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    world.Tick();
}

}  // namespace
}  // namespace paint_testing
