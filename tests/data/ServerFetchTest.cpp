// The server data fetch and batch apply against the stand-in game server: which kinds are
// requested, retries, the all-or-nothing batch, version marks and refresh flags.

#include "GameServerFixture.h"

#include "data/CardSaveManager.h"
#include "data/CatalogueServices.h"
#include "data/GameDataManager.h"

#include "core/PlayerPrefHelper.h"

#include "engine/core/Log.h"
#include "engine/core/WallClock.h"
#include "engine/io/Io.h"

#include <atomic>

namespace datatest {
namespace {

using Json = nlohmann::json;

constexpr std::int64_t kNow = 1798459200000;  // 2026-12-28 12:00 UTC

class ServerFetchTest : public GameServerTest {
protected:
    void SetUp() override {
        GameServerTest::SetUp();
        services.Provide<CatalogueSource>(catalogue);
        // A fixed zone and a fixed time keep every date result independent of the machine that
        // runs the test.
        ASSERT_TRUE(engine::WallClock::SetTimeZone("UTC"));
        engine::WallClock::SetFixedUtcMilliseconds(kNow);
        // The folder has to exist before Write puts the version list into it.
        std::filesystem::create_directories(CardSaveManager::LivePath(""));
        // An install past the one-time migration, with every kind at version 1 locally.
        PlayerPrefHelper::GetInstance().SetCurVersion(201);
        Json versions = Json::array();
        // Ids run from "1" for Cards to "14" for ActivityLevel. Recommend has no entry here, so no
        // version comparison can hold back its request.
        int id = 1;
        for (const char* name :
             {"Cards", "Category", "TopBanner", "Theme", "NextPic", "Activity", "Achievement", "GlobalConfig",
              "TextureAsset", "ObjectAsset", "ActivityFlip", "RookiePlan", "GameStoreItem", "ActivityLevel"})
            versions.push_back(
                {{"id", std::to_string(id++)}, {"dataName", name}, {"version", "1"}, {"nextVersion", ""}});
        // The list must be on disk before LoadLocalAllData reads it; the tests rely on the hub
        // holding version "1" for these kinds.
        Write(CardSaveManager::ResVersionName, Json{{"resVersionConfig", versions}}.dump());
        Hub().LoadLocalAllData();
        WriteResource("Cards_custom.json", R"(["flower_butterfly","apple"])");
        // server_only here and server_theme below exist only in the server's rows, so finding
        // either in the hub proves that a batch was applied.
        WriteResource("Cards.json",
                      Json::array({CardRow("flower_butterfly", "8"), CardRow("server_only", "8")}).dump());
        WriteResource("Category.json", R"([{"id":"8","index":"1","category":"butterfly","name":"7"}])");
        WriteResource("TopBanner.json", R"([{"id":"1","picture":"b1","type":"0","cardId":"apple"}])");
        WriteResource("Theme.json", Json::array({ThemeRow("server_theme")}).dump());
        WriteResource("ActivityFlip.json", R"([{"id":"9","gid":"9","time_s":"a","time_e":"b","taskVar":"1",
            "bonusGroup":"1","achievementId":"1","buyStoreId":"1","tipsVar":"1"}])");
        // The login gives the client the identity its requests need;
        // NoNetworkAtLoginLoadsTheLocalFilesAtOnce takes it away again to make them fail.
        LogIn();
    }
    void TearDown() override {
        (void)engine::WallClock::SetTimeZone("");
        GameServerTest::TearDown();
    }

