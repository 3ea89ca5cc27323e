// Picture sharing end to end: the rig renders through a headless GL device, the JPEG lands in the
// share folder, the SDK stand-in saves it to the gallery or answers the share sheet, and every
// request deletes its own file once its answer came (or its wait ran out).

#include "paint/ui/complete/ShareImages.h"
#include "services/bridges/ZolvaLoginUtils.h"
#include "services/share/ShareManager.h"
#include "services/share/ShareSeams.h"

#include "paint/canvas/ZipPicturePackages.h"
#include "ui/Dialogs.h"
#include "ui/UIPage.h"

#include "core/ExceptionReports.h"
#include "core/PathConstant.h"

#include "engine/core/EngineServices.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"
#include "engine/image/Image.h"
#include "engine/io/Io.h"
#include "engine/threads/WorkerPool.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"
#include "platform/sdk/Sdk.h"

#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace {

namespace fs = std::filesystem;

// A folder that does not exist yet gives an empty list, so a test can look into the gallery, sheet
// or share folder before anything was written there.
std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    // The overload taking an error_code yields the end iterator when the folder cannot be opened,
    // where the other one would throw and abort the test.
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file()) files.push_back(entry.path());
    // Directory order is unspecified. Sorting lets a test tell the files apart by index, as the
    // back-to-back test does with files[0] and files[1].
    std::sort(files.begin(), files.end());
    return files;
}

class RecordingReports final : public ExceptionReports {
public:
    void ReportException(std::string_view message, LogSeverity, CustomLogType) override {
        // The text is copied, since the view need not outlive the call. Severity and type are
        // dropped because the tests compare messages only.
        messages.emplace_back(message);
    }
    std::vector<std::string> messages;
};

// Counts the finished shares and completes no stage.
class CountingShareAchievements final : public ShareAchievements {
public:
    bool UpdateFruitionSharePerson() override {
        ++shares;
        // False means no stage was completed, which is the case where a share answered with
        // success ends in toast 17.
        return false;
    }
    int shares = 0;
};

