/*
 * Runs file, image and sprite downloads against a loopback server and real files in a private
 * folder, and checks the small number, date and log helpers beside them. Downloads are tasks
 * started on the Host component and driven by world ticks: a test sets the server's answers,
 * starts its tasks, calls RunUntilDone and then looks at the outcome, the folder and the request
 * counts. The HTTP client hangs on the world's hooks and is lent to the service owner during
 * SetUp.
 */
#include "CoreFilesFixture.h"
#include "TestServerFixture.h"

#include "core/Download.h"
#include "core/FileUtils.h"
#include "core/PathConstant.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/image/Image.h"
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace {

using Ambermoss::Utils::Common;
using Ambermoss::Utils::Download;
using Ambermoss::Utils::SDebug;
using coretest::LoopbackServer;

// Adds nothing of its own; tasks are started on a component, and this is the plainest one.
class Host : public engine::Component {};

// Counts the calls because the other fields hold just the latest one: a callback that never came
// looks the same as a failure with an empty text, and a second call would overwrite the first.
struct Outcome {
    int calls = 0;
    bool ok = false;
    std::string error;
};

class DownloadTest : public coretest::CoreFilesTest {
protected:
    void SetUp() override {
        CoreFilesTest::SetUp();
        // Comes after the base SetUp, which resets the process state and fills the owner with the
        // recording services.
        serviceOwner.Provide(client);
    }
    // The base teardown clears the service owner while the client still exists. That order
    // matters: the owner is a base-class member, so it is destroyed after this class's client.
    void TearDown() override { CoreFilesTest::TearDown(); }

    // Frames with a little real time between them, until every task ended (or 10 s passed).
    void RunUntilDone(std::initializer_list<const engine::TaskHandle*> tasks) {
        // Measured in real time, since the world runs on a virtual clock while the server answers
        // in real time.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        auto running = [&] {
            for (const engine::TaskHandle* task : tasks)
                if (task->IsRunning()) return true;
            return false;
        };
        while (running() && std::chrono::steady_clock::now() < deadline) {
            world.Tick();
            // Ticks alone would spin through thousands of frames before the network thread got
            // anywhere.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // A timeout is recorded as a failure without stopping the test, so the checks after it
        // still run and show how far things got.
        EXPECT_FALSE(running());
    }

    Download::Action Record(Outcome& outcome) {
        // Holds a reference, so the Outcome must live until the task has ended; the tests declare
        // it before they start the task.
        return [&outcome](bool ok, const std::string& error) {
            ++outcome.calls;
            outcome.ok = ok;
            outcome.error = error;
        };
    }

    [[nodiscard]] std::vector<std::string> FilesIn(const std::string& folder) const {
        // A folder that cannot be listed counts as empty, so a cache folder that was never created
        // passes an "is empty" check.
        auto names = engine::io::ListFiles(folder);
        return names ? *names : std::vector<std::string>{};
    }

    // Ticks until the background cache write has landed.
    void WaitForFile(const std::string& path) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!engine::io::IsFile(path) && std::chrono::steady_clock::now() < deadline) {
            world.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(engine::io::IsFile(path));
    }

    // Declaration order matters: the client is built from the world's hooks and the host lives in
    // the world, so the world is made first and destroyed after them.
    engine::World world{engine::ClockMode::Virtual};
    engine::HttpClient client{world.Hooks()};
    Host& host = world.CreateObject("Host").AddComponent<Host>();
    LoopbackServer server;
};

TEST_F(DownloadTest, FileArrivesWholeAndReplacesTheOldOne) {
    server.Answer("/p1.zip", {200, std::string(100000, 'z')});
    const std::string target = PathConstant::GetDownlaodZipPath("p1");
    // The old content makes a replacement visible: a target left alone would still read "OLD".
    ASSERT_TRUE(engine::io::WriteText(target, "OLD"));
    Outcome first, second;
    // Two downloads of one URL at once: each streams into a file of its own.
    auto a = host.StartTask(Download::downloadFile(server.Url("/p1.zip"), target, Record(first)));
    auto b = host.StartTask(Download::downloadFile(server.Url("/p1.zip"), target, Record(second)));
    RunUntilDone({&a, &b});
    EXPECT_EQ(first.calls, 1);
    EXPECT_TRUE(first.ok) << first.error;
    EXPECT_EQ(first.error, "");
    EXPECT_EQ(second.calls, 1);
    EXPECT_TRUE(second.ok) << second.error;
    EXPECT_EQ(Text(target), std::string(100000, 'z'));
    // A single name in the folder shows that the separate files of the two downloads are gone once
    // both have ended.
    EXPECT_EQ(FilesIn(PathConstant::GetDownloadDir()), std::vector<std::string>{"p1.zip"});
    // Equal URLs are not merged; both downloads ask the server.
    EXPECT_EQ(server.RequestsTo("/p1.zip"), 2);
}