    HubCatalogue catalogue;
    static GameDataManager& Hub() { return GameDataManager::Instance(); }
    // A failed ASSERT returns from this helper only: the test is marked as failed but its next
    // lines still run.
    static void Write(std::string_view name, const std::string& text) {
        ASSERT_TRUE(engine::io::WriteText(CardSaveManager::LivePath(name), text));
    }
    // An unreadable file gives a marker text instead of an error, so a before-and-after comparison
    // also holds for a file that is absent both times.
    static std::string Live(std::string_view name) {
        auto text = engine::io::ReadText(CardSaveManager::LivePath(name));
        return text ? *text : "<missing>";
    }
    static Json CardRow(const std::string& id, const std::string& category) {
        return {{"id", id}, {"categoryId", category}, {"releaseDate", "2026-12-01 08:00"}, {"isValid", "1"}};
    }
    // Fills the theme columns with the same placeholder, so the id is what tells one row from
    // another.
    static Json ThemeRow(const std::string& id) {
        Json row;
        for (const char* name :
             {"recommedPicture", "listPicture", "listPictureV1", "itemPicture", "textName", "textAuthor",
              "textAuthorAbout", "textTheme", "purchaseType", "purchaseTypeB", "lvVar", "subPurchaseType",
              "cardIDs", "startDate", "endDate", "releaseDate", "gid", "shape"})
            row[name] = "1";
        row["id"] = id;
        return row;
    }
    // Takes an object of kind names and versions. Kinds raised above the local "1" count as
    // changed; a kind left out, such as NextPic in the batch test, is not requested.
    void ServerVersions(const Json& versions) const { WriteResource("versions.json", versions.dump()); }
    // Reads the hub's list in memory, not the file. To check what was saved, call LoadLocalAllData
    // first, as the release date test does.
    static std::string Version(std::string_view name) {
        for (const ResVersionVo& entry : Hub().ResVersionConfig)
            if (entry.dataName == name) return entry.version;
        return "<none>";
    }
    // Frames until no reply is outstanding (or 10 s passed).
    void WaitForReplies() {
        // The limit runs on steady_clock because the engine's wall clock is fixed at kNow and
        // could not measure the wait.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!Hub().IsAllDataLoadFinish() && std::chrono::steady_clock::now() < deadline) {
            world.Tick();
            // The server answers in real time, so the loop gives it some between frames instead of
            // spinning.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        ASSERT_TRUE(Hub().IsAllDataLoadFinish());
    }
    // Counts by the resource_name in the request body, since the kinds share one path. The count
    // covers requests since the last ClearRequests, repeats included.
    [[nodiscard]] std::size_t ResourceRequests(const std::string& name) const {
        std::size_t count = 0;
        for (const tools::RecordedRequest& request : server->RequestsTo("/gamedata/getResource"))
            if (Parsed(request.body).value("resource_name", "") == name) ++count;
        return count;
    }
    // The per-resource path answers code -1 for name's first `failures` requests.
    void FailResource(const std::string& name, int failures) {
        // The handler outlives this call, so it shares ownership of the counter; it is atomic
        // because the HTTP server may run handlers on several threads.
        auto count = std::make_shared<std::atomic<int>>(0);
        const std::filesystem::path file = Resources() / (name + ".json");
        server->Route(
            "POST", "/gamedata/getResource",
            [count, failures, name, file](const tools::RecordedRequest& request,
                                          httplib::Response& response) {
                Json body = Json::parse(request.body, nullptr, false);
                Json reply = {{"code", -1}, {"message", "down"}};
                // The counter moves only when the name matches, because the right side of the ||
                // is skipped otherwise. With failures = 2, requests 1 and 2 get code -1 and
                // request 3, where 3 > 2, gets the data.
                if (body.value("resource_name", "") != name || ++*count > failures) {
                    std::ifstream in(file);
                    reply = {{"code", 0}, {"data", Json::parse(in, nullptr, false)}, {"message", "ok"}};
                }
                response.set_content(reply.dump(), "application/json");
            });
    }
};

TEST_F(ServerFetchTest, UnchangedVersionsFetchOnlyTheRecommendations) {
    const std::string cards = Live(CardSaveManager::CardName);
    // The server sends the list the game already has; a staging file a dropped batch left stays out.
    Hub().RecommendConfig = {"apple", "flower_butterfly"};
    Write(std::string(CardSaveManager::RecommendName) + "_cache", R"({"recommendConfig":["stale"]})");
    const std::string recommended = Live(CardSaveManager::RecommendName);
    // false asks for the login fetch and true for the one made during play; the two treat a failed
    // request differently.
    Hub().GetAllStaticData(false);
    WaitForReplies();
    EXPECT_TRUE(server->RequestsTo("/gamedata/getResource").empty());
    EXPECT_EQ(server->RequestsTo("/gamedata/getResourceCustom").size(), 1u);
    EXPECT_EQ(Hub().NeedDataTypeList(), std::vector<DataType>{DataType::Recommend});
    // Current object assets bring no language download to wait for.
    EXPECT_TRUE(Hub().IsLoadLanguage());
    EXPECT_TRUE(Hub().IsNeedLoadObjectAssetsConfig());

    EXPECT_TRUE(Hub().TryFinishLoginData());
    EXPECT_FALSE(Hub().IsNeedLoadServerData());
    // Neither the equal list from the server nor the stale staging file may change the live file.
    EXPECT_EQ(Live(CardSaveManager::RecommendName), recommended);
    EXPECT_EQ(Live(CardSaveManager::CardName), cards);
    EXPECT_FALSE(Hub().IsRefreshUI(RefreshType::MainMenu, true));
}