// Runs one ShareManager on real worker threads but a virtual world clock. Every test gets its own
// temporary folders, so file counts start at zero. Members are destroyed in reverse order, so the
// temporary folder goes last, after everything that may still write into it.
class ShareManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        auto& settings = engine::Settings::Instance();
        settings.Set("folders.persistent", (temp.Path() / "data").string());
        settings.Set("platform.galleryFolder", (temp.Path() / "gallery").string());
        settings.Set("platform.shareFolder", (temp.Path() / "sheet").string());
        settings.Set("platform.logFolder", (temp.Path() / "logs").string());
        // Only the data folder is made here. The gallery and the sheet folder are left to whoever
        // saves into them, which the failed-save test depends on.
        fs::create_directories(temp.Path() / "data");
        auto created = engine::GraphicsDevice::CreateHeadless(64, 64);
        // A fatal failure here makes gtest skip the test body but still run TearDown, so TearDown
        // must not touch the device or the share pointer.
        ASSERT_TRUE(created) << created.GetError().Message();
        device = std::move(*created);
        engine::UiScreen::SetSize(540, 960);
        engine::RegisterUiTypes();
        pool.SetDrainMode(engine::DrainMode::WaitForAll);
        pool.AttachTo(world.Hooks());
        // The services are registered before the manager is created below, so they are in place by
        // its first tick.
        owner.Provide(pool);
        owner.Provide<PicturePackages>(builtIn);
        owner.Provide<ShareImageWriter>(writer);
        owner.Provide<ShareAchievements>(achievements);
        owner.Provide<ExceptionReports>(reports);
        platform::ResetSdkStandIn();
        platform::StartSdkStandIn(world.Hooks());
        engine::Object& object = world.CreateObject("ShareManager");
        share = &object.AddComponent<ShareManager>();
        world.Tick();  // Start: the bridges
    }
    void TearDown() override {
        platform::StopSdkStandIn();
        engine::ResetProcessState();
        world.DestroyAllObjects();
        // Waiting comes before draining, because a job that finished after the drain would leave
        // its completion behind in the pool.
        pool.WaitIdle();
        pool.DrainCompletions();
        pool.Detach();
        owner.Clear();
        platform::ResetSdkStandIn();
    }

    // Checks the condition before each frame and once more after the last, so a condition that
    // already holds costs no tick and one met by the final tick still counts. It may be called
    // again after it was true, so it must have no side effects.
    bool TickUntil(const std::function<bool()>& done, int maxFrames = 600) {
        for (int frame = 0; frame < maxFrames && !done(); ++frame) {
            world.Tick();
            // The world's clock is virtual, but the workers need real time. 600 frames give them
            // at least 0.12 s.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    }
    [[nodiscard]] fs::path ShareFolder() const {
        return fs::path(PathConstant::PersistentDataPath()) / "share";
    }
    [[nodiscard]] static CardPtr Card(const std::string& id) {
        auto card = std::make_shared<CardVO>();
        card->id = id;
        return card;
    }
    [[nodiscard]] static std::shared_ptr<engine::Sprite> Sprite(int w, int h, const std::string& name) {
        auto texture = engine::Texture2D::Create(w, h, engine::TextureFormat::RGBA32);
        // Opaque red, with green and blue at 40, stands out clearly from a white background.
        std::vector<engine::Color32> pixels(static_cast<std::size_t>(w * h),
                                            engine::Color32{200, 40, 40, 255});
        texture->SetPixels32(pixels);
        texture->Apply();
        auto sprite = engine::Sprite::Create(texture, {0, 0, float(w), float(h)}, {0.5f, 0.5f});
        sprite->SetName(name);
        return sprite;
    }
    // Gives 0 when no toast page exists or it carries no data, so a test expecting 16 or 17 fails
    // plainly instead of dereferencing null.
    [[nodiscard]] static int ToastText() {
        auto* toast = UIPage::TryGetUIPage<UIToast>();
        return toast && toast->data().has_value() ? std::any_cast<int>(toast->data()) : 0;
    }

    test_support::TempFolder temp;
    std::unique_ptr<engine::GraphicsDevice> device;
    engine::EngineServices owner;
    engine::World world{engine::ClockMode::Virtual};
    engine::TweenManager tweens{world};
    engine::WorkerPool pool{2};
    ZipPicturePackages builtIn{ZipPicturePackages::BuiltInRoot(), nullptr};
    CanvasShareImages writer;
    CountingShareAchievements achievements;
    RecordingReports reports;
    ShareManager* share = nullptr;
};

TEST_F(ShareManagerTest, SavingPutsADecodableJpegInTheGalleryAndDeletesTheShareFile) {
    share->Share(Card("apple"), ShareSaveType::Share_Local);
    // The flag must be up as soon as Share returns, before any tick, or the second request on the
    // next line would not be refused.
    EXPECT_TRUE(share->isSharing);
    share->Share(Card("apple"), ShareSaveType::Share_Local);  // refused while the first loads
    share->Share(CardPtr{}, ShareSaveType::Share_Local);
    ASSERT_TRUE(TickUntil([&] { return !share->isSharing; }));

    const std::vector<fs::path> saved = FilesIn(temp.Path() / "gallery");
    ASSERT_EQ(saved.size(), 1U) << "one save, the second request was refused";
    EXPECT_EQ(saved[0].extension(), ".jpg");
    auto bytes = engine::io::ReadBytes(saved[0]);
    ASSERT_TRUE(bytes);
    auto image = engine::DecodeJpeg(*bytes);
    ASSERT_TRUE(image) << image.GetError().Message();
    EXPECT_GT(image->width, 0);
    int coloured = 0;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const std::uint8_t* pixel = image->PixelAt(x, y);
            // White is 255 in each channel, so the limit of 200 leaves room for JPEG noise in the
            // white areas. One darker channel is enough for a pixel to count.
            if (pixel[0] < 200 || pixel[1] < 200 || pixel[2] < 200) ++coloured;
        }
    EXPECT_GT(coloured, image->width * image->height / 10)
        << "the picture was drawn, not only the white clear";
    EXPECT_TRUE(FilesIn(ShareFolder()).empty()) << "the share file is deleted after the save";
    EXPECT_EQ(ToastText(), 16);

    // This share is left unfinished on purpose of the check: only its acceptance matters, and
    // TearDown ends it.
    share->Share(Card("apple"), ShareSaveType::Share_Local);
    EXPECT_TRUE(share->isSharing) << "accepted again after the save";
}

