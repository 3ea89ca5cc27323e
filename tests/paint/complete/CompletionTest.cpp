// The completion of a bitmap picture on a built-in picture with the virtual clock: the sequence's
// order, one run however many fills ask, the coloured thumbnail, the once-per-installation
// reports, the replay's pace and its hand-over to the completion page.

#include "tests/paint/complete/CompletionFixture.h"

#include "core/ConstantUtils.h"
#include "core/FileHelper.h"
#include "core/Player.h"
#include "core/PlayerPrefHelper.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/io/Io.h"
#include "imaging/textures/TextureCachePoolManager.h"
#include "paint/camera/CameraDrag.h"
#include "paint/camera/CameraZoomComponent.h"
#include "paint/canvas/FillProgress.h"
#include "paint/complete/CompletionRules.h"
#include "paint/complete/PaintScriptVerbs.h"
#include "paint/fill/RadialFillManager.h"
#include "paint/ui/complete/UIComplete.h"
#include "paint/ui/complete/UIGuideEnd.h"
#include "services/analytics/TrackingManager.h"
#include "ui/UIGrade.h"
#include "ui/UIPage.h"

namespace paint_testing {
namespace {

using Step = CardMaskController::LoadingStep;

[[nodiscard]] std::optional<engine::Image> ReadPng(const std::filesystem::path& path) {
    auto bytes = engine::io::ReadBytes(path);
    if (!bytes) return std::nullopt;
    auto image = engine::DecodePng(*bytes);
    if (!image) return std::nullopt;
    return std::move(*image);
}

TEST_F(CompletionTest, LastFillRunsTheSequenceOnceInItsOrder) {
    CardMaskController& canvas = OpenReady(Apple());
    std::vector<std::string> order;
    bool thumbnailBeforePainted = false;
    size_t completedAtBeforeSave = 99;
    CanvasCompletion::OnCancelRewardTip.Subscribe(&order, [&] { order.emplace_back("CancelRewardTip"); });
    CanvasCompletion::OnImagePaintComplete.Subscribe(&order, [&] {
        order.emplace_back("ImagePaintComplete");
        thumbnailBeforePainted = std::filesystem::exists(ThumbnailFile("apple"));
    });
    CanvasCompletion::OnCompletedBeforeSave.Subscribe(&order, [&](std::string id) {
        order.push_back("CompletedBeforeSave " + id);
        completedAtBeforeSave = account->completedIdsList.size() + account->completedHistoryIdsList.size();
    });

    const int regions = static_cast<int>(canvas.fill.artData->regions.size());
    FillRegions(canvas, regions - 1);
    canvas.completion.CheckCompletion();
    EXPECT_FALSE(canvas.completion.isCompleted) << "one region is still open";
    // The last fill and an overlapping one end in the same frame: both save steps ask.
    FillRegions(canvas, 1, regions - 1);
    canvas.completion.CheckCompletion();
    canvas.completion.CheckCompletion();

    EXPECT_TRUE(canvas.completion.isCompleted);
    EXPECT_EQ(order, (std::vector<std::string>{"CancelRewardTip", "ImagePaintComplete",
                                               "CompletedBeforeSave apple"}));
    EXPECT_TRUE(thumbnailBeforePainted);
    EXPECT_EQ(completedAtBeforeSave, 0u) << "the lists are saved after the events";
    EXPECT_EQ(account->completedHistoryIdsList, std::vector<std::string>{"apple"});
    EXPECT_EQ(account->completedIdsList, std::vector<std::string>{"apple"});
    EXPECT_TRUE(account->timeFreeCompleltedIdsList.empty()) << "not a time-limited free picture";
    EXPECT_TRUE(PlayerPrefHelper::GetInstance().GetCardCompletedState("apple"));
    // The camera zooms back to its fitted size with the drag off; on arrival the sweep runs.
    EXPECT_FALSE(CameraDrag::CanDrag);
    ASSERT_NE(canvas.czc, nullptr);
    EXPECT_TRUE(canvas.czc->moving);
    EXPECT_FALSE(canvas.completion.flowLight);
    ASSERT_TRUE(TickUntil([&] { return canvas.completion.flowLight; }, 200));
    EXPECT_FLOAT_EQ(canvas.dragCam->OrthographicSize(), CameraZoomComponent::initialOrthographicSize);

    // 1024 x 1024 gives the 768 thumbnail, kept as the progress texture and in the cache.
    const auto png = ReadPng(ThumbnailFile("apple"));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 768);
    EXPECT_EQ(png->height, 768);
    ASSERT_TRUE(canvas.completion.progressTexture);
    EXPECT_EQ(canvas.completion.progressTexture->Width(), 768);
    EXPECT_EQ(TextureCachePoolManager::GetInsatnce().GetTextureFromPool("apple"),
              canvas.completion.progressTexture);
}

TEST_F(CompletionTest, TheThumbnailWaitsForTheRevealsStillRunning) {
    CardMaskController& canvas = OpenReady(Apple());
    int completions = 0;
    CanvasCompletion::OnImagePaintComplete.Subscribe(&completions, [&] { ++completions; });
    const int regions = static_cast<int>(canvas.fill.artData->regions.size());
    FillRegions(canvas, regions - 1);
    // The last region's reveal is still running when its fill is counted: taps close together.
    const ArtRegion& last = canvas.fill.artData->regions.back();
    const IntPoint point = last.ConvertedCenterPoint(canvas.texHeight);
    int pixels = 0;
    ASSERT_TRUE(canvas.tap.DoFillAlgorithm(point.x, point.y, pixels));
    canvas.fill.opProgress.AddStep(last.uid, point.x, point.y);
    canvas.tap.DoRadialFill(canvas.fill.fillEng.fillRuns, point, {}, pixels);
    ASSERT_GT(canvas.tap.radialMgr->GetActiveFillLayerCount(), 0);

    canvas.completion.CheckCompletion();
    EXPECT_TRUE(canvas.completion.isCompleted);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(std::filesystem::exists(ThumbnailFile("apple"))) << "taken while a reveal runs";
    for (int frame = 0; frame < 120 && canvas.tap.radialMgr->GetActiveFillLayerCount() > 0; ++frame)
        world.Tick();
    ASSERT_EQ(canvas.tap.radialMgr->GetActiveFillLayerCount(), 0);
    world.Tick();
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(std::filesystem::exists(ThumbnailFile("apple")));
    CanvasCompletion::OnImagePaintComplete.Unsubscribe(&completions);
}

TEST_F(CompletionTest, ReplayRevealsInFillOrderThenOpensTheCompletionPage) {
    // A picture of more than 60 regions replays in the total animation time, whatever its count.
    const CardVO xylophone = Picture("xylophone", "music", ImageFillType::Normal_Gradient);
    CardMaskController& canvas = OpenReady(xylophone);
    ASSERT_GT(canvas.fill.artData->TotalRegionCount(), 60);
    FillRegions(canvas);
    std::vector<int> fillOrder = canvas.fill.opProgress.filledRegions;
    std::reverse(fillOrder.begin(), fillOrder.end());  // the replay follows the list, whatever it is
    canvas.fill.opProgress.filledRegions = fillOrder;
    // The rating prompt is due from the first finished picture on.
    ConstantUtils::showGradeRule = "0";
    double readyAt = -1.0;
    CanvasCompletion::OnReadyToDrawAnimation.Subscribe(&readyAt, [&] { readyAt = world.Time().time; });
    const double start = world.Time().time;
    canvas.completion.CheckCompletion();

    // Lead-in: the sweep for a second, then the replay is announced; a second later it starts
    // from an all-white mask.
    // The camera stands at its fitted size, so its zoom back ends in the next frame.
    ASSERT_TRUE(TickUntil([&] { return readyAt >= 0.0; }, 200));
    EXPECT_NEAR(readyAt - start, 1.0, 0.1);
    ASSERT_TRUE(TickUntil([&] { return canvas.completion.repeatInvoking; }, 200));
    EXPECT_EQ(canvas.fill.fillEng.whiteMapBuffer[0].a, 255) << "the mask is white again";
    EXPECT_EQ(canvas.completion.curCounter, 0);
    // Every region filled: five seconds in all.
    ASSERT_TRUE(TickUntil([&] { return canvas.completion.curCounter == 1; }, 200));
    EXPECT_EQ(canvas.fill.opProgress.filledRegions.front(), fillOrder.front());
    ASSERT_TRUE(TickUntil([&] { return canvas.completion._isFinish; }, 400));
    EXPECT_NEAR(world.Time().time - start, 2.0 + 0.1 + 5.0, 0.2);

    // The completion page holds the record; the canvas keeps only its final image.
    auto* page = UIPage::TryGetUIPage<UIComplete>();
    ASSERT_NE(page, nullptr) << "the completion page is the real one";
    EXPECT_TRUE(page->isActive());
    const auto* shown = std::any_cast<CardVO>(&page->data());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->id, "xylophone");
    EXPECT_FALSE(canvas.fill.artData);
    EXPECT_FALSE(canvas.fill.whiteTex);
    EXPECT_EQ(canvas.laLayerGo, nullptr);
    EXPECT_TRUE(canvas.finialSprite);
    // The sweep's burst of particles at the picture's corner stays with the canvas.
    const engine::Object* burst = canvas.GetObject()->FindChild("GeneralParticle(Clone)");
    ASSERT_NE(burst, nullptr);
    EXPECT_FALSE(burst->GetComponentsInChildren<engine::ParticleSystem>().empty());
    EXPECT_NE(UIPage::TryGetUIPage<UIGrade>(), nullptr) << "the hand-over asks for a rating";
    EXPECT_FALSE(canvas.IsInvoking("InvokeFill"));
}

