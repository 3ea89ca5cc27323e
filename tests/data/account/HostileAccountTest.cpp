// The native account library against what a hostile account server or a damaged device can hand
// it: wrong-typed and deeply nested replies, huge bodies, line breaks in a token, a stored file of
// the wrong shape, a full disk, an account that outgrew the event buffer, and a server that never
// answers while the library unloads. The game keeps running and nothing saved is lost.

#include "tests/data/account/AccountFixture.h"

#include "data/HttpClientManager.h"

#include "engine/device/Device.h"
#include "tests/support/FileSizeLimit.h"
#include "tools/testserver/TestServer.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

namespace account_test {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The library's files of this run's data folder, set-aside copies apart.
std::vector<fs::path> AccountFiles(bool setAside = false) {
    std::vector<fs::path> files;
    const fs::path folder = engine::Folders::Persistent() / "serversdk";
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) {
        const bool isSetAside = entry.path().filename().string().find(".corrupt-") != std::string::npos;
        if (entry.is_regular_file() && isSetAside == setAside) files.push_back(entry.path());
    }
    return files;
}

class HostileAccountTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        auto started = tools::TestServer::Start({});
        ASSERT_TRUE(started) << started.GetError().Message();
        server = std::move(started).Value();
    }
    void TearDown() override {
        if (server) server->Stop();
        AccountTest::TearDown();
    }
    std::unique_ptr<tools::TestServer> server;
};

