/*
 * Follows textures from the disk, the server and the local cache to the callback that receives
 * them. A test starts a load on the host, ticks until the task has ended and compares what the
 * callback left in an Answer. Pictures carry a seed in their red channel, so a test can tell the
 * cached copy from the served one. The download tests also look at the table of running requests
 * and at the partial file, because both must be gone once a download ends, fails, is replaced or
 * is stopped.
 */
#include "TextureFixture.h"

#include "imaging/textures/TextureAssetHelper.h"
#include "imaging/textures/TextureUtils.h"

#include "engine/core/Log.h"
#include "engine/device/Reachability.h"

namespace {

using imagingtest::Png;
using imagingtest::TextureTest;

// Collects what one load delivered. The count shows a missing or repeated answer, which the
// texture alone could not.
struct Answer {
    int calls = 0;
    std::shared_ptr<engine::Texture2D> texture;
    std::string id;
    std::int64_t frame = -1;
};

class TextureLoadingTest : public TextureTest {
protected:
    // The callback holds a reference to the Answer and to the fixture, so the Answer must outlive
    // the task it is recorded for.
    TextureAssetHelper::Callback Record(Answer& answer) {
        return [this, &answer](std::shared_ptr<engine::Texture2D> texture, const std::string& id) {
            ++answer.calls;
            answer.texture = std::move(texture);
            answer.id = id;
            answer.frame = Frame();
        };
    }
    // Zero stands for no texture, so pictures that should arrive need a seed other than 0.
    [[nodiscard]] static std::uint8_t SeedOf(const Answer& answer) {
        return answer.texture ? answer.texture->GetPixel32(0, 0).r : 0;
    }
};

TEST_F(TextureLoadingTest, ThePlaceholderSizeIsTurnedAwayAndReported) {
    struct Case {
        int width, height;
        bool kept;
    };
    // One side of 8 is enough for a refusal: 8 x 100 and 100 x 8 go the way of 8 x 8, while 9 x 9
    // is kept.
    for (const Case& c : {Case{8, 100, false}, Case{100, 8, false}, Case{8, 8, false}, Case{9, 9, true},
                          Case{100, 100, true}}) {
        auto texture = engine::Texture2D::Create(c.width, c.height);
        // The shared pointer is passed as a variable because a refusal empties it as well as
        // returning null.
        auto answer = TextureAssetHelper::ValidateTexture(texture);
        EXPECT_EQ(answer != nullptr, c.kept) << c.width << "x" << c.height;
        EXPECT_EQ(texture != nullptr, c.kept) << "the caller's variable follows the answer";
    }
    std::shared_ptr<engine::Texture2D> none;
    EXPECT_EQ(TextureAssetHelper::ValidateTexture(none), nullptr);
    // Three of the five sizes are refused, one report each; the null texture above returns null
    // without adding a fourth.
    ASSERT_EQ(reports.reports.size(), 3U);
    EXPECT_EQ(reports.reports[0].message, "red qustion mark occur!!!");
    EXPECT_EQ(reports.reports[0].severity, LogSeverity::LogError);
    EXPECT_EQ(reports.reports[0].type, CustomLogType::Download);
}

TEST_F(TextureLoadingTest, LocalLoadsAnswerOnceWithTheFileOrNothing) {
    const std::string picture = P() + "/a.png";
    WriteFile(picture, Png(20, 10, 7));
    // This file exists but cannot be decoded, which must end like the missing one: one call with a
    // null texture.
    WriteFile(P() + "/broken.png", {'n', 'o', 't', ' ', 'p', 'n', 'g'});

    struct Case {
        std::string path;
        bool texture;
    };
    for (const Case& c : {Case{picture, true}, Case{"file://" + picture, true},
                          Case{P() + "/broken.png", false}, Case{P() + "/missing.png", false}}) {
        int calls = 0;
        std::shared_ptr<engine::Texture2D> got;
        auto task = host.StartTask(TextureUtils::LoadTextureAsyncFromLocal(c.path, [&](auto texture) {
            ++calls;
            got = std::move(texture);
        }));
        // Waiting for the end of the task, not for the first call, lets a second answer show up in
        // the count.
        TickUntil([&] { return !task.IsRunning(); });
        EXPECT_EQ(calls, 1) << c.path;
        ASSERT_EQ(got != nullptr, c.texture) << c.path;
        if (got) {
            EXPECT_EQ(got->Width(), 20);
            EXPECT_EQ(got->Height(), 10);
            // Width and height differ and so do x and y, so a flipped or swapped axis would show:
            // flipped vertically, row 4 of 10 would hold 5 in its blue channel.
            EXPECT_EQ(got->GetPixel32(3, 4), (engine::Color32{7, 3, 4, 255}));
        }
    }
}

TEST_F(TextureLoadingTest, ColourThumbnailsLoadAtOnceWithTheImagesOwnSize) {
    WriteFile(P() + "/pic_colthu.png", Png(30, 20, 5));
    // The caller gives the bare name; the suffix "_colthu.png" and the persistent folder are added
    // by the lookup.
    auto thumbnail = TextureUtils::TryGetColorThumbnail("pic");
    ASSERT_NE(thumbnail, nullptr);
    EXPECT_EQ(thumbnail->Width(), 30);
    EXPECT_EQ(thumbnail->Format(), engine::TextureFormat::RGBA32);
    EXPECT_EQ(TextureUtils::TryGetColorThumbnail("none"), nullptr);
    EXPECT_EQ(TextureUtils::TryGetColorThumbnail("../pic"), nullptr);
    // This call takes a whole path, here with the file scheme in front, instead of a bare name.
    EXPECT_NE(TextureUtils::TryGetColorTexture("file://" + P() + "/pic_colthu.png"), nullptr);
}

TEST_F(TextureLoadingTest, AMissingLocalFileAnswersInsideTheStartCall) {
    int calls = 0;
    // A call with a texture adds 10 and one without adds 1, so a total of 1 means exactly one call
    // with null.
    auto task = host.StartTask(TextureUtils::LoadTextureAsyncFromLocal(
        P() + "/missing.png", [&](auto texture) { calls += texture ? 10 : 1; }));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(task.IsRunning());
}

TEST_F(TextureLoadingTest, ADownloadLandsWholeOrLeavesNothingCached) {
    ServeFile("good.png", Png(16, 16, 1));
    tools::ScriptedReply notFound;
    notFound.status = 404;
    notFound.body = "missing";
    server->Script("/gone.png", notFound);
    tools::ScriptedReply shortBody;
    shortBody.body = imagingtest::AsText(Png(64, 64, 2));
    // The signature and header chunk of a PNG take 33 bytes, so a body cut at 40 has begun well
    // but cannot be complete.
    shortBody.truncateAt = 40;
    server->Script("/short.png", shortBody);

    struct Case {
        std::string path;
        bool arrives;
    };
    engine::ScopedLogCapture log;
    for (const Case& c : {Case{"/good.png", true}, Case{"/gone.png", false}, Case{"/short.png", false}}) {
        // The test never creates the cache folder, so the download has to make it before it can
        // write.
        const std::string local = P() + "/cache" + c.path;
        Answer answer;
        auto task = host.StartTask(
            TextureAssetHelper::GetCdnTexture(server->Url(c.path), local, "id" + c.path, Record(answer)));
        TickUntil([&] { return !task.IsRunning(); });
        EXPECT_EQ(answer.calls, 1) << c.path;
        EXPECT_EQ(answer.id, "id" + c.path);
        EXPECT_EQ(answer.texture != nullptr, c.arrives) << c.path;
        // The final name may exist only for the good download, since a later request would take
        // such a file as the cached picture.
        EXPECT_EQ(engine::io::IsFile(local), c.arrives) << c.path;
        EXPECT_FALSE(engine::io::IsFile(TextureAssetHelper::PartPathOf(local))) << c.path;
        EXPECT_FALSE(TextureAssetHelper::_requestDic.contains(local)) << c.path;
    }
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "HTTP 404---- URL: " + server->Url("/gone.png")));
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "---- URL: " + server->Url("/short.png")));
    auto names = engine::io::ListFiles(P() + "/cache");
    ASSERT_TRUE(names);
    EXPECT_EQ(*names, std::vector<std::string>{"good.png"}) << "no temporary or partial file stays behind";
}