// Times of the replay steps from the moment the replay was scheduled.
struct ReplayTimes {
    double last = -1.0;
    double stop = -1.0;
};

class ReplayPaceTest : public CompletionTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ReplayPaceTest, StepsComeAtTheirPace) {
    const auto [columns, rows] = GetParam();
    const int regions = columns * rows;
    world.SetTargetFrameRate(100);  // frames of 10 ms, so the steps land on their times
    UseGridPicture(columns, rows);
    CardMaskController& canvas = OpenReady(Apple());
    ASSERT_EQ(canvas.GetCardTotalBlockNumber(), regions);
    FillRegions(canvas);
    ReplayTimes times;
    canvas.completion.AnimateDrawNow([&] { times.stop = world.Time().time; });
    ASSERT_TRUE(TickUntil([&] { return canvas.completion.repeatInvoking; }, 100));
    const double scheduled = world.Time().time;
    ASSERT_TRUE(TickUntil(
        [&] {
            if (times.last < 0.0 && canvas.completion.curCounter == regions) times.last = world.Time().time;
            return times.stop >= 0.0;
        },
        2000));
    const ReplayPace pace = ReplayPaceFor(regions, regions);
    const double lastAt = 0.1 + (regions - 1) * pace.interval;
    EXPECT_NEAR(times.last - scheduled, lastAt, 0.015);
    EXPECT_NEAR(times.stop - scheduled, lastAt + pace.interval, 0.015);
    EXPECT_FALSE(canvas.completion.repeatInvoking);
    EXPECT_FALSE(canvas.IsInvoking("InvokeFill"));
    // The whole picture is revealed again.
    const CardFillEngine& model = canvas.fill.fillEng;
    for (size_t i = 0; i < model.uidMap.size(); ++i) {
        if (model.uidMap[i] > 0 && model.whiteMapBuffer[i].a != 0)
            FAIL() << "region pixel " << i << " stayed white";
    }
}

