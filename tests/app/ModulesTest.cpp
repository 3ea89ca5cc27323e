// The generated module list: every folder with an entry, in layer order, and the game folders'
// services made by their start hooks and gone with the owner.

#include "app/GameModules.h"
#include "app/Options.h"

#include "activities/ActivityNeighbours.h"
#include "paint/complete/CompletionNeighbours.h"
#include "paint/powerups/HintAchievements.h"
#include "rewards/FruitionDataManager.h"
#include "services/analytics/TrackingSources.h"
#include "services/share/ShareSeams.h"
#include "ui/Neighbours.h"

#include "core/FileHelper.h"
#include "core/NoneSpaceTipPage.h"
#include "core/PlayerPrefHelper.h"
#include "data/HttpClientManager.h"
#include "data/account/OfflineAccountManager.h"
#include "ui/UISettings.h"

#include "engine/core/EngineServices.h"
#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/io/Io.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace {

TEST(GameModulesTest, ListedInLayerOrder) {
    std::vector<std::string> names;
    for (const engine::Module* module : GameModules()) names.emplace_back(module->name);
    // Every folder's entry, in the layer order of GAME_FOLDERS; the engine and core always there.
    const std::vector<std::string> layers{"engine",  "core",       "ui",      "data",
                                          "imaging", "services",   "paint",   "coloring",
                                          "rewards", "activities", "library", "diagnostics"};
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[0], "engine");
    EXPECT_EQ(names[1], "core");
    auto layer = layers.begin();
    for (const std::string& name : names) {
        layer = std::find(layer, layers.end(), name);
        EXPECT_NE(layer, layers.end()) << name << " is out of layer order or unknown";
    }
    // The folders with an entry today are all listed.
    for (const char* folder : {"ui", "data", "imaging", "services", "paint", "coloring", "library"})
        EXPECT_NE(std::find(names.begin(), names.end(), folder), names.end()) << folder;
}

TEST(GameModulesTest, CoreStartMakesItsServicesOverTheOwnersStore) {
    test_support::TempFolder folder;
    engine::ResetProcessState();
    {
        engine::EngineServices services;
        auto store = engine::PreferenceStore::Open(folder.Path() / "prefs.db");
        ASSERT_TRUE(store);
        engine::PreferenceStore& prefs = services.Adopt(std::move(store));
        engine::StartModules(GameModules(), services);
        PlayerPrefHelper* owned = services.Find<PlayerPrefHelper>();
        ASSERT_NE(owned, nullptr);
        EXPECT_EQ(&PlayerPrefHelper::GetInstance(), owned);
        EXPECT_NE(services.Find<NoneSpaceTipPage>(), nullptr);
        prefs.SetInt("PLAY_TIME", 4);
        owned->Init();
        EXPECT_EQ(owned->PlayTimes, 4);
    }
    EXPECT_EQ(engine::FindService<PlayerPrefHelper>(), nullptr);
    engine::ResetProcessState();
}

// The game-server client is there from the start and outlives scene loads.
TEST(GameModulesTest, DataStartMakesTheGameServerClientKeptAcrossSceneLoads) {
    engine::ResetProcessState();
    {
        engine::EngineServices services;
        engine::World& world = services.Create<engine::World>(engine::ClockMode::Virtual);
        world.RegisterScene("Empty", [](engine::World&) {});
        engine::StartModules(GameModules(), services);
        ASSERT_NE(VX::HttpClientManager::Instance(), nullptr);
        world.LoadScene("Empty");
        world.Tick();
        EXPECT_NE(VX::HttpClientManager::Instance(), nullptr);
    }
    engine::ResetProcessState();
}

// The settings page's clear-cache walk, as the game's modules answer it: the account's lists, and
// for a painted picture its plain thumbnail's package and whether its coloured thumbnail exists.
TEST(GameModulesTest, TheCacheClearingWalkGetsThePaintedPicturesSources) {
    test_support::TempFolder folder;
    engine::ResetProcessState();
    engine::Settings::Instance().Set("folders.persistent", folder.Path().string());
    {
        engine::EngineServices services;
        services.Adopt(engine::PreferenceStore::Open(folder.Path() / "prefs.db"));
        engine::World& world = services.Create<engine::World>(engine::ClockMode::Virtual);
        world.RegisterScene("Empty", [](engine::World&) {});
        engine::StartModules(GameModules(), services);
        OfflineAccountManager::Instance()->AddPictureData("PaintedPictureID", "apple");
        const UIRoot::CacheSources sources = SettingsSources::Get().CacheSources();
        ASSERT_TRUE(sources.paintedIds && sources.thumbnailPackage && sources.colorThumbnailExists);
        EXPECT_EQ(sources.paintedIds(), std::vector<std::string>{"apple"});
        EXPECT_EQ(sources.thumbnailPackage("apple"), FileHelper::ThumbnailFileNameForCard("apple"));
        EXPECT_FALSE(sources.colorThumbnailExists("apple"));
        ASSERT_TRUE(engine::io::WriteText(FileHelper::ColorThumbnailPathForCard("apple"), "png"));
        EXPECT_TRUE(sources.colorThumbnailExists("apple"));
    }
    engine::ResetProcessState();
}

