/*
 * Asks the pool manager for thumbnails and checks which source answers, on which frame, and what
 * is left in the pools. A request runs as a task on the fixture's host and reports through a
 * callback, which puts the texture and the elapsed frames into an Answer. Sources are told apart
 * by the seed colour of the pictures they hold. Most frame numbers are exact, so a change that
 * adds or saves a frame in the request shows up here as a failure.
 */
#include "TextureFixture.h"

#include "imaging/textures/TextureCachePoolManager.h"

#include "core/FileHelper.h"

#include "engine/core/Log.h"

namespace {

using imagingtest::Png;
using imagingtest::TextureTest;

// Written by the callback through a reference, so it must outlive the task. calls catches a second
// answer, and frame stays -1 until the first.
struct Answer {
    int calls = 0;
    TexturePtr texture;
    std::int64_t frame = -1;
};

class RequestThumbnailDataTest : public TextureTest {
protected:
    // Starts the request; the answer's frame is counted from the start frame.
    engine::TaskHandle Request(const std::string& id, Answer& answer, bool packageOnly = false) {
        // Taken before the task starts, so anything answered inside StartTask would count as frame
        // 0.
        const std::int64_t start = Frame();
        auto record = [this, &answer, start](TexturePtr texture) {
            ++answer.calls;
            answer.texture = std::move(texture);
            answer.frame = Frame() - start;
        };
        auto& manager = TextureCachePoolManager::GetInsatnce();
        return host.StartTask(packageOnly ? manager.RequestPackageThumbnail(id, record)
                                          : manager.RequestThumbnailData(id, record));
    }
    static std::uint8_t SeedOf(const Answer& answer) {
        // The red of the first pixel is the seed the test pictures are made with; 0 stands for no
        // texture, so real seeds start at 1.
        return answer.texture ? answer.texture->GetPixel32(0, 0).r : 0;
    }
};

TEST_F(RequestThumbnailDataTest, EachSourceAnswersOnItsFrame) {
    auto& manager = TextureCachePoolManager::GetInsatnce();
    TexturePtr pooled = engine::Texture2D::FromImage(imagingtest::Picture(8 * 4, 32, 1));
    ASSERT_EQ(manager.AddTextureToPool("pooled", pooled), PoolAdd::Stored);
    // Each id has its picture in one source only, so the seed in the answer proves which source
    // gave it.
    WriteFile(FileHelper::ColorThumbnailPathForCard("local"), Png(32, 32, 2));
    data.completed.insert("server");
    ServeFile("Thumbnails/server_colthu.png", Png(32, 32, 3));
    PackageFile("package_thu", "package_thu.png", Png(32, 32, 4));

    struct Case {
        std::string id;
        std::uint8_t seed;
        std::int64_t frame;  // -1: whenever the download lands
        bool madePool;
    };
    for (const Case& c : {Case{"pooled", 1, 2, true}, Case{"local", 2, 3, true}, Case{"server", 3, -1, true},
                          Case{"package", 4, 5, false}}) {
        Answer answer;
        auto task = Request(c.id, answer);
        // Waits for the task rather than the callback, so that a second call before the end would
        // be counted.
        TickUntil([&] { return !task.IsRunning(); });
        EXPECT_EQ(answer.calls, 1) << c.id;
        EXPECT_EQ(SeedOf(answer), c.seed) << c.id;
        if (c.frame >= 0) {
            EXPECT_EQ(answer.frame, c.frame) << c.id;
        }
        ASSERT_NE(answer.texture, nullptr);
        if (c.id != "pooled") {
            EXPECT_EQ(answer.texture->Name(), c.id + "_thu");
        }
        // GetTextureFromPool finds a picture in either pool, GetABTextureFromPool only one from a
        // package, so just "package" is expected there.
        EXPECT_EQ(manager.GetTextureFromPool(c.id), answer.texture) << c.id << " is pooled";
        EXPECT_EQ(manager.GetABTextureFromPool(c.id) != nullptr, !c.madePool) << c.id;
    }
    EXPECT_EQ(server->RequestsTo("/Thumbnails/server_colthu.png").size(), 1U);
    EXPECT_TRUE(FileHelper::HasColorThumbnail("server")) << "the server copy is kept as the local file";

    // Asked again, every one comes from the pool: two frames, nothing read or decoded.
    for (const std::string id : {"local", "server", "package"}) {
        Answer again;
        auto task = Request(id, again);
        // Exactly two ticks: a request that went back to a file or a package would not have
        // answered yet.
        Ticks(2);
        EXPECT_EQ(again.calls, 1) << id;
        EXPECT_EQ(again.frame, 2) << id;
    }
    EXPECT_EQ(server->RequestsTo("/Thumbnails/server_colthu.png").size(), 1U);
}

// A library card looks for the painted file and the server copy itself: its request goes from the
// cache straight to the package, on the frames of the full request.
TEST_F(RequestThumbnailDataTest, APackageRequestAnswersFromTheCacheOrThePackageOnly) {
    auto& manager = TextureCachePoolManager::GetInsatnce();
    ASSERT_EQ(
        manager.AddTextureToPool("pooled", engine::Texture2D::FromImage(imagingtest::Picture(32, 32, 1))),
        PoolAdd::Stored);
    WriteFile(FileHelper::ColorThumbnailPathForCard("painted"), Png(32, 32, 2));
    PackageFile("painted_thu", "painted_thu.png", Png(32, 32, 5));
    PackageFile("package_thu", "package_thu.png", Png(32, 32, 4));
    engine::ScopedLogCapture log;
    struct Case {
        std::string id;
        std::uint8_t seed;  // 0: nothing
        std::int64_t frame;
    };
    // "painted" has both a local file with seed 2 and a package with seed 5; getting 5 proves the
    // file was passed over. "nopackage" answers with nothing on frame 3.
    for (const Case& c :
         {Case{"pooled", 1, 2}, Case{"package", 4, 5}, Case{"painted", 5, 5}, Case{"nopackage", 0, 3}}) {
        Answer answer;
        auto task = Request(c.id, answer, true);
        TickUntil([&] { return !task.IsRunning(); });
        EXPECT_EQ(answer.calls, 1) << c.id;
        EXPECT_EQ(SeedOf(answer), c.seed) << c.id;
        EXPECT_EQ(answer.frame, c.frame) << c.id;
    }
    EXPECT_NE(manager.GetABTextureFromPool("package"), nullptr);
}

TEST_F(RequestThumbnailDataTest, EveryFailureStillAnswersOnceWithNothing) {
    data.completed.insert("lost");  // completed, but the server has no copy
    PackageFile("nothumb_thu", "other.png", Png(4, 4, 1));
    engine::ScopedLogCapture log;
    // Five ways to fail: no package, a package without the expected picture, a completed picture
    // missing on the server, and two ids with path separators.
    for (const std::string id : {"nopackage", "nothumb", "lost", "../escape", "a/b"}) {
        Answer answer;
        auto task = Request(id, answer);
        TickUntil([&] { return !task.IsRunning(); });
        EXPECT_EQ(answer.calls, 1) << id;
        EXPECT_EQ(answer.texture, nullptr) << id;
    }
    EXPECT_TRUE(server->RequestsTo("/Thumbnails/../escape_colthu.png").empty());
    // The log texts are matched letter for letter, odd spelling included.
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "ContentItemPicture Nerwork failed :nopackage"));
    EXPECT_TRUE(
        log.ContainsAt(engine::LogLevel::Error, "ContentItemPicture show failednothumbasset is null"));
}