TEST_F(ServerFetchTest, ChangedKindsAreAppliedOnceAsOneBatch) {
    ServerVersions({{"Cards", "2"}, {"Theme", "3"}, {"ActivityFlip", "2"}, {"ObjectAsset", "2"}});
    WriteResource("ObjectAsset.json",
                  R"([{"id":"languageBytes133","type":"bytes","path":"l.bytes","version":"2"}])");
    Hub().GetAllStaticData(false);
    WaitForReplies();
    // The new object assets are awaited: the saved list must not override them, and the language
    // mark waits for the table's download.
    EXPECT_FALSE(Hub().IsNeedLoadObjectAssetsConfig());
    EXPECT_FALSE(Hub().IsLoadLanguage());
    Hub().LoadDataSuccess();
    EXPECT_TRUE(Hub().IsLoadLanguage());
    EXPECT_EQ(ResourceRequests("Theme"), 1u);
    EXPECT_EQ(ResourceRequests("ActivityFlip"), 1u);
    EXPECT_EQ(ResourceRequests("NextPic"), 0u);
    // Nothing is live before the apply.
    EXPECT_EQ(Hub().GetCardVO("server_only"), nullptr);

    std::size_t assigned = 0;
    // The handler writes to a local variable by reference, so it is unsubscribed right after the
    // apply, before that variable goes out of scope.
    GameDataManager::globalValueAssigned.Subscribe(
        this, [&](const std::vector<GlobalConfigVo>& list) { assigned = list.size(); });
    Hub().UpdateServerData(false);
    GameDataManager::globalValueAssigned.Unsubscribe(this);
    // Every kind reloads at login, the global configuration with its event.
    EXPECT_EQ(assigned, Hub().GlobalConfig.size());
    EXPECT_GT(assigned, 0u);
    ASSERT_NE(Hub().GetCardVO("server_only"), nullptr);
    // The server's "2026-12-01 08:00" is stored as month, day, two-digit year and hour, which
    // gives "12-01-26:08".
    EXPECT_EQ(Hub().GetCardVO("server_only")->releaseDate, "12-01-26:08");
    ASSERT_FALSE(Hub().ThemeConfig.empty());
    EXPECT_EQ(Hub().ThemeConfig[0]["id"], "server_theme");
    EXPECT_EQ(Version("Cards"), "2");
    EXPECT_EQ(Version("Theme"), "3");
    // The server has a Category row too, but its version did not change, so the mark stays at 1.
    EXPECT_EQ(Version("Category"), "1");
    EXPECT_FALSE(std::filesystem::exists(CardSaveManager::StagingPath(CardSaveManager::CardName)));
    // The first call takes the mark, so the same question on the next line finds none.
    EXPECT_TRUE(Hub().IsRefreshUI(RefreshType::MainMenu, true));
    EXPECT_FALSE(Hub().IsRefreshUI(RefreshType::MainMenu, true));
    EXPECT_TRUE(Hub().IsRefreshUI(RefreshType::FlopActivity, false));
    EXPECT_FALSE(Hub().IsRefreshUI(RefreshType::AccActivity, false));
    EXPECT_EQ(PlayerPrefHelper::GetInstance().CurVersion(), 201);

    // A second fetch in the run requests nothing already answered.
    server->ClearRequests();
    Hub().GetAllStaticData(true);
    EXPECT_EQ(ResourceRequests("Theme"), 0u);
    EXPECT_TRUE(server->RequestsTo("/gamedata/getAllResource").empty());
}