TEST_F(TextureLoadingTest, ACachedFileIsUsedWithoutAskingTheServerOnlineOrOffline) {
    ServeFile("pic.png", Png(16, 16, 9));
    const std::string local = P() + "/pic.png";
    // The cached copy has seed 3 and the served one seed 9, so the red channel tells which was
    // used.
    WriteFile(local, Png(16, 16, 3));

    // The unreachable state comes last on purpose of order: it stays set after the loop, and the
    // offline request below runs under it.
    for (engine::Reachability reach : {engine::Reachability::LocalNetwork, engine::Reachability::None}) {
        engine::SetReachability(reach);
        Answer answer;
        auto task = host.StartTask(
            TextureAssetHelper::GetCdnTexture(server->Url("/pic.png"), local, "pic", Record(answer)));
        TickUntil([&] { return !task.IsRunning(); });
        EXPECT_EQ(answer.calls, 1);
        EXPECT_EQ(SeedOf(answer), 3) << engine::ReachabilityName(reach);
    }
    EXPECT_EQ(server->RequestsTo("/pic.png").size(), 0U);

    // Offline with nothing cached: nothing, at once.
    Answer missing;
    auto task = host.StartTask(TextureAssetHelper::GetCdnTexture(server->Url("/pic.png"), P() + "/other.png",
                                                                 "other", Record(missing)));
    // No frame has run since the start, so the answer came from within StartTask.
    EXPECT_EQ(missing.calls, 1);
    EXPECT_EQ(missing.texture, nullptr);
    EXPECT_EQ(missing.id, "other");
    EXPECT_FALSE(task.IsRunning());
}