TEST_F(RequestThumbnailDataTest, TwoRequestsForOnePictureBothAnswerAndOneIsPooled) {
    WriteFile(FileHelper::ColorThumbnailPathForCard("twice"), Png(16, 16, 6));
    Answer first, second;
    auto a = Request("twice", first);
    auto b = Request("twice", second);
    // Both tasks are started before any tick, so neither finds the other's texture in the pool and
    // each decodes its own.
    TickUntil([&] { return !a.IsRunning() && !b.IsRunning(); });
    ASSERT_NE(first.texture, nullptr);
    ASSERT_NE(second.texture, nullptr);
    EXPECT_NE(first.texture, second.texture);
    // Whichever arrives first is pooled; the other is refused and stays the caller's, alive.
    const TexturePtr pooled = TextureCachePoolManager::GetInsatnce().GetTextureFromPool("twice");
    ASSERT_TRUE(pooled == first.texture || pooled == second.texture);
    EXPECT_TRUE(first.texture->IsAlive());
    EXPECT_TRUE(second.texture->IsAlive());
}

}  // namespace

namespace {

TEST_F(RequestThumbnailDataTest, AStoppedRequestNeverAnswersAndItsLoadsFinishSafely) {
    data.completed.insert("late");
    ServeFile("Thumbnails/late_colthu.png", Png(64, 64, 8));
    WriteFile(FileHelper::ColorThumbnailPathForCard("quick"), Png(64, 64, 9));
    Answer remote, local;
    auto fromServer = Request("late", remote);
    auto fromFile = Request("quick", local);
    world.Tick();  // the local request has sent its file to the worker
    fromFile.Stop();
    // The download lands and its file load starts as a task of its own; the request then stops.
    TickUntil([&] { return FileHelper::HasColorThumbnail("late"); });
    fromServer.Stop();
    // Five more frames give the loads already under way time to end; a callback still attached to
    // them would raise calls.
    Ticks(5);
    EXPECT_EQ(remote.calls, 0);
    EXPECT_EQ(local.calls, 0);
}

}  // namespace
