// The generated module list: every folder with an entry, in layer order, and the game folders'
// services made by their start hooks and gone with the owner.

#include "app/GameModules.h"

#include "core/NoneSpaceTipPage.h"
#include "core/PlayerPrefHelper.h"

#include "engine/core/EngineServices.h"
#include "engine/core/ProcessState.h"
#include "engine/prefs/PreferenceStore.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(GameModulesTest, ListedInLayerOrder) {
    std::vector<std::string> names;
    for (const engine::Module* module : GameModules()) names.emplace_back(module->name);
    EXPECT_EQ(names, (std::vector<std::string>{"engine", "core", "ui", "imaging", "paint"}));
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

}  // namespace
