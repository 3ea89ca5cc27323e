// The local cache files: staging saves and moves, loads with the built-in tables standing in, and
// the clearing of every file.

#include "CatalogueFixture.h"

#include "data/CatalogueServices.h"
#include "data/StaticResourceManager.h"

#include "core/CommonUtil.h"

#include <nlohmann/json.hpp>

namespace datatest {
namespace {

using CardSaveManagerTest = CatalogueTest;

// SaveCardData writes the staging copy, ReCacheCardData turns that copy into the live file, and
// LoadCardData fills the hub from the live file. The test checks the files after each step, so a
// save that touched the live file early would show at once.
TEST_F(CardSaveManagerTest, StagingSaveLeavesTheLiveFileUntilTheMove) {
    Write(Live(CardSaveManager::CardName), R"({"cardsConfig":[{"id":"old"}]})");
    // ASSERT stops the test here on a failed save, as the later steps would have nothing to move.
    ASSERT_TRUE(CardSaveManager::SaveCardData({Card("apple", "10")}));
    EXPECT_EQ(Read(Live(CardSaveManager::CardName)), R"({"cardsConfig":[{"id":"old"}]})");
    EXPECT_TRUE(Exists(Staging(CardSaveManager::CardName)));

    // The move uses up the staging file: it is gone afterwards and its content stands under the
    // live name, replacing the old card.
    CardSaveManager::ReCacheCardData();
    EXPECT_FALSE(Exists(Staging(CardSaveManager::CardName)));
    const std::string moved = Read(Live(CardSaveManager::CardName));
    EXPECT_EQ(nlohmann::json::parse(moved)["cardsConfig"][0]["id"], "apple");

    // A second move without a new staging file changes nothing.
    CardSaveManager::ReCacheCardData();
    EXPECT_EQ(Read(Live(CardSaveManager::CardName)), moved);

    // The hub is read after the load, which must give the one moved card and nothing of the
    // replaced "old" entry.
    CardSaveManager::LoadCardData();
    ASSERT_EQ(Hub().CardsConfig().size(), 1u);
    EXPECT_EQ(Hub().CardsConfig()[0]->id, "apple");
}

TEST_F(CardSaveManagerTest, EmptyListsFollowTheirKindsRule) {
    // An empty category list is taken as it is; an empty recommendation list is as a missing file.
    Write(Live(CardSaveManager::CategoryName), R"({"categoryConfig":[]})");
    // Both files are valid JSON with an empty array, so the difference in outcome comes from the
    // kind of data and not from a parse failure.
    Write(Live(CardSaveManager::RecommendName), R"({"recommendConfig":[]})");
    CardSaveManager::LoadCategoryData();
    CardSaveManager::LoadRecommendData();
    EXPECT_TRUE(Hub().CategoryConfig().empty());
    // The category file keeps its exact text, which shows that the load did not write the built-in
    // table over it.
    EXPECT_EQ(Read(Live(CardSaveManager::CategoryName)), R"({"categoryConfig":[]})");
    EXPECT_FALSE(Hub().RecommendConfig.empty());
    // The recommendation file was rewritten along with the hub, so both hold the same number of
    // entries.
    EXPECT_EQ(nlohmann::json::parse(Read(Live(CardSaveManager::RecommendName)))["recommendConfig"].size(),
              Hub().RecommendConfig.size());

    // An empty banner or theme list is a valid list too: the server shows none now.
    EXPECT_TRUE(CardSaveManager::SaveTopBannerData({}, true));
    // For themes just the success of the save is checked; the banner's staging text below shows
    // the form an empty list takes on disk.
    EXPECT_TRUE(CardSaveManager::SaveThemeData({}, true));
    EXPECT_EQ(Read(Staging(CardSaveManager::cacheBannerFile)), R"({"bannerConfig":[]})");
}

// Each row is one round: damage the live file, run its loader, then read the file back. The loader
// has to notice the damage, fall back to the table and also save the result, since the check is
// made on the file.
TEST_F(CardSaveManagerTest, DamagedFilesAreReplacedByTheBuiltInTable) {
    struct Case {
        std::string_view name;
        // A plain function pointer is enough because the loaders are static members without
        // parameters.
        void (*load)();
        // The name of the array in the file's top-level object. It need not resemble the file's
        // name: for themes it is "datas".
        std::string_view member;
    };
    const Case cases[] = {
        {CardSaveManager::CardName, &CardSaveManager::LoadCardData, "cardsConfig"},
        {CardSaveManager::CategoryName, &CardSaveManager::LoadCategoryData, "categoryConfig"},
        {CardSaveManager::cacheThemeFile, &CardSaveManager::LoadThemeData, "datas"},
        {CardSaveManager::GlobalConfigName, &CardSaveManager::LoadGlobalConfigData, "globalConfigs"},
        {CardSaveManager::NextPicName, &CardSaveManager::LoadNextPicData, "nextPicConfig"},
    };
    for (const Case& c : cases) {
        // The rows share the same assertion lines, so the trace adds the file's name to a failure
        // message.
        SCOPED_TRACE(std::string(c.name));
        // The text breaks off after a key, so it cannot be parsed at all; this is not a valid file
        // that merely lacks the expected member.
        Write(Live(c.name), R"({"broken":[{"id":)");
        c.load();
        // With exceptions off, text that still cannot be parsed gives a discarded value. The
        // is_object check then fails as an ordinary assertion instead of an exception ending the
        // test.
        const nlohmann::json rewritten = nlohmann::json::parse(Read(Live(c.name)), nullptr, false);
        ASSERT_TRUE(rewritten.is_object());
        EXPECT_FALSE(rewritten[std::string(c.member)].empty());
    }
    // The loads in the loop also filled the hub. The card count is a lower bound, so the table may
    // grow, while the theme count is exact.
    EXPECT_GE(Hub().CardsConfig().size(), 40u);
    EXPECT_EQ(Hub().ThemeConfig.size(), 3u);
}

TEST_F(CardSaveManagerTest, KindsWithoutTableStayEmptyWithoutAFile) {
    // With no file and no built-in table there is nothing to save, so the load must not leave an
    // empty file behind.
    CardSaveManager::LoadTextureServerAssetData();
    EXPECT_FALSE(Exists(Live(CardSaveManager::TextureAssetServerName)));

    // Rows kept as JSON survive a staging save, a move and a load unchanged.
    const nlohmann::json::array_t rows{{{"id", "7"}, {"items", "1,2"}, {"cards", {"a", "b"}}}};
    ASSERT_TRUE(CardSaveManager::SaveGameStoreItemData(rows));
    CardSaveManager::ReCacheGameStoreItemData();
    CardSaveManager::LoadGameStoreItemData();
    ASSERT_EQ(Hub().GameStoreItemDataConfig.size(), 1u);
    // The whole JSON value is compared, so the nested "cards" array must stay an array and "7"
    // must stay a string.
    EXPECT_EQ(Hub().GameStoreItemDataConfig[0], rows[0]);
}

// SetUp creates the data folder empty, so each kind checked here has to come from its table and
// then be written out as a live file. The second half repeats the load over those files.
TEST_F(CardSaveManagerTest, EmptyDataFolderLoadsEveryKindFromTheBuiltInTables) {
    CardSaveManager::LoadAllLocalData();
    EXPECT_GE(Hub().CardsConfig().size(), 40u);
    EXPECT_GE(Hub().CurCategoryConfig().size(), 6u);
    EXPECT_FALSE(Hub().NextPicConfig.empty());
    EXPECT_FALSE(Hub().GlobalConfig.empty());
    EXPECT_FALSE(Hub().ResVersionConfig.empty());
    EXPECT_FALSE(Hub().RecommendConfig.empty());
    EXPECT_FALSE(Hub().TopBannerConfig.empty());
    EXPECT_FALSE(Hub().ThemeConfig.empty());
    EXPECT_FALSE(Hub().FruitionConfig.empty());
    EXPECT_FALSE(Hub().GameStoreItemDataConfig.empty());
    for (std::string_view name :
         {CardSaveManager::CardName, CardSaveManager::CategoryName, CardSaveManager::NextPicName,
          CardSaveManager::GlobalConfigName, CardSaveManager::ResVersionName, CardSaveManager::RecommendName,
          CardSaveManager::cacheBannerFile, CardSaveManager::cacheThemeFile, CardSaveManager::FruitionName,
          CardSaveManager::cacheGameStoreItemFile}) {
        EXPECT_TRUE(Exists(Live(name))) << name;
    }
    // Stored dates are in the catalogue's own form.
    EXPECT_EQ(Hub().GetCardVO("flower_butterfly")->releaseDate, "12-27-26:08");

    // The second start reads the files and builds the same catalogue.
    const std::string cards = Read(Live(CardSaveManager::CardName));
    // Both values are taken before the reset, because the hub's content has to be built again
    // after it.
    const std::size_t shown = Hub().CurCategoryConfig().size();
    // The reset stands for the end of the process. The files survive it, since the temporary
    // folder belongs to the test object.
    engine::ResetProcessState();
    // SetUp is called by hand to set the folders, zone and clock again. It points at the same
    // temporary folder, so the load below finds the files of the first run.
    SetUp();
    CardSaveManager::LoadAllLocalData();
    // Identical text means that the second load kept the file's content as it was.
    EXPECT_EQ(Read(Live(CardSaveManager::CardName)), cards);
    EXPECT_EQ(Hub().CurCategoryConfig().size(), shown);
}

TEST_F(CardSaveManagerTest, ClearAllLocalDataRemovesEveryLiveFile) {
    const std::string_view names[] = {CardSaveManager::CardName,
                                      CardSaveManager::CategoryName,
                                      CardSaveManager::cacheBannerFile,
                                      CardSaveManager::cacheThemeFile,
                                      CardSaveManager::NextPicName,
                                      CardSaveManager::cacheAccumulationActivityFile,
                                      CardSaveManager::FruitionName,
                                      CardSaveManager::GlobalConfigName,
                                      CardSaveManager::TextureAssetServerName,
                                      CardSaveManager::ObjectAssetName,
                                      CardSaveManager::RecommendName,
                                      CardSaveManager::cacheFlopActivityFile,
                                      CardSaveManager::cacheRookiePlanFile,
                                      CardSaveManager::cacheGameStoreItemFile,
                                      CardSaveManager::climbTowerName,
                                      CardSaveManager::TextureAssetName,
                                      CardSaveManager::ResVersionName};
    // The content does not matter for the clearing; the files just have to exist beforehand, or
    // the check below would prove nothing.
    for (std::string_view name : names) Write(Live(name), "{}");
    // A nested folder makes the clearing remove a whole tree, as a plain remove fails on a folder
    // that is not empty.
    std::filesystem::create_directories(Live("/Cache/objects"));
    CardSaveManager::ClearAllLocalData();
    for (std::string_view name : names) EXPECT_FALSE(Exists(Live(name))) << name;
    EXPECT_FALSE(Exists(Live("/Cache")));
}

TEST_F(CardSaveManagerTest, RecommendationTableSplitsAtCommas) {
    // The table is requested directly, without a cache file or a Load call in between. Eight
    // separate entries show that the ids were split.
    StaticResourceManager::RequestRecommendData();
    EXPECT_EQ(Hub().RecommendConfig.size(), 8u);
    EXPECT_EQ(Hub().RecommendConfig.front(), "1009");
}

TEST_F(CardSaveManagerTest, LocalPushTableRaisesItsEventOncePerCall) {
    int raised = 0;
    // The subscription is keyed by the test object, and the callback holds a reference to the
    // local counter. It must be removed before the test returns, since the static event outlives
    // that counter.
    StaticResourceManager::PushDataGetSuccess.Subscribe(this, [&raised] { ++raised; });
    StaticResourceManager::RequestLocalPushData();
    StaticResourceManager::RequestLocalPushData();
    StaticResourceManager::PushDataGetSuccess.Unsubscribe(this);
    EXPECT_EQ(raised, 2);
    // Two requests still leave three rows, so a request replaces the list; appending would give
    // six.
    EXPECT_EQ(Hub().PushConfig.size(), 3u);
}

}  // namespace
}  // namespace datatest