// 40 regions: 0.1 s apart, the last at 4.0 s and the stop at 4.1 s; 100 regions: 0.05 s apart.
INSTANTIATE_TEST_SUITE_P(Pictures, ReplayPaceTest, ::testing::Values(std::pair{8, 5}, std::pair{10, 10}));

TEST_F(CompletionTest, SkippingDuringTheReplayOpensThePageAtOnce) {
    CardMaskController& canvas = OpenReady(Apple());
    FillRegions(canvas);
    canvas.completion.CheckCompletion();
    // During the lead-in there is no stop action yet: skipping does nothing.
    canvas.completion.StopAnimation();
    EXPECT_FALSE(canvas.completion._isFinish);
    ASSERT_TRUE(TickUntil([&] { return canvas.completion.curCounter >= 3; }, 400));
    canvas.completion.StopAnimation();
    EXPECT_TRUE(canvas.completion._isFinish);
    EXPECT_FALSE(canvas.completion.repeatInvoking);
    ASSERT_NE(UIPage::TryGetUIPage<UIComplete>(), nullptr);
    EXPECT_TRUE(UIPage::TryGetUIPage<UIComplete>()->isActive());
    const int counted = canvas.completion.curCounter;
    world.Tick();
    world.Tick();
    EXPECT_EQ(canvas.completion.curCounter, counted) << "no replay step after the stop";
}

