// The game against hostile servers: the game server, the resource server and the account server in
// turn answer every request with one hostile reply (tools/testserver/HostileReplies.h) while the
// others cannot be reached (the resource server's turn has the stand-in game and account server up,
// which list a newer language table than the device has: the game downloads it from the resource
// server). Each time the game keeps running through start-up and the painting
// page, quits when its script asks, loses none of the progress a player saved before, and sends
// nothing to the host a redirect names.

#include "engine/io/Io.h"
#include "engine/prefs/PreferenceStore.h"
#include "paint/canvas/FillProgress.h"
#include "tests/support/RunProgram.h"
#include "tests/support/TempFolder.h"
#include "tools/testserver/GameServer.h"
#include "tools/testserver/HostileReplies.h"
#include "tools/testserver/ResourceFolder.h"
#include "tools/testserver/TestServer.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr const char* kUnreachable = "http://127.0.0.1:9/";
constexpr int kLanes = 6;
// Start-up, the painting page and a quit, however the server answers.
constexpr auto kLongestRun = std::chrono::seconds(120);

struct ServerKind {
    const char* name;
    const char* setting;
};
constexpr ServerKind kKinds[] = {
    {"game", "server.production"}, {"resource", "server.resources"}, {"account", "account.server"}};

std::vector<int> SavedRegions(const fs::path& data) {
    auto text = engine::io::ReadText(data / "apple.op");
    if (!text) return {};
    auto progress = FillProgress::FromJson(*text);
    return progress ? progress->filledRegions : std::vector<int>{};
}

struct Outcome {
    bool quit = false;
    int exitCode = -1;
};

// The game on data with the given settings and script; killed (and failed) past kLongestRun.
Outcome RunGame(const fs::path& data, const fs::path& script, const std::vector<std::string>& settings,
                bool virtualClock) {
    std::vector<std::string> arguments = {"--headless", "--data-dir", data.string(), "--script",
                                          script.string()};
    if (virtualClock) arguments.push_back("--virtual-clock");
    // The theme poster would sit over the painting page the script opens.
    arguments.insert(arguments.end(), {"--set", "library.themePosterAtStart=false"});
    for (const std::string& setting : settings) {
        arguments.push_back("--set");
        arguments.push_back(setting);
    }
    const pid_t child = test_support::StartQuietProgram(GAME_PROGRAM, arguments);
    Outcome outcome;
    if (child <= 0) return outcome;
    const auto deadline = std::chrono::steady_clock::now() + kLongestRun;
    int status = 0;
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            return outcome;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    outcome.quit = true;
    outcome.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return outcome;
}

// The hostile server for one kind; the others at others (unreachable, or the stand-in).
std::vector<std::string> Settings(const ServerKind* hostile, const std::string& hostileUrl,
                                  const std::string& others = kUnreachable) {
    std::vector<std::string> settings = {"consent=yes", "start.tutorial=false",
                                         "device.id=hostile-test-device"};
    for (const ServerKind& kind : kKinds)
        settings.push_back(std::string(kind.setting) + "=" + (&kind == hostile ? hostileUrl : others));
    return settings;
}

class HostileServerTest : public ::testing::Test {
protected:
    // A player who painted three regions of a picture, offline.
    void SetUp() override {
        m_painted = m_folder.Path() / "painted";
        fs::create_directories(m_painted);
        // Offline, the account on the device only; past the tutorial a first start would open.
        const std::vector<std::string> offline = {"consent=yes", "start.tutorial=false",
                                                  "device.id=hostile-test-device",
                                                  std::string("server.production=") + kUnreachable};
        const fs::path paint = m_folder.Path() / "paint.script";
        std::string text =
            "wait frames 150\npaint apple\nwait frames 60\npicture press\nwait frames 1\nup 0\n"
            "wait frames 120\n";
        for (int i = 0; i < 3; ++i) text += "picture press\nwait frames 1\nup 0\nwait frames 30\n";
        std::ofstream(paint) << text << "quit\n";
        const Outcome painted = RunGame(m_painted, paint, offline, true);
        ASSERT_TRUE(painted.quit && painted.exitCode == 0);
        m_saved = SavedRegions(m_painted);
        ASSERT_FALSE(m_saved.empty());
        // The language table this device has, older than the one the stand-in game server lists.
        std::ofstream(m_painted / "ObjectAsset.data")
            << R"({"objectAssetConfig":[{"id":"languageBytes133","loadTime":"1",)"
            << R"("path":"Language/languageBytes133.bytes","type":"bytes","version":"1"}]})";
        // Real time: the hostile server's slowness is wall-clock slowness.
        m_session = m_folder.Path() / "session.script";
        std::ofstream(m_session)
            << "wait seconds 8\npaint apple\nwait seconds 2\npicture press\nwait frames 1\n"
               "up 0\nwait seconds 2\nquit\n";
    }