TEST_F(TextureLoadingTest, ASecondRequestForTheSameFileReplacesTheDownloadInFlight) {
    tools::ScriptedReply slow;
    slow.body = imagingtest::AsText(Png(16, 16, 4));
    // The delay keeps the first download open while two frames pass and the second request is
    // made.
    slow.delay = std::chrono::milliseconds(400);
    server->Script("/slow.png", slow);
    const std::string local = P() + "/slow.png";

    Answer first, second;
    std::vector<engine::TaskHandle> loads;
    auto a = host.StartTask(
        TextureAssetHelper::GetCdnTexture(server->Url("/slow.png"), local, "first", Record(first)));
    Ticks(2);
    ASSERT_TRUE(TextureAssetHelper::_requestDic.contains(local));
    // Both requests name the same local path, which is the key of the request table, so the second
    // takes over the entry of the first.
    auto b = host.StartTask(
        TextureAssetHelper::GetCdnTexture(server->Url("/slow.png"), local, "second", Record(second),
                                          [&](engine::TaskHandle load) { loads.push_back(load); }));
    // Both tasks must have ended before the counts are read; otherwise zero calls for the first
    // could just mean that it is still waiting.
    TickUntil([&] { return !a.IsRunning() && !b.IsRunning(); });
    EXPECT_EQ(first.calls, 0) << "the replaced download ends without an answer";
    EXPECT_EQ(second.calls, 1);
    EXPECT_EQ(second.id, "second");
    EXPECT_EQ(SeedOf(second), 4);
    EXPECT_EQ(loads.size(), 1U) << "the load of the file is handed to the hook";
    EXPECT_TRUE(TextureAssetHelper::_requestDic.empty());
    EXPECT_FALSE(engine::io::IsFile(TextureAssetHelper::PartPathOf(local)));
}

TEST_F(TextureLoadingTest, AStoppedDownloadIsAbortedAndUnregistered) {
    tools::ScriptedReply slow;
    slow.body = imagingtest::AsText(Png(16, 16, 4));
    slow.delay = std::chrono::milliseconds(300);
    server->Script("/slow.png", slow);
    const std::string local = P() + "/stopped.png";
    Answer answer;
    auto task = host.StartTask(
        TextureAssetHelper::GetCdnTexture(server->Url("/slow.png"), local, "s", Record(answer)));
    Ticks(2);
    ASSERT_TRUE(TextureAssetHelper::_requestDic.contains(local));
    task.Stop();
    Ticks(1);
    EXPECT_TRUE(TextureAssetHelper::_requestDic.empty());
    // Sleeps past the server's 300 ms delay and then ticks, so a reply that still got through
    // would have had its chance to call back or write a file.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    Ticks(3);
    EXPECT_EQ(answer.calls, 0);
    EXPECT_FALSE(engine::io::Exists(local));
    EXPECT_FALSE(engine::io::Exists(TextureAssetHelper::PartPathOf(local)));
}

TEST_F(TextureLoadingTest, InMemoryDownloadsDecodeOrAnswerNothing) {
    ServeFile("mem.png", Png(12, 12, 5));
    ServeFile("junk.png", {'j', 'u', 'n', 'k'});
    struct Case {
        std::string path;
        std::uint8_t seed;
    };
    // Seed 0 marks the cases without a texture: one body arrives but is no picture, and the other
    // path is not served at all.
    for (const Case& c : {Case{"/mem.png", 5}, Case{"/junk.png", 0}, Case{"/nothing.png", 0}}) {
        Answer answer;
        auto task = host.StartTask(
            TextureAssetHelper::GetCdnOnLineTexture(server->Url(c.path), c.path, Record(answer)));
        TickUntil([&] { return !task.IsRunning(); });
        EXPECT_EQ(answer.calls, 1) << c.path;
        EXPECT_EQ(answer.id, c.path);
        EXPECT_EQ(SeedOf(answer), c.seed) << c.path;
    }
    EXPECT_FALSE(engine::io::Exists(P() + "/mem.png")) << "memory only";
}

}  // namespace
