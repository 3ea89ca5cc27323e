/*
 * Builds the surroundings a texture test runs in and takes them down again. SetUp resets the
 * process state, points the persistent folder into the temporary one, lends the members to the
 * engine through the service registry and starts the server last. A test then puts files on disk
 * or on the server, starts tasks on the host component and steps the world by a fixed number of
 * frames or until a condition holds. TearDown stops the server and drains the workers before it
 * withdraws the services.
 */
#pragma once
// A private persistent folder and package folder per test, a world on the virtual clock with the
// HTTP client and a worker pool that drains before each frame (so answer frames are exact), the
// loopback resource server, and recording stand-ins for the crash reports and the game data.

#include "imaging/textures/PicturePackages.h"
#include "imaging/textures/TextureCachePoolManager.h"

#include "core/ExceptionReports.h"
#include "core/PathConstant.h"

#include "engine/core/Component.h"
#include "engine/core/EngineServices.h"
#include "engine/core/Object.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/image/Image.h"
#include "engine/io/Io.h"
#include "engine/net/HttpClient.h"
#include "engine/threads/WorkerPool.h"

#include "tests/support/TempFolder.h"
#include "tools/testserver/TestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace imagingtest {

// Adds nothing to Component; it gives the tests a live object in the world on which tasks can be
// started.
class Host : public engine::Component {};

class RecordingReports final : public ExceptionReports {
public:
    void ReportException(std::string_view message, LogSeverity severity, CustomLogType logType) override {
        // The message is copied into a string because a string_view need not outlive the call.
        reports.push_back({std::string(message), severity, logType});
    }
    struct Report {
        std::string message;
        LogSeverity severity;
        CustomLogType type;
    };
    std::vector<Report> reports;
};

class GameData final : public ThumbnailDataSources {
public:
    [[nodiscard]] bool IsCompleted(std::string_view cardId) override {
        // The set holds std::string keys without a transparent comparison, so the view is turned
        // into a string for the lookup.
        return completed.contains(std::string(cardId));
    }
    [[nodiscard]] std::string ResourceBaseUri() override { return baseUri; }
    // Empty at the start, so no card counts as completed until a test adds its id.
    std::set<std::string> completed;
    std::string baseUri;
};

// An image whose pixels tell one picture from another: every pixel is (seed, x, y, 255).
[[nodiscard]] inline engine::Image Picture(int width, int height, std::uint8_t seed) {
    engine::Image image = engine::Image::Create(width, height, engine::PixelFormat::RGBA32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* pixel = image.PixelAt(x, y);
            pixel[0] = seed;
            // Coordinates are cut to a byte and wrap after 255. With seed 7, pixel (3, 4) is (7,
            // 3, 4, 255).
            pixel[1] = static_cast<std::uint8_t>(x);
            pixel[2] = static_cast<std::uint8_t>(y);
            pixel[3] = 255;
        }
    return image;
}
[[nodiscard]] inline std::vector<std::uint8_t> Png(int width, int height, std::uint8_t seed) {
    auto png = engine::EncodePng(Picture(width, height, seed));
    // EXPECT rather than ASSERT, since ASSERT cannot return from a function with a result; a
    // failed encoding is recorded and yields no bytes.
    EXPECT_TRUE(png) << png.GetError().Message();
    return png ? *png : std::vector<std::uint8_t>{};
}
[[nodiscard]] inline std::string AsText(const std::vector<std::uint8_t>& bytes) {
    return {bytes.begin(), bytes.end()};
}

class TextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        engine::Settings::Instance().Set("folders.persistent", (temp.Path() / "data").string());
        std::filesystem::create_directories(temp.Path() / "data");
        std::filesystem::create_directories(temp.Path() / "packages");
        std::filesystem::create_directories(temp.Path() / "server");
        pool.SetDrainMode(engine::DrainMode::WaitForAll);
        pool.AttachTo(world.Hooks());
        owner.Provide(client);
        owner.Provide(pool);
        // The interface is named here because deduction would take the concrete type of the
        // member.
        owner.Provide<ExceptionReports>(reports);
        owner.Provide<ThumbnailDataSources>(data);
        owner.Provide<PicturePackages>(packages);
        auto started = tools::TestServer::Start({.root = temp.Path() / "server"});
        ASSERT_TRUE(started) << started.GetError().Message();
        server = std::move(*started);
        data.baseUri = server->Url("/");
    }
    void TearDown() override {
        server->Stop();
        // Running jobs finish and their completions are drained while the services are still
        // provided; the pool is detached and the registry cleared after that.
        pool.WaitIdle();
        pool.DrainCompletions();
        pool.Detach();
        owner.Clear();
        engine::ResetProcessState();
    }

    [[nodiscard]] std::string P() const { return PathConstant::PersistentDataPath(); }
    void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
        std::filesystem::create_directories(path.parent_path());
        // A failed write ends this helper but not the test body that called it.
        ASSERT_TRUE(engine::io::WriteBytes(path, bytes));
    }
    void ServeFile(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        // Pass the name without a leading slash: an absolute right-hand path would replace the
        // server folder. "good.png" is then requested as "/good.png".
        WriteFile(temp.Path() / "server" / name, bytes);
    }
    void PackageFile(const std::string& package, const std::string& file,
                     const std::vector<std::uint8_t>& bytes) {
        WriteFile(temp.Path() / "packages" / package / file, bytes);
    }
    [[nodiscard]] std::int64_t Frame() const { return world.Time().frameCount; }

    // Frames with a little real time between them, until done() or 10 s passed.
    template <typename F>
    void TickUntil(F done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The condition is tested before the first frame, so one that already holds costs no tick.
        // It is called again after the loop and must bear repeated calls.
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            world.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(done());
    }
    void Ticks(int frames) {
        for (int i = 0; i < frames; ++i) world.Tick();
    }

    // Declared before packages, which reads its path during construction; likewise world comes
    // before the client and the host that are built from it.
    test_support::TempFolder temp;
    RecordingReports reports;
    GameData data;
    FolderPicturePackages packages{temp.Path() / "packages"};
    std::unique_ptr<tools::TestServer> server;
    engine::World world{engine::ClockMode::Virtual};
    engine::HttpClient client{world.Hooks()};
    engine::WorkerPool pool{2};
    Host& host = world.CreateObject("UIRoot").AddComponent<Host>();
    // After what it lends out, so it is gone first.
    engine::EngineServices owner;
};

}  // namespace imagingtest
