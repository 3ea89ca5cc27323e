/*
 * Checks how the URLs are put together from the environment, the test picture flag and the
 * settings, with no network involved. The getters read process-wide values at the time of the
 * call, so a test changes those values and then asks again, without building any object.
 */
#include "data/HttpUrlConfig.h"

#include "core/DebugDataStore.h"
#include "core/GameConfig.h"

#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"

#include <gtest/gtest.h>

namespace {

// The tests leave their environment, flag and settings behind in process-wide state. The reset
// runs on both sides, so a test neither inherits values nor passes them on.
class HttpUrlConfigTest : public ::testing::Test {
protected:
    void SetUp() override { engine::ResetProcessState(); }
    void TearDown() override { engine::ResetProcessState(); }
};

TEST_F(HttpUrlConfigTest, TheEnvironmentPicksTheServerAndTheResourceFolder) {
    const std::string production = "https://gameserver.example.com/";
    const std::string resources = "https://resources.example.com/downloadFile/";
    // The login column does not simply follow the server column. Environment 0 uses the beta
    // login, and the unknown value 7 falls back to production for server and resources but to beta
    // for login. In the third row the picture flag moves only the resource folder, from beta to
    // alpha.
    const struct {
        int environment;
        bool testPictures;
        std::string server;
        std::string base;
        std::string login;
    } cases[] = {
        {0, false, "https://alpha.gameserver.example.com:8081/", resources + "alpha/",
         "https://beta.gameserver.example.com/login"},
        {1, false, "https://beta.gameserver.example.com/", resources + "beta/",
         "https://beta.gameserver.example.com/login"},
        {1, true, "https://beta.gameserver.example.com/", resources + "alpha/",
         "https://beta.gameserver.example.com/login"},
        {2, false, production, resources + "production/", production + "login"},
        {7, false, production, resources + "production/", "https://beta.gameserver.example.com/login"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment);
        GameConfig::Environment = static_cast<ServerEnvironment>(c.environment);
        DebugDataStore::TestPictureVersion = c.testPictures;
        EXPECT_EQ(HttpUrlConfig::GetServerURL(), c.server);
        EXPECT_EQ(HttpUrlConfig::GetBaseURI(), c.base);
        EXPECT_EQ(HttpUrlConfig::GetSdkLoginURL(), c.login);
        EXPECT_EQ(HttpUrlConfig::GetFruitionInforUrl(), c.server + "gamedata/achievement");
        EXPECT_EQ(HttpUrlConfig::GetThemeResourceURL(), c.base + "Other/");
        EXPECT_EQ(HttpUrlConfig::GetURIOfResource("ui.bundle"), c.base + "Android/ui.bundle");
        // These two are compared with production in every row, whatever server the row names.
        EXPECT_EQ(HttpUrlConfig::ServerGameDataReport(), production + "datareport");
        EXPECT_EQ(HttpUrlConfig::ServerTimeHost(), production + "timezone");
    }
}

// Plain HTTP stays only where nothing leaves the machine.
TEST_F(HttpUrlConfigTest, PlainHttpIsKeptOnlyForLoopback) {
    const struct {
        const char* given;
        const char* used;
    } cases[] = {
        {"http://127.0.0.1:8080/", "http://127.0.0.1:8080/"},
        {"http://localhost/", "http://localhost/"},
        {"http://[::1]:9000/", "http://[::1]:9000/"},
        {"http://gs.example.com:8081/", "https://gs.example.com:8081/"},
        {"http://127.0.0.1.example.com/", "https://127.0.0.1.example.com/"},
        {"http://localhost.example.com/", "https://localhost.example.com/"},
        {"https://gs.example.com/", "https://gs.example.com/"},
        // The scheme in capitals and a user part before the host do not pass for loopback.
        {"HTTP://gs.example.com/", "https://gs.example.com/"},
        {"http://127.0.0.1:1@gs.example.com/", "https://127.0.0.1:1@gs.example.com/"},
        {"http://localhost@gs.example.com:8081/", "https://localhost@gs.example.com:8081/"},
    };
    for (const auto& c : cases) {
        // The game server and the resource host get the same address, so one row checks the rule
        // for both getters. The environment is Production because that is where server.production
        // is used.
        engine::Settings::Instance().Set("server.production", c.given);
        engine::Settings::Instance().Set("server.resources", c.given);
        GameConfig::Environment = ServerEnvironment::Production;
        EXPECT_EQ(HttpUrlConfig::GetServerURL(), c.used) << c.given;
        EXPECT_EQ(HttpUrlConfig::GetCDNHost(), c.used) << c.given;
    }
}

}  // namespace