TEST_F(ShareManagerTest, AFailedGallerySaveIsReportedAndStillDeletesTheFile) {
    // The gallery folder cannot be made: a file stands where its parent would be.
    ASSERT_TRUE(engine::io::WriteBytes(temp.Path() / "blocked", std::vector<std::uint8_t>{1}));
    engine::Settings::Instance().Set("platform.galleryFolder",
                                     (temp.Path() / "blocked" / "gallery").string());
    share->Share(Card("apple"), ShareSaveType::Share_Local);
    // A failed save must clear the flag too; otherwise every later card share would be refused.
    ASSERT_TRUE(TickUntil([&] { return !share->isSharing; }));
    ASSERT_EQ(reports.messages.size(), 1U);
    EXPECT_NE(reports.messages[0].find("save to gallery failed"), std::string::npos);
    EXPECT_NE(ToastText(), 16) << "no saved toast";
    EXPECT_TRUE(FilesIn(ShareFolder()).empty());
}

TEST_F(ShareManagerTest, AShareAnswerCountsTheShareAndShowsToast17WhenNoStageCompleted) {
    share->Share(nullptr, Sprite(60, 90, "pic_finial"), ShareSaveType::Share_Social);
    // The count is 0 before the request reaches the sheet, so waiting for 0 alone would succeed at
    // once. Seeing 1 first proves that the share went out.
    ASSERT_TRUE(TickUntil([&] { return share->PendingShares() == 1; }));
    ASSERT_TRUE(TickUntil([&] { return share->PendingShares() == 0; }));
    EXPECT_EQ(achievements.shares, 1);
    EXPECT_EQ(ToastText(), 17);
    EXPECT_EQ(FilesIn(temp.Path() / "sheet").size(), 1U) << "the share sheet got the image";
    EXPECT_TRUE(FilesIn(ShareFolder()).empty());

    // From here on the sheet answers with failure. The counter still holds 1 from the first share,
    // so an unchanged 1 below means nothing was added.
    engine::Settings::Instance().Set("platform.shareAnswer", "0");
    share->Share(Card("apple"), ShareSaveType::Share_Social);
    ASSERT_TRUE(TickUntil([&] { return !share->isSharing; }));
    EXPECT_EQ(achievements.shares, 1) << "a failed share counts nothing";
    EXPECT_TRUE(FilesIn(ShareFolder()).empty()) << "a failed share deletes its file";
}

TEST_F(ShareManagerTest, TwoSharesStartedBackToBackEachDeleteTheirOwnFile) {
    // Both sprites have the same name and no tick runs between the calls, so file names built from
    // the sprite name alone would collide. Unlike the card requests, the second one is not
    // refused.
    share->Share(nullptr, Sprite(40, 40, "same_finial"), ShareSaveType::Share_Social);
    share->Share(nullptr, Sprite(40, 40, "same_finial"), ShareSaveType::Share_Social);
    // Both must be pending at the same moment, before either answer has come, for the next answer
    // to have two files to choose from.
    ASSERT_TRUE(TickUntil([&] { return share->PendingShares() == 2; }));
    const std::vector<fs::path> files = FilesIn(ShareFolder());
    ASSERT_EQ(files.size(), 2U) << "each request writes a file of its own";

    // The first answer takes the first file only.
    share->OnShareResult(true);
    // The list is sorted by path, so this also requires the file names to sort in the order of the
    // requests.
    EXPECT_FALSE(fs::exists(files[0]));
    EXPECT_TRUE(fs::exists(files[1]));
    ASSERT_TRUE(TickUntil([&] { return share->PendingShares() == 0 && FilesIn(ShareFolder()).empty(); }));
}