TEST_F(CompletionTest, OpeningAFinishedPictureCompletesAtTheEndOfTheLoad) {
    FillProgress all;
    {
        CardMaskController& first = OpenReady(Apple());
        FillRegions(first);
        all = first.fill.opProgress;
        first.EndCanvas();
        world.Tick();
    }
    ASSERT_TRUE(SaveOpProgress(engine::Folders::Persistent() / "apple.op", all));
    std::vector<std::string> order;
    CanvasCompletion::OnImagePaintComplete.Subscribe(&order, [&] { order.emplace_back("complete"); });
    CardMaskController::OnImgLoadSuccess.Subscribe(&order, [&] { order.emplace_back("loaded"); });
    CardMaskController& canvas = MakeCanvas(Apple());
    canvas.BeginCanvas(Apple(), true);
    ASSERT_TRUE(TickUntil([&] { return !order.empty() && order.back() == "loaded"; }));
    EXPECT_EQ(order, (std::vector<std::string>{"complete", "loaded"}));
    EXPECT_TRUE(canvas.completion.isCompleted);
}

TEST_F(CompletionTest, FirstCompletionReportsOncePerInstallation) {
    PlayerPrefHelper& prefs = PlayerPrefHelper::GetInstance();
    for (int round = 0; round < 2; ++round) {
        // Opening the picture again (a restart finished anew) leaves the flag as it is.
        CardMaskController& canvas = OpenReady(Apple());
        EXPECT_EQ(prefs.GetCardCompletedState("apple"), round == 1);
        int events = 0;
        CanvasCompletion::OnCompletedBeforeSave.Subscribe(&events, [&](std::string) { ++events; });
        FillRegions(canvas);
        canvas.completion.CheckCompletion();
        EXPECT_EQ(events, 1) << round;
        CanvasCompletion::OnCompletedBeforeSave.Unsubscribe(&events);
        canvas.EndCanvas();
        world.Tick();
    }
    EXPECT_TRUE(prefs.GetCardCompletedState("apple"));
    // Moved to the front of the completed list each time; the history holds it once.
    EXPECT_EQ(account->completedIdsList, std::vector<std::string>{"apple"});
    EXPECT_EQ(account->completedHistoryIdsList, std::vector<std::string>{"apple"});
}

TEST_F(CompletionTest, ThumbnailOnPauseOnlyFromAReadyPaintedCanvas) {
    CardMaskController& canvas = MakeCanvas(Apple());
    canvas.BeginCanvas(Apple(), true);
    canvas.OnApplicationPause(true);  // loading: nothing to show yet
    EXPECT_FALSE(std::filesystem::exists(ThumbnailFile("apple")));
    ASSERT_TRUE(TickUntil([&] { return canvas.IsReady() && canvas.SelectedColorIndex() != 0; }));
    canvas.OnApplicationPause(true);  // ready, but no fill
    EXPECT_FALSE(std::filesystem::exists(ThumbnailFile("apple")));
    FillRegions(canvas, 3);
    // A pooled thumbnail of another size is replaced by one of the render target's size.
    auto small = engine::Texture2D::Create(64, 64, engine::TextureFormat::RGBA32);
    (void)TextureCachePoolManager::GetInsatnce().AddTextureToPool("apple", small);
    canvas.OnApplicationPause(false);
    EXPECT_FALSE(std::filesystem::exists(ThumbnailFile("apple")));
    canvas.OnApplicationPause(true);
    const auto png = ReadPng(ThumbnailFile("apple"));
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 768);
    ASSERT_TRUE(canvas.completion.progressTexture);
    EXPECT_EQ(canvas.completion.progressTexture->Width(), 768);

    // After the completion page's unload the buffers are gone: quitting writes nothing.
    std::filesystem::remove(ThumbnailFile("apple"));
    canvas.completion.UnloadResToFinishPage();
    canvas.OnApplicationQuit();
    EXPECT_FALSE(std::filesystem::exists(ThumbnailFile("apple")));
}