// The achievements as the game's modules answer the folders that ask for them: the page-show
// popups, the share and hint counts, the completion's updates, the analytics counts and the
// activities' login-popup question all reach the one model.
TEST(GameModulesTest, TheAchievementsAnswerEveryFolderThatAsksForThem) {
    test_support::TempFolder folder;
    engine::ResetProcessState();
    engine::Settings::Instance().Set("folders.persistent", folder.Path().string());
    {
        engine::EngineServices services;
        services.Adopt(engine::PreferenceStore::Open(folder.Path() / "prefs.db"));
        engine::World& world = services.Create<engine::World>(engine::ClockMode::Virtual);
        world.RegisterScene("Empty", [](engine::World&) {});
        engine::StartModules(GameModules(), services);
        FruitionDataManager* model = services.Find<FruitionDataManager>();
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(&FruitionDataManager::Instance(), model);
        EXPECT_EQ(dynamic_cast<FruitionDataManager*>(services.Find<AchievementPopups>()), model);
        EXPECT_EQ(dynamic_cast<FruitionDataManager*>(services.Find<ShareAchievements>()), model);
        EXPECT_EQ(dynamic_cast<FruitionDataManager*>(services.Find<HintAchievements>()), model);
        EXPECT_FALSE(model->gameFruitionDatas().empty()) << "the built-in rows";
        // Painter 1 is one completed picture away.
        OfflineAccountManager::Instance()->completedHistoryIdsList.push_back("apple");
        CompletionNeighbours::Current().UpdateFruitionPainter("10");
        const FruitionDataPtr painter = model->GetFruitionData("101");
        ASSERT_NE(painter, nullptr);
        EXPECT_TRUE(painter->IsReached());
        EXPECT_EQ(TrackingSources::Get().CompletedGameFruitionCount(), model->completedGameFruitionCount());
        FruitionDataManager::isPopupLoginFruition = true;
        EXPECT_TRUE(ActivityAchievements::Get().IsPopupLoginFruition());
        FruitionDataManager::isPopupLoginFruition = false;
        EXPECT_FALSE(ActivityAchievements::Get().IsPopupLoginFruition());
    }
    engine::ResetProcessState();
}

// Every interface has one first answer and each owner replaces it on purpose: the game's modules
// start with no refused Provide (the game would not start), and an owner stands in front of the
// stand-in it replaced.
TEST(GameModulesTest, NoModuleProvidesWhatAnotherAlreadyAnswers) {
    test_support::TempFolder folder;
    engine::ResetProcessState();
    engine::Settings::Instance().Set("folders.persistent", folder.Path().string());
    {
        engine::ScopedLogCapture log;
        engine::EngineServices services;
        services.Adopt(engine::PreferenceStore::Open(folder.Path() / "prefs.db"));
        engine::World& world = services.Create<engine::World>(engine::ClockMode::Virtual);
        world.RegisterScene("Empty", [](engine::World&) {});
        engine::StartModules(GameModules(), services);
        std::string refused;
        for (const std::string& name : services.Refusals()) refused += name + " ";
        EXPECT_TRUE(services.Refusals().empty()) << refused;
        EXPECT_FALSE(log.Contains("already has an answer"));
        // ui's page in front of core's stand-in, and core's back once ui's is withdrawn.
        NoneSpaceTipPage* page = services.Find<NoneSpaceTipPage>();
        ASSERT_NE(page, nullptr);
        services.Withdraw<NoneSpaceTipPage>(*page);
        ASSERT_NE(services.Find<NoneSpaceTipPage>(), nullptr);
        EXPECT_NE(services.Find<NoneSpaceTipPage>(), page);
    }
    engine::ResetProcessState();
}

// What app/ knew of the folders comes from their modules: the vector starter is diagnostics',
// and the verbs of a scripted run are paint's and services'.
TEST(GameModulesTest, StartersAndScriptVerbsComeFromTheModules) {
    const std::vector<const engine::Starter*> starters = engine::ModuleStarters(GameModules());
    engine::Result<AppOptions> options = ParseOptions({"--vector-starter", "--headless"}, starters);
    ASSERT_TRUE(options) << options.GetError().Message();
    ASSERT_NE(options->starter, nullptr);
    EXPECT_EQ(options->starter->option, "--vector-starter");
    EXPECT_TRUE(options->starterValue.empty()) << "an option that follows is not the picture";
    EXPECT_TRUE(options->headless);
    options = ParseOptions({"--vector-starter", "garden_butterfly"}, starters);
    ASSERT_TRUE(options);
    EXPECT_EQ(options->starterValue, "garden_butterfly");
    EXPECT_FALSE(ParseOptions({"--vector-starter", "--vector-starter"}, starters));
    EXPECT_FALSE(ParseOptions({"--vector-starter"}, {})) << "without the module it is no option";
    EXPECT_NE(UsageText(starters).find("  --vector-starter [PICTURE_ID]\n"), std::string::npos);

    engine::ResetProcessState();
    {
        engine::EngineServices services;
        engine::World& world = services.Create<engine::World>(engine::ClockMode::Virtual);
        services.Create<engine::Input>().Attach(world);
        const std::string script = "picture play 1\nads init\nwait idle\n";
        engine::ScriptedInputSource bare(world);
        EXPECT_FALSE(bare.Load(script)) << "no verbs without the modules";
        engine::ScriptedInputSource played(world);
        engine::RegisterModuleScriptVerbs(GameModules(), services, played);
        EXPECT_TRUE(played.Load(script));
    }
    engine::ResetProcessState();
}

}  // namespace