TEST_F(ShareManagerTest, AShareWithoutAnAnswerTimesOutAndFreesSharing) {
    engine::Settings::Instance().Set("share.answerSeconds", 1.0);
    // Without the object's receiver the share sheet's answer is dropped.
    world.Destroy(*ZolvaLoginUtils::Instance());
    // A frame passes before the share starts, so the receiver is gone by the time the sheet
    // answers.
    world.Tick();
    share->Share(Card("apple"), ShareSaveType::Share_Social);
    ASSERT_TRUE(TickUntil([&] { return share->PendingShares() == 1; }));
    // For a card sent to the sheet the flag stays up until the answer or the timeout, not just
    // until the file is written.
    EXPECT_TRUE(share->isSharing);
    // Only the 1.0 second wait set above can end this share, and it has to run out within 400
    // frames.
    ASSERT_TRUE(TickUntil([&] { return !share->isSharing; }, 400));
    EXPECT_EQ(share->PendingShares(), 0U);
    EXPECT_TRUE(FilesIn(ShareFolder()).empty());
    EXPECT_EQ(achievements.shares, 0);
}

// The watermark sits in the picture's lower corner, sized from the picture's width.
TEST_F(ShareManagerTest, TheWatermarkFollowsThePictureShape) {
    struct Case {
        int w, h;
        float x, y, scale;
    };
    // The expected y is 0.4 above the picture's bottom edge at 100 pixels per unit: 2048 high
    // gives 0.4 - 10.24 = -9.84, and 600 high gives 0.4 - 3.0 = -2.6. The scale is the width over
    // 1536, so about 1.333 and 0.195.
    for (const Case& c : {Case{2048, 2048, 9.84f, 0.4f - 10.24f, 2048.0f / 1536.0f},
                          Case{300, 600, 5.22f, 0.4f - 3.0f, 300.0f / 1536.0f}}) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        share->Share(nullptr, Sprite(c.w, c.h, "mark"), ShareSaveType::Share_Local);
        // The rendered object exists only for part of the share, so the loop stops on the first
        // frame that has it and the checks below run without another tick.
        ASSERT_TRUE(TickUntil([&] { return share->shareGo.Get() != nullptr; }));
        engine::Object* print = share->shareGo.Get()->FindChild("shareprint");
        ASSERT_NE(print, nullptr);
        const engine::Vector3 at = print->GetTransform().LocalPosition();
        EXPECT_NEAR(at.x, c.x, 1e-4);
        EXPECT_NEAR(at.y, c.y, 1e-4);
        EXPECT_NEAR(print->GetTransform().LocalScale().x, c.scale, 1e-5);
        EXPECT_EQ(share->rttCamera.Get()->TargetTexture()->AntiAliasing(), 4);
        // The orthographic size is half the view height, taken from the longer side so the whole
        // picture fits: 2048 gives 10.24, and 300x600 gives 600 / 200 = 3.0.
        EXPECT_FLOAT_EQ(share->rttCamera.Get()->OrthographicSize(),
                        static_cast<float>(std::max(c.w, c.h)) / 200.0f);
        // Waits for the object to go, or the next case would find this one's object and measure
        // the wrong watermark.
        ASSERT_TRUE(TickUntil([&] { return share->shareGo.Get() == nullptr; }));
    }
}

TEST_F(ShareManagerTest, TheBadgeImageIsDeletedAfterItsShare) {
    auto badge = engine::Texture2D::Create(32, 32, engine::TextureFormat::RGBA32);
    share->CreateShareRTT("77", badge);
    // The badge file lies directly in the data folder, outside the share folder, so the share
    // folder checks of the other tests would not notice it left behind.
    const fs::path badgeFile = fs::path(PathConstant::PersistentDataPath()) / "77_1_colthu.png";
    ASSERT_TRUE(TickUntil([&] { return share->PendingShares() == 1; }));
    // The file has to last while the share is pending and may go only once the request is
    // finished.
    EXPECT_TRUE(fs::exists(badgeFile));
    ASSERT_TRUE(TickUntil([&] { return share->PendingShares() == 0; }));
    EXPECT_FALSE(fs::exists(badgeFile));
}

}  // namespace