TEST_F(CompletionTest, ThumbnailLeavesTheHighlightOutOfOpenRegions) {
    CardMaskController& canvas = OpenReady(Apple());
    FillRegions(canvas, 1);
    canvas.fill.HightlightRegionsByUid();
    ASSERT_FALSE(canvas.fill.lastHighlightList.empty());
    canvas.completion.DumpThumbnail();
    ASSERT_TRUE(canvas.completion.progressTexture);
    const int uid = canvas.fill.lastHighlightList.front();
    const auto pixels = canvas.fill.fillEng.regionDict.Get(uid);
    ASSERT_FALSE(pixels.empty());
    const IntPoint point =
        ThumbnailPointOf(pixels[pixels.size() / 2], canvas.texWidth, canvas.texHeight, 768, 768);
    const engine::Color colour = canvas.completion.progressTexture->GetPixel(point.x, point.y);
    EXPECT_FLOAT_EQ(colour.r, 1.0f);
    EXPECT_FLOAT_EQ(colour.g, 1.0f);
    EXPECT_FLOAT_EQ(colour.b, 1.0f);
}

TEST_F(CompletionTest, RestartAndContinue) {
    CardMaskController& canvas = OpenReady(Apple());
    FillRegions(canvas, 5);
    canvas.ResetDataForRestart();
    EXPECT_TRUE(canvas.fill.opProgress.filledRegions.empty());
    EXPECT_EQ(std::ranges::count(canvas.fill.fillEng.filledMap, std::uint8_t{1}), 0);
    EXPECT_FALSE(canvas.HasFinishStep(Step::InitFillProgress));
    EXPECT_TRUE(canvas.HasFinishStep(Step::InitArtData));

    // Continuing after the completion page freed the buffers loads them again.
    const int regions = canvas.fill.artData->TotalRegionCount();
    canvas.completion.UnloadResToFinishPage();
    canvas.ContinueCanvas("apple");
    EXPECT_FALSE(canvas.IsReady());
    ASSERT_TRUE(TickUntil([&] { return canvas.IsReady() && canvas.fill.artData.has_value(); }));
    EXPECT_EQ(canvas.fill.artData->TotalRegionCount(), regions);
    EXPECT_TRUE(canvas.HasFinishStep(Step::InitFillProgress));
}

}  // namespace
}  // namespace paint_testing

namespace paint_testing {
namespace {

// Frames of a finished picture as a player sees them: the light sweep after the zoom back, then
// the replay half way. With GAME_PAINT_SCREENSHOTS set to a folder they are written there.
TEST_F(CompletionTest, SweepAndReplayFrames) {
    hooks = engine::InstallRenderHooks(world, *device);
    engine::Camera& camera = *dragCamera;
    CardMaskController& canvas = OpenReady(Apple());
    ASSERT_EQ(canvas.dragCam, &camera);
    FillRegions(canvas);
    world.Tick();
    canvas.completion.CheckCompletion();
    const auto save = [&](const char* name) {
        const char* folder = std::getenv("GAME_PAINT_SCREENSHOTS");
        if (!folder) return;
        EXPECT_TRUE(engine::SaveScreenshot(std::filesystem::path(folder) / name));
    };
    // After the zoom back the sweep runs for a second, its band a quarter of the way across.
    ASSERT_TRUE(TickUntil([&] { return canvas.completion.flowLight; }, 200));
    const double start = world.Time().time;
    ASSERT_TRUE(TickUntil([&] { return world.Time().time - start >= 0.3; }, 100,
                          [&] {
                              // What the per-frame update does with the sweep value.
                              canvas.completion.timer -=
                                  engine::Time::DeltaTime() * canvas.completion.lightFlowScaler;
                              if (auto& material = canvas.BaseSpriteRender->GetMaterial())
                                  material->SetFloat(engine::Shader::PropertyToID("_FillValue"),
                                                     std::max(canvas.completion.timer, 0.0f));
                          }));
    save("complete-sweep.png");
    ASSERT_TRUE(
        TickUntil([&] { return canvas.completion.curCounter >= canvas.GetCardTotalBlockNumber() / 2; }, 400));
    save("complete-replay.png");
    EXPECT_FLOAT_EQ(camera.BackgroundColor().a, 1.0f) << "the camera stays opaque";
    EXPECT_NEAR(camera.BackgroundColor().r, 139 / 255.0f, 1e-3f);
    const auto& mask = canvas.fill.fillEng.whiteMapBuffer;
    EXPECT_TRUE(std::ranges::any_of(mask, [](engine::Color32 pixel) { return pixel.a == 255; }))
        << "half the picture is white again";
}

}  // namespace
}  // namespace paint_testing