TEST_F(ServerFetchTest, ALateReplyHoldsTheBatchUntilItArrives) {
    ServerVersions({{"Theme", "2"}});
    // The id "late" differs from the row in Theme.json, so the last check can tell that the
    // delayed reply itself was applied.
    server->Script(
        "/gamedata/getResource",
        {.body = Json{{"code", 0}, {"data", Json::array({ThemeRow("late")})}, {"message", "ok"}}.dump(),
         .delay = std::chrono::milliseconds(400)});
    Hub().GetAllStaticData(false);
    // Twenty frames with 5 ms between them take about 100 ms, well inside the 400 ms delay, so the
    // reply is still outstanding at the checks below.
    for (int i = 0; i < 20; ++i) {
        world.Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(Hub().IsAllDataLoadFinish());
    // Asking too early is refused without harm to the batch: the same call succeeds once the reply
    // is in.
    EXPECT_FALSE(Hub().TryFinishLoginData());
    WaitForReplies();
    EXPECT_TRUE(Hub().TryFinishLoginData());
    ASSERT_FALSE(Hub().ThemeConfig.empty());
    EXPECT_EQ(Hub().ThemeConfig[0]["id"], "late");
}

TEST_F(ServerFetchTest, InGameAKindFailingTwiceIsRetriedAndApplied) {
    ServerVersions({{"Theme", "2"}});
    FailResource("Theme", 2);
    Hub().GetAllStaticData(true);
    WaitForReplies();
    EXPECT_EQ(ResourceRequests("Theme"), 3u);
    // Three requests went out for Theme, yet the list of needed kinds names it once; retries must
    // not add it again.
    EXPECT_EQ(std::ranges::count(Hub().NeedDataTypeList(), DataType::Theme), 1);
    EXPECT_EQ(client->timeOut, 15);
    Hub().UpdateServerData(true);
    ASSERT_FALSE(Hub().ThemeConfig.empty());
    EXPECT_EQ(Hub().ThemeConfig[0]["id"], "server_theme");
    EXPECT_EQ(Version("Theme"), "2");
}

TEST_F(ServerFetchTest, InGameAKindFailingFourTimesDropsTheBatch) {
    ServerVersions({{"Theme", "2"}, {"ActivityFlip", "2"}});
    // Four failures use up the first request and its three retries, one more than the kind can
    // recover from.
    FailResource("Theme", 4);
    int themeErrors = 0;
    GameDataManager::gameErrorEvent.Subscribe(this, [&](GameErrorCode code, const std::string&) {
        // Every failed attempt raises the event, not just the last, hence the four errors expected
        // below. Other codes are ignored.
        themeErrors += code == GameErrorCode::THEME_DATA_ERROR ? 1 : 0;
    });
    const std::string theme = Live(CardSaveManager::cacheThemeFile);
    Hub().GetAllStaticData(true);
    WaitForReplies();
    GameDataManager::gameErrorEvent.Unsubscribe(this);
    EXPECT_EQ(ResourceRequests("Theme"), 4u);
    EXPECT_EQ(themeErrors, 4);
    Hub().UpdateServerData(true);
    EXPECT_EQ(Live(CardSaveManager::cacheThemeFile), theme);
    EXPECT_EQ(Live(CardSaveManager::cacheFlopActivityFile).find("\"9\""), std::string::npos);
    EXPECT_EQ(Version("Theme"), "1");
    // ActivityFlip was not the kind set to fail, but it shares the batch, so its version stays at
    // 1 and it remains due for a fetch.
    EXPECT_EQ(Version("ActivityFlip"), "1");
    EXPECT_TRUE(Hub().IsNeedLoadServerData());
    // A batch dropped during play does not fall back to loading the local files, unlike a failure
    // at login.
    EXPECT_FALSE(Hub().IsLoadLocalDataFinish());
    EXPECT_TRUE(Hub().CacheJsonData().empty());
}

// The hub's catalogue, counting how often the version list is written.
class CountingCatalogue final : public CatalogueSource {
public:
    // The reads pass straight through to the hub, so swapping this in changes nothing but the
    // counting.
    const std::vector<GlobalConfigVo>& GlobalConfig() override { return hub.GlobalConfig(); }
    CardPtr GetCardVO(std::string_view id) override { return hub.GetCardVO(id); }
    const std::vector<CategoryPtr>& CategoryConfig() override { return hub.CategoryConfig(); }
    const std::vector<nlohmann::json>& ThemeConfig() override { return hub.ThemeConfig(); }
    // Callers get the list itself and can edit entries without being counted; only a call to
    // SaveResVersionData adds to saves.
    std::vector<ResVersionVo>& ResVersionConfig() override { return hub.ResVersionConfig(); }
    void SaveResVersionData() override {
        ++saves;
        hub.SaveResVersionData();
    }
    HubCatalogue hub;
    int saves = 0;
};

TEST_F(ServerFetchTest, TheVersionListIsWrittenOncePerStepHoweverLongTheReply) {
    // Every resource file of the stand-in is an entry of the reply's version list.
    for (int i = 0; i < 5000; ++i) WriteResource("Extra" + std::to_string(i) + ".json", "[]");
    ServerVersions({{"Cards", "2"}});
    CountingCatalogue counting;
    // The swap has to come before the fetch, or writes made while replies arrive would be missed.
    services.Replace<CatalogueSource>(counting);
    Hub().GetAllStaticData(false);
    WaitForReplies();
    EXPECT_TRUE(Hub().TryFinishLoginData());
    EXPECT_EQ(Version("Cards"), "2");
    // One write per entry would mean more than 5000 saves, so a limit of 4 shows that the number
    // does not grow with the reply.
    EXPECT_LE(counting.saves, 4);
}

// One picture the library cannot date is left out with a log line; the catalogue and its versions
// stand, so the next start does not fetch and apply everything again.
TEST_F(ServerFetchTest, AnUnreadableReleaseDateSkipsOnlyItsPicture) {
    Json bad = CardRow("undated", "8");
    bad["releaseDate"] = "the day after tomorrow";
    WriteResource("Cards.json", Json::array({CardRow("flower_butterfly", "8"), bad}).dump());
    ServerVersions({{"Cards", "2"}});
    engine::ScopedLogCapture log;
    Hub().GetAllStaticData(false);
    WaitForReplies();
    EXPECT_TRUE(Hub().TryFinishLoginData());
    EXPECT_NE(Hub().GetCardVO("flower_butterfly"), nullptr);
    EXPECT_EQ(Hub().GetCardVO("undated"), nullptr);
    EXPECT_TRUE(log.Contains("undated"));
    // Reading the files again shows that the new version and the good card reached the disk and
    // not just memory.
    Hub().LoadLocalAllData();  // the next start
    EXPECT_EQ(Version("Cards"), "2");
    EXPECT_NE(Hub().GetCardVO("flower_butterfly"), nullptr);
}

TEST_F(ServerFetchTest, AFailingDecoderKeepsEveryLiveFileAndEveryVersion) {
    ServerVersions({{"Cards", "2"}, {"Theme", "2"}});
    // Cards stays decodable while Theme does not, so the batch fails with one good kind already in
    // it.
    WriteResource("Theme.json", "not json");
    const std::string cards = Live(CardSaveManager::CardName);
    const std::string theme = Live(CardSaveManager::cacheThemeFile);
    Hub().GetAllStaticData(false);
    WaitForReplies();
    // Login still finishes when the batch is dropped, because the hub goes on with its local
    // files.
    EXPECT_TRUE(Hub().TryFinishLoginData());
    EXPECT_EQ(Live(CardSaveManager::CardName), cards);
    EXPECT_EQ(Live(CardSaveManager::cacheThemeFile), theme);
    // The cards decoded before the failure are fetched again next time.
    EXPECT_EQ(Version("Cards"), "1");
    EXPECT_TRUE(Hub().IsLoadLocalDataFinish());
    EXPECT_EQ(Hub().GetCardVO("server_only"), nullptr);
}

TEST_F(ServerFetchTest, NoNetworkAtLoginLoadsTheLocalFilesAtOnce) {
    client->userId.clear();  // no identity: every request answers -1 before it returns
    // Clears what SetUp's login sent, so that the empty request list checked below speaks for this
    // fetch alone.
    server->ClearRequests();
    int loaded = 0;
    GameDataManager::localDataLoadedEvent.Subscribe(this, [&] { ++loaded; });
    // No frames are needed between the calls: the requests fail before they return, so the local
    // load has already happened when the second call starts.
    Hub().GetAllStaticData(false);
    Hub().GetAllStaticData(false);
    GameDataManager::localDataLoadedEvent.Unsubscribe(this);
    EXPECT_EQ(loaded, 1) << "the local files load once a run";
    EXPECT_TRUE(Hub().IsLoadLocalDataFinish());
    EXPECT_TRUE(Hub().TryFinishLoginData());
    EXPECT_TRUE(server->Requests().empty());
    EXPECT_FALSE(Hub().CardsConfig().empty());
    EXPECT_FALSE(Hub().CategoryConfig().empty());
}

// The conflict answer leaves the next step to the account (a new login, then a new fetch, which
// the start-up test runs): the hub loads nothing and asks nothing more.
TEST_F(ServerFetchTest, AConflictAnswerRaisesTheConflictAndWaitsForTheNewLogin) {
    game->ForceCode("", -999);
    int conflicts = 0;
    GameDataManager::accountConflictEvent.Subscribe(this, [&] { ++conflicts; });
    Hub().GetAllStaticData(false);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (conflicts == 0 && std::chrono::steady_clock::now() < deadline) {
        world.Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // The extra frames give a second conflict event or a further request the chance to appear
    // before the counts of exactly one are checked.
    for (int frame = 0; frame < 30; ++frame) world.Tick();
    GameDataManager::accountConflictEvent.Unsubscribe(this);
    EXPECT_EQ(conflicts, 1);
    EXPECT_FALSE(Hub().IsLoadLocalDataFinish());
    EXPECT_EQ(server->RequestsTo("/gamedata/getAllResource").size(), 1u);
}

}  // namespace
}  // namespace datatest