TEST_F(DownloadTest, FailuresCallBackOnceAndLeaveTheOldFile) {
    server.Answer("/broken.zip", {500, "server error page"});
    server.Answer("/slow.zip", {200, "late", std::chrono::milliseconds(3000)});
    // The slow answer takes 3000 ms against this limit of 300, so that download ends by timeout,
    // well inside the 10 s that RunUntilDone allows.
    engine::Settings::Instance().Set("download.timeoutMs", 300);
    const std::string target = PathConstant::GetDownlaodZipPath("p1");
    ASSERT_TRUE(engine::io::WriteText(target, "OLD"));

    // A server-supplied local URL would copy the player's files into the data folder.
    ASSERT_TRUE(engine::io::WriteText(Root() / "private.txt", "not for the server"));
    const std::string localUrl = "file://" + (Root() / "private.txt").string();

    // The four downloads share one target but not an Outcome, so a failure that touched the old
    // file would show, whichever of them caused it.
    Outcome broken, slow, none, local;
    auto a = host.StartTask(Download::downloadFile(server.Url("/broken.zip"), target, Record(broken)));
    auto b = host.StartTask(Download::downloadFile(server.Url("/slow.zip"), target, Record(slow)));
    auto c = host.StartTask(Download::downloadFile("", target, Record(none)));
    auto l = host.StartTask(Download::downloadFile(localUrl, target, Record(local)));
    RunUntilDone({&a, &b, &c, &l});
    EXPECT_EQ(local.calls, 1);
    EXPECT_FALSE(local.ok);
    EXPECT_EQ(broken.calls, 1);
    EXPECT_FALSE(broken.ok);
    // The error text comes from the status code; the body, "server error page", reaches neither
    // the callback nor the target.
    EXPECT_EQ(broken.error, "HTTP 500");
    EXPECT_EQ(slow.calls, 1);
    EXPECT_FALSE(slow.ok);
    EXPECT_FALSE(slow.error.empty());
    EXPECT_EQ(none.calls, 0);  // an empty url ends without a call
    EXPECT_EQ(Text(target), "OLD");
    EXPECT_EQ(FilesIn(PathConstant::GetDownloadDir()), std::vector<std::string>{"p1.zip"});

    // An answer that cannot be written fails and leaves nothing behind.
    server.Answer("/ok.zip", {200, "payload"});
    Outcome unwritable;
    // The parent folder "no" does not exist, and the check below expects that the download does
    // not create it.
    auto e = host.StartTask(Download::downloadFile(
        server.Url("/ok.zip"), PathConstant::GetDownloadDir() + "/no/p2.zip", Record(unwritable)));
    RunUntilDone({&e});
    EXPECT_EQ(unwritable.calls, 1);
    EXPECT_FALSE(unwritable.ok);
    EXPECT_FALSE(engine::io::Exists(PathConstant::GetDownloadDir() + "/no"));
    EXPECT_EQ(FilesIn(PathConstant::GetDownloadDir()), std::vector<std::string>{"p1.zip"});

    // A target outside the data folders is refused before anything is sent.
    Outcome refused;
    auto d = host.StartTask(
        Download::downloadFile(server.Url("/broken.zip"), (Root() / "x.zip").string(), Record(refused)));
    RunUntilDone({&d});
    EXPECT_EQ(refused.calls, 1);
    EXPECT_FALSE(refused.ok);
    // The one request is from the first batch above; the refused download added none.
    EXPECT_EQ(server.RequestsTo("/broken.zip"), 1);
}

TEST_F(DownloadTest, ImageIsDownloadedOnceThenServedFromTheCache) {
    engine::Image image = engine::Image::Create(6, 4, engine::PixelFormat::RGB24);
    image.PixelAt(5, 3)[1] = 99;
    auto png = engine::EncodePng(image);
    ASSERT_TRUE(png);
    server.Answer("/a/pic.png", {200, std::string(png->begin(), png->end())});
    const std::string url = server.Url("/a/pic.png");

    // The holder is shared between the test and the task; a null Texture in it after the task has
    // ended means the load failed.
    auto first = std::make_shared<FileUtils::LoadRet>();
    auto a = host.StartTask(Download::downloadImage(url, first));
    RunUntilDone({&a});
    ASSERT_NE(first->Texture, nullptr);
    EXPECT_EQ(first->Texture->width, 6);
    // The task can end before the cache file is written. Without this wait the second download
    // might find no file, ask the server again and raise the count to 2.
    WaitForFile(PathConstant::getFilePath(url));

    auto second = std::make_shared<FileUtils::LoadRet>();
    auto b = host.StartTask(Download::downloadImage(url, second));
    RunUntilDone({&b});
    ASSERT_NE(second->Texture, nullptr);
    EXPECT_EQ(second->Texture->pixels, first->Texture->pixels);
    EXPECT_EQ(server.RequestsTo("/a/pic.png"), 1);  // the cache answered
}

