// The game's shipped content served by the stand-in resource and game servers: the packages
// download through the provider, checked and cached, and the data kinds arrive as one batch that
// gives the same library as the built-in tables.

#include "GameServerFixture.h"

#include "data/AssetProvider.h"
#include "data/CatalogueServices.h"
#include "data/GameDataManager.h"

#include "core/PlayerPrefHelper.h"

#include "engine/device/Device.h"
#include "engine/io/Io.h"
#include "tools/testserver/ResourceFolder.h"

namespace datatest {
namespace {

// Two servers run side by side: the base fixture's game server for the data tables and a second
// one for the packages. Both are fed from the same laid-out folder.
class ResourceServerTest : public GameServerTest {
protected:
    void SetUp() override {
        GameServerTest::SetUp();
        services.Provide<CatalogueSource>(catalogue);
        ASSERT_TRUE(tools::LayResourceFolder(engine::Folders::Assets(), Laid()));
        // The game server reads its tables from its own folder, so the laid-out ones are copied
        // there, replacing any file of the same name.
        for (const auto& entry : std::filesystem::directory_iterator(Laid() / "gamedata"))
            std::filesystem::copy_file(entry.path(), Resources() / entry.path().filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        auto started = tools::TestServer::Start({.root = Laid()});
        ASSERT_TRUE(started) << started.GetError().Message();
        resources = std::move(started).Value();
        // The address is known only once the server runs, and it must be stored before a test
        // creates the provider that reads it.
        engine::Settings::Instance().Set("server.resources", resources->Url("/"));
    }
    void TearDown() override {
        // TearDown also runs when an ASSERT has ended SetUp early, and then there may be no server
        // to stop.
        if (resources) resources->Stop();
        GameServerTest::TearDown();
    }
    [[nodiscard]] std::filesystem::path Laid() const { return Resources().parent_path() / "www"; }
    // The condition is asked before each frame and once more at the end, so it must be free of
    // side effects. After 20 seconds the last check fails.
    void TickUntil(const std::function<bool()>& done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            world.Tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_TRUE(done());
    }

    HubCatalogue catalogue;
    std::unique_ptr<tools::TestServer> resources;
};

TEST_F(ResourceServerTest, APackageArrivesFromTheServerCheckedAndCached) {
    AssetProvider& provider = world.CreateObject("AssetProvider").AddComponent<AssetProvider>();
    // Switched off before the first frame, so that the packages come over HTTP from the resource
    // server.
    provider.UseSimulatedPath = false;
    TickUntil([&] { return provider.InitFinished; });
    ASSERT_TRUE(provider.InitSuccess);
    // Shows that the package is not cached beforehand, so the single request counted below is its
    // download.
    EXPECT_FALSE(provider.IsVersionCached("apple"));
    engine::PackagePtr apple;
    bool answered = false;
    // The callback writes to locals by reference, so the test has to wait for it. The separate
    // flag tells an empty answer from no answer yet.
    provider.GetBundle("apple", [&](engine::PackagePtr package) {
        answered = true;
        apple = std::move(package);
    });
    TickUntil([&] { return answered; });
    ASSERT_TRUE(apple);
    EXPECT_TRUE(provider.IsVersionCached("apple"));
    EXPECT_EQ(server->RequestsTo("/production/Android/apple.zip").size(), 0u)
        << "the game server serves no package";
    EXPECT_EQ(resources->RequestsTo("/production/Android/apple.zip").size(), 1u);
    EXPECT_TRUE(std::filesystem::exists(Laid() / "production" / "Thumbnails" / "apple_colthu.png"));
}

TEST_F(ResourceServerTest, TheServedTablesGiveTheBuiltInLibrary) {
    GameDataManager& hub = GameDataManager::Instance();
    hub.LoadLocalAllData();
    const std::size_t builtIn = hub.CardsConfig().size();
    // Guards the comparison at the end: with an empty built-in library, equal sizes would prove
    // nothing.
    ASSERT_GT(builtIn, 40u);
    // Names the four tables the server offers as version 2, which must be in place before
    // GetAllStaticData asks for them.
    WriteResource("versions.json", R"({"Cards":"2","Category":"2","TopBanner":"2","Theme":"2"})");
    PlayerPrefHelper::GetInstance().SetCurVersion(201);
    LogIn();
    hub.GetAllStaticData(false);
    // The tables arrive over several frames, and only when all are in can TryFinishLoginData be
    // expected to return true.
    TickUntil([&] { return hub.IsAllDataLoadFinish(); });
    EXPECT_TRUE(hub.TryFinishLoginData());
    EXPECT_FALSE(hub.IsNeedLoadServerData());
    EXPECT_EQ(hub.CardsConfig().size(), builtIn);
    EXPECT_FALSE(hub.CurCategoryConfig().empty());
    EXPECT_FALSE(hub.TopBannerConfig.empty());
}

}  // namespace
}  // namespace datatest