TEST_F(HostileAccountTest, AHostileLoginReplyIsAFailedLoginAndTheGameGoesOn) {
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const struct {
        const char* name;
        tools::ScriptedReply reply;
    } cases[] = {
        {"wrong types", {.body = R"({"code":0,"data":{"userId":5,"token":"t","revision":"x"}})"}},
        {"wrong-typed code", {.body = R"({"code":"0","data":{"userId":"u","token":"t"}})"}},
        {"deep nesting", {.body = R"({"code":0,"data":)" + deep + "}"}},
        {"line break in the token",
         {.body = "{\"code\":0,\"data\":{\"userId\":\"u\",\"token\":\"t\\r\\nX-Evil: 1\"}}"}},
        {"garbage", {.body = std::string("\x00\xff{\"code\":", 9)}},
        {"huge", {.generatedBytes = 40u << 20}},
        {"truncated", {.body = R"({"code":0,"data":{"userId":"u","token":"t"}})", .truncateAt = 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server->Script("/account/login", c.reply);
        StartRun(std::string("run-") + c.name);
        LogIn(server->Url("/"));
        ASSERT_EQ(loginCodes.size(), 1u);
        EXPECT_NE(loginCodes[0], 0);
        // No identity came of it: nothing a later request could carry.
        EXPECT_TRUE(AccountFiles().empty() || ReadAll(AccountFiles()[0]).find("X-Evil") == std::string::npos);
    }
    // The next login against an honest reply works in the same process.
    server->Script("/account/login",
                   {.body = R"({"code":0,"data":{"userId":"u1","token":"t1","sceneId":"1"}})"});
    StartRun("honest");
    LogIn(server->Url("/"));
    EXPECT_EQ(loginCodes, std::vector<int>{0});
}

TEST_F(HostileAccountTest, TheStoredFileHidesTheIdentityAndIsTheOwnersOnly) {
    server->Script(
        "/account/login",
        {.body = R"({"code":0,"data":{"userId":"user-4711","token":"secret-token-xyz","sceneId":"1"}})"});
    LogIn(server->Url("/"));
    ASSERT_EQ(loginCodes, std::vector<int>{0});
    const std::vector<fs::path> files = AccountFiles();
    ASSERT_EQ(files.size(), 1u);
    const std::string text = ReadAll(files[0]);
    EXPECT_EQ(text.find("secret-token-xyz"), std::string::npos);
    EXPECT_EQ(text.find("user-4711"), std::string::npos);
    // Neither the device id nor its hex form names the file.
    const std::string name = files[0].filename().string();
    EXPECT_EQ(name.find("device-1"), std::string::npos);
    EXPECT_EQ(name.find("6465766963652d31"), std::string::npos);
    struct stat info {};
    ASSERT_EQ(::stat(files[0].c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    // And the identity opens again at the next start, offline.
    StartRun("run1");
    LogIn("");
    EXPECT_EQ(loginCodes, std::vector<int>{0});
    EXPECT_EQ(VX::ClientData::m_playerid, "user-4711");
}

TEST_F(HostileAccountTest, ADamagedStoredFileIsSetAsideAndTheAccountStartsAgain) {
    LogIn("");
    account->AddPictureData("PaintedPictureID", "a");
    const std::vector<fs::path> files = AccountFiles();
    ASSERT_EQ(files.size(), 1u);
    for (const char* damage : {R"({"userId":5,"revision":"x","gameData":[]})", "", "\x01\x02garbage"}) {
        SCOPED_TRACE(damage);
        std::ofstream(files[0], std::ios::binary | std::ios::trunc) << damage;
        StartRun("run1");
        LogIn("");
        EXPECT_EQ(loginCodes, std::vector<int>{0});
        EXPECT_FALSE(AccountFiles(/*setAside=*/true).empty());
    }
}

// The disk fills up mid-write: the library says so and the file on disk keeps its last content.
TEST_F(HostileAccountTest, AWriteCutShortKeepsTheOldFileWhole) {
    LogIn("");
    account->AddPictureData("PaintedPictureID", "a");
    const std::vector<fs::path> files = AccountFiles();
    ASSERT_EQ(files.size(), 1u);
    const std::string before = ReadAll(files[0]);

    GameDataResponse result;
    {
        const test_support::FileSizeLimit full(before.size() + 16);  // the next write fails near byte N
        ASSERT_TRUE(full.IsSet());
        result = KeepAccountUtils::GetInstance().DoOfflineOperationByList("PaintedPictureID",
                                                                          std::string(4000, 'b'), true);
    }

    EXPECT_EQ(result.code, serversdk::kNotSaved);
    ASSERT_EQ(AccountFiles().size(), 1u) << "no temporary left behind";
    EXPECT_EQ(ReadAll(AccountFiles()[0]), before);
}

TEST_F(HostileAccountTest, AnAccountLargerThanTheEventBufferStillLogsIn) {
    LogIn("");
    const std::string large(600000, 'p');
    account->AddPictureData("PaintedPictureID", large);
    StartRun("run1");
    LogIn("");
    ASSERT_EQ(loginCodes, std::vector<int>{0});
    ASSERT_FALSE(account->paintedIdsList.empty());
    EXPECT_EQ(account->paintedIdsList.front(), large);
}

// A copy of the library opened on its own, so unloading it runs its teardown as a quit does.
TEST_F(HostileAccountTest, UnloadingTheLibraryCutsOffAServerThatNeverAnswers) {
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
    GTEST_SKIP() << "ThreadSanitizer does not follow a library that dlclose unloads";
#endif
#endif
    const fs::path copy = engine::Folders::Persistent() / "libserversdk-copy.so";
    fs::copy_file(SERVERSDK_BUILT_LIBRARY, copy);
    void* library = ::dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << ::dlerror();
    auto* start = reinterpret_cast<decltype(::init)*>(::dlsym(library, "init"));
    ASSERT_NE(start, nullptr);
    server->Script("/account/login", {.body = "{}", .delay = std::chrono::seconds(60)});
    const std::string folder = (engine::Folders::Persistent() / "copy").string();
    const std::string url = server->Url("/");
    ASSERT_EQ(start(1, folder.c_str(), 0, "device-9", 0, 0, 0, url.c_str()), 1);
    ASSERT_TRUE(TickUntil([&] { return !server->RequestsTo("/account/login").empty(); }));

    const auto before = std::chrono::steady_clock::now();
    ::dlclose(library);
    const auto took = std::chrono::steady_clock::now() - before;
    EXPECT_LT(took, std::chrono::seconds(3));
}

}  // namespace
}  // namespace account_test