namespace paint_testing {
namespace {

TEST_F(CompletionTest, TheTutorialPictureEndsOnTheTutorialEndPage) {
    Player::Instance().isGuiding = true;
    CardMaskController& canvas = OpenReady(Apple());
    FillRegions(canvas);
    canvas.completion.CheckCompletion();
    EXPECT_TRUE(std::filesystem::exists(ThumbnailFile("apple")));
    auto* end = UIPage::TryGetUIPage<UIGuideEnd>();
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(end->isActive());
    EXPECT_FALSE(canvas.czc && canvas.czc->moving) << "no zoom back and no replay";
    EXPECT_EQ(account->completedIdsList, std::vector<std::string>{"apple"});
    Player::Instance().isGuiding = false;
    world.Tick();
    EXPECT_EQ(CardFactory::FuzzyFindCardObj(), nullptr) << "the canvas ends";
}

}  // namespace
}  // namespace paint_testing

namespace paint_testing {
namespace {

// The "paint" verb every script gets: open a built-in picture, fill it, and the completion runs.
TEST_F(CompletionTest, AScriptOpensAndFinishesAPicture) {
    RegisterPaintScriptVerbs();
    engine::Input input;
    input.Attach(world);
    engine::ScriptedInputSource script(world);
    ASSERT_TRUE(script.Load(
        "paint open apple food\npaint fill 10\nwait frames 1\npaint fill all\nwait seconds 10\n"));
    input.AddSource(script);
    engine::ScopedLogCapture log;
    const auto canvasFinished = [] {
        const engine::Object* object = CardFactory::FuzzyFindCardObj();
        const auto* canvas = object ? object->GetComponent<CardMaskController>() : nullptr;
        return canvas && canvas->completion._isFinish;
    };
    ASSERT_TRUE(TickUntil([&] { return script.IsFinished() && canvasFinished(); }, 2000));
    EXPECT_TRUE(log.Contains("paint fill filled 10 regions"));
    const auto json = engine::io::ZipArchive::Open(ZipPicturePackages::BuiltInRoot() / "apple.zip")
                          ->Extract("result.json", 1 << 20);
    const int regions =
        ArtRawData::Parse(std::string_view(reinterpret_cast<const char*>(json->data()), json->size()))
            ->TotalRegionCount();
    EXPECT_TRUE(log.Contains("paint fill filled " + std::to_string(regions - 10) + " regions"));
    // Each scripted fill was saved as a tap's is: the progress file holds all of them.
    const auto saved = engine::io::ReadText(FileHelper::OpDataPathForCard("apple"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(FillProgress::FromJson(*saved)->filledRegions.size(), static_cast<std::size_t>(regions));
    EXPECT_TRUE(log.Contains("paint event: OnImagePaintComplete (thumbnail written: yes)"));
    EXPECT_TRUE(log.Contains("paint event: OnReadyToDrawAnimation"));
    ASSERT_NE(UIPage::TryGetUIPage<UIComplete>(), nullptr);
    EXPECT_TRUE(UIPage::TryGetUIPage<UIComplete>()->isActive());
    EXPECT_EQ(account->completedIdsList, std::vector<std::string>{"apple"});
    input.Detach();
}

}  // namespace
}  // namespace paint_testing

namespace paint_testing {
namespace {

// The first completion's level rows reach the analytics reporter with the picture's types.
TEST_F(CompletionTest, FirstCompletionSendsTheLevelRowsOfItsPictureTypes) {
    ASSERT_NE(TrackingManager::Create(), nullptr);
    CardVO themed = Apple();
    themed.purchaseType = "4";
    themed.theme = "t1";
    CardMaskController& canvas = OpenReady(themed);
    FillRegions(canvas);
    engine::ScopedLogCapture log;
    canvas.completion.CheckCompletion();
    std::vector<std::string> types;
    for (const engine::LogLine& line : log.Lines()) {
        if (!line.text.starts_with("KVReport Data tableName:") ||
            line.text.find("level") == std::string::npos || line.text.find("action=3&") == std::string::npos)
            continue;
        types.push_back(line.text.substr(line.text.rfind("pic_type=") + 9));
    }
    EXPECT_EQ(types, (std::vector<std::string>{"2", "4"}));
    EXPECT_TRUE(log.Contains("level_id=apple"));
}

}  // namespace
}  // namespace paint_testing