namespace datatest {
namespace {

TEST_F(CatalogueTest, CoreQueriesAndTheSavedStateReadTheHub) {
    HubCatalogue catalogue;
    HubPushConfig pushConfig;
    CataloguePlayerPrefSources sources;
    // The queries below go through service interfaces, so the hub's adapters are provided before
    // anything asks for them.
    owner.Provide<CatalogueSource>(catalogue);
    owner.Provide<PushConfigSource>(pushConfig);
    CardSaveManager::LoadAllLocalData();
    StaticResourceManager::RequestLocalPushData();

    // Both sides must be the same card object, not two cards with equal content.
    EXPECT_EQ(CommonUtil::GetCardVoById("rose"), Hub().GetCardVO("rose"));
    EXPECT_EQ(CommonUtil::GetGlobalConfigById(27), 0);  // "3,10,25" is no integer
    EXPECT_EQ(CommonUtil::GetGlobalConfigById(2), 3);
    EXPECT_EQ(CommonUtil::GetTypeByCategoryID("10"), "food");
    EXPECT_EQ(PushConfigSource::Get().PushConfig().size(), 3u);
    EXPECT_TRUE(CommonUtil::CheckResIsNew("Cards"));
    // Setting the version changes the answer of CheckResIsNew and also writes the live file at
    // once: the text is found there without a separate move.
    CommonUtil::SetResNewVersion("Cards", "2");
    EXPECT_FALSE(CommonUtil::CheckResIsNew("Cards"));
    EXPECT_NE(Read(Live(CardSaveManager::ResVersionName)).find(R"("nextVersion":"2")"), std::string::npos);

    EXPECT_TRUE(sources.HasCard("rose"));
    EXPECT_FALSE(sources.HasCard("tulip"));
    // The addresses are compared, so the source has to hand out the hub's own table and not a
    // copy.
    EXPECT_EQ(&sources.NextPicConfig(), &Hub().NextPicConfig);
    // 0.5 and 1.0 are exact in binary, so comparing the floats for equality is sound here.
    EXPECT_EQ(sources.GetCanRewardProgressList("dragon"), (std::vector<float>{0.5f, 1.0f}));
}

}  // namespace
}  // namespace datatest