TEST_F(DownloadTest, FailedImageLeavesHolderAndCacheEmpty) {
    server.Answer("/err.png", {500, "oops"});
    server.Answer("/text.png", {200, "this is no picture"});
    server.Answer("/slow.png", {200, "late", std::chrono::milliseconds(3000)});
    engine::Settings::Instance().Set("download.timeoutMs", 300);
    // Three ways to fail: an error status, a good status whose body is no picture, and a timeout.
    for (const char* path : {"/err.png", "/text.png", "/slow.png"}) {
        auto ret = std::make_shared<FileUtils::LoadRet>();
        auto task = host.StartTask(Download::downloadImage(server.Url(path), ret));
        RunUntilDone({&task});
        EXPECT_EQ(ret->Texture, nullptr) << path;
    }
    // Cache writes run in the background, so a few more frames give an unwanted one the chance to
    // appear before the folder is checked.
    for (int i = 0; i < 10; ++i) world.Tick();
    EXPECT_TRUE(FilesIn(PathConstant::GetFileCacheDir()).empty());
}

// Uses no fixture, so nothing resets the state afterwards: the debug switch and the fixed clock
// are put back by hand.
TEST(DownloadCommon, NormalisationAndTaggedLog) {
    // In the range 0 to 10, 5 gives 1 - 0.5. The two directed forms clamp: -3 counts as 0 and so
    // gives 1, and 30 counts as 10. Plain Normalization does not, so 15 gives 1.5.
    EXPECT_FLOAT_EQ(Common::Normalization1To0(5, 0, 10), 0.5f);
    EXPECT_FLOAT_EQ(Common::Normalization1To0(-3, 0, 10), 1.0f);
    EXPECT_FLOAT_EQ(Common::Normalization0To1(30, 0, 10), 1.0f);
    EXPECT_DOUBLE_EQ(Common::Normalization(15, 0, 10), 1.5);

    engine::ScopedLogCapture log;
    // With the debug switch off nothing is written; once it is on, the tag is put before the
    // message.
    SDebug::Log("Download", "quiet");
    EXPECT_TRUE(log.Lines().empty());
    SDebug::_isDebug = true;
    SDebug::Log("Download", "loud");
    SDebug::_isDebug = false;
    EXPECT_TRUE(log.Contains("Download: loud"));

    engine::WallClock::SetFixedUtcMilliseconds(1'700'000'000'123);
    EXPECT_EQ(Common::getTimesTamp(), 1'700'000'000'123);
    EXPECT_EQ(Common::getTimestampToString(), "1700000000123");
    engine::WallClock::SetFixedUtcMilliseconds(std::nullopt);

    auto date = Common::toDateTime("3/7/2024", "M/d/yyyy");
    ASSERT_TRUE(date);
    EXPECT_EQ(date->Year(), 2024);
    EXPECT_EQ(date->Month(), 3);
    EXPECT_EQ(date->Day(), 7);
    // The month comes first, so 13 is out of range, and below it dashes do not match the slashes
    // of the format. Both give an empty result instead of a date.
    EXPECT_FALSE(Common::toDateTime("13/7/2024", "M/d/yyyy"));
    EXPECT_FALSE(Common::toDateTime("3-7-2024", "M/d/yyyy"));
}

TEST_F(DownloadTest, SpriteFromNetDownloadsThroughTheClientAndStoresThePicture) {
    Ambermoss::Utils::DownloadNetImageServices images;
    // Lends a local object, so it is withdrawn again before the test body ends; the fixture's
    // teardown runs after the object is gone.
    serviceOwner.Provide<CommonUtil::NetImageServices>(images);
    auto png = engine::EncodePng(engine::Image::Create(5, 5, engine::PixelFormat::RGBA32));
    ASSERT_TRUE(png);
    server.Answer("/reward.png", {200, std::string(png->begin(), png->end())});
    int sprites = 0;
    auto task = host.StartTask(CommonUtil::GetSpriteFromNet(server.Url("/reward.png"), "reward_1", {},
                                                            [&sprites](const NetSprite& sprite) {
                                                                ++sprites;
                                                                EXPECT_EQ(sprite.rect.width, 5);
                                                            },
                                                            "", {}));
    RunUntilDone({&task});
    serviceOwner.Withdraw<CommonUtil::NetImageServices>();
    EXPECT_EQ(sprites, 1);
    // The name passed in, plus ".png", becomes the file name directly under the persistent folder.
    EXPECT_TRUE(engine::io::IsFile(P() + "/reward_1.png"));
}

}  // namespace