    test_support::TempFolder m_folder;
    fs::path m_painted;
    fs::path m_session;
    std::vector<int> m_saved;
};

TEST_F(HostileServerTest, EveryServerKindAndReplyLeavesTheGameRunningAndThePlayersProgress) {
    // The stand-in game server of the shipped content, for the resource server's turn.
    const fs::path laid = m_folder.Path() / "server";
    ASSERT_TRUE(tools::LayResourceFolder(ASSETS_DIR, laid));
    std::ofstream(laid / "gamedata" / "ObjectAsset.json")
        << R"([{"id":"languageBytes133","type":"bytes","path":"Language/languageBytes133.bytes",)"
        << R"("version":"99","loadTime":"1"}])";
    std::ofstream(laid / "gamedata" / "versions.json") << R"({"ObjectAsset":"99"})";
    auto honestStarted = tools::TestServer::Start({.root = laid});
    ASSERT_TRUE(honestStarted) << honestStarted.GetError().Message();
    const std::unique_ptr<tools::TestServer> honest = std::move(honestStarted).Value();
    auto gameServer = tools::GameServer::Attach(*honest, {.resources = laid / "gamedata"});
    ASSERT_TRUE(gameServer) << gameServer.GetError().Message();

    auto thiefStarted = tools::TestServer::Start({});
    ASSERT_TRUE(thiefStarted) << thiefStarted.GetError().Message();
    const std::unique_ptr<tools::TestServer> thief = std::move(thiefStarted).Value();

    struct Case {
        std::string name;
        const ServerKind* kind;
        std::string_view mode;
    };
    std::vector<Case> cases;
    for (const ServerKind& kind : kKinds)
        for (std::string_view mode : tools::kHostileModes)
            cases.push_back({std::string(kind.name) + " server, " + std::string(mode), &kind, mode});

    // One hostile server per case, so each case shows that its server was asked.
    std::vector<std::unique_ptr<tools::TestServer>> servers;
    for (const Case& c : cases) {
        auto started = tools::TestServer::Start({.threads = 8});
        ASSERT_TRUE(started) << started.GetError().Message();
        auto reply = tools::HostileReply(c.mode, thief->BaseUrl());
        ASSERT_TRUE(reply) << reply.GetError().Message();
        (*started)->ScriptEveryPath(*reply);
        servers.push_back(std::move(started).Value());
    }

    const auto run = [&](const Case& c, std::size_t index) -> std::string {
        const fs::path data = m_folder.Path() / ("case" + std::to_string(index));
        fs::copy(m_painted, data, fs::copy_options::recursive);

        tools::TestServer& server = *servers[index];
        const bool resources = std::string(c.kind->setting) == "server.resources";
        std::vector<std::string> settings =
            Settings(c.kind, server.Url("/"), resources ? honest->Url("/") : std::string(kUnreachable));
        // A player of its own on the shared stand-in account server.
        if (resources) settings.push_back("device.id=hostile-resource-" + std::to_string(index));
        const Outcome outcome = RunGame(data, m_session, settings, false);
        if (server.Requests().empty()) return c.name + ": the game never asked the server";
        if (!outcome.quit) return c.name + ": did not quit when asked";
        if (outcome.exitCode != 0) return c.name + ": ended with " + std::to_string(outcome.exitCode);
        const std::vector<int> after = SavedRegions(data);
        if (after.size() < m_saved.size() || !std::equal(m_saved.begin(), m_saved.end(), after.begin()))
            return c.name + ": the saved progress was lost";
        auto store = engine::PreferenceStore::Open(data / std::string(engine::PreferenceStore::kFileName));
        if (store->WasSetAside()) return c.name + ": the preference store was damaged";
        return {};
    };
    std::vector<std::string> failures;
    for (std::size_t first = 0; first < cases.size(); first += kLanes) {
        std::vector<std::future<std::string>> lanes;
        for (std::size_t i = first; i < std::min(cases.size(), first + kLanes); ++i)
            lanes.push_back(std::async(std::launch::async, run, cases[i], i));
        for (auto& lane : lanes)
            if (std::string failure = lane.get(); !failure.empty()) failures.push_back(failure);
    }
    for (const std::string& failure : failures) ADD_FAILURE() << failure;
    EXPECT_TRUE(thief->Requests().empty()) << "a redirect carried a request to " << thief->Requests()[0].path;
    for (const auto& server : servers) server->Stop();
    honest->Stop();
    std::printf("%zu hostile cases run\n", cases.size());
}

}  // namespace
