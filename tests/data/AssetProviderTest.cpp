// The package provider in a world: the built-in pictures by default, a failed manifest that still
// loads the notification table and leaves the game going, and the callback form.

#include "data/AssetProvider.h"
#include "data/GameDataManager.h"
#include "data/StaticResourceManager.h"

#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace datatest {
namespace {

class AssetProviderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        engine::Settings::Instance().Set("folders.persistent", (m_folder.Path() / "data").string());
    }
    void TearDown() override { engine::ResetProcessState(); }

    // The provider on its object, configured before its start runs.
    AssetProvider& Make(bool simulated, std::string folder = {}) {
        engine::Object& object = world.CreateObject("AssetProvider");
        AssetProvider& provider = object.AddComponent<AssetProvider>();
        provider.UseSimulatedPath = simulated;
        provider.EditorABPath = std::move(folder);
        return provider;
    }
    void TickUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 200 && !done(); ++i) world.Tick();
        ASSERT_TRUE(done());
    }

    engine::World world;
    test_support::TempFolder m_folder;
};

TEST_F(AssetProviderTest, TheBuiltInPicturesAreTheDefaultSource) {
    AssetProvider& provider = Make(true);
    provider.ClearDownloadQueue();  // before start: nothing to clear, nothing breaks
    EXPECT_FALSE(provider.InitSuccess);
    TickUntil([&] { return provider.InitFinished; });
    EXPECT_TRUE(provider.InitSuccess);
    EXPECT_TRUE(provider.IsVersionCached("apple"));

    int calls = 0;
    engine::PackagePtr got;
    provider.GetBundle("apple", [&](engine::PackagePtr package) {
        ++calls;
        got = std::move(package);
    });
    provider.GetBundle("../apple", [&](engine::PackagePtr package) {
        ++calls;
        EXPECT_FALSE(package);
    });
    TickUntil([&] { return calls == 2; });
    ASSERT_TRUE(got);
    EXPECT_EQ(got->Name(), "apple");
    provider.ForceUnloadAll(got);
    EXPECT_FALSE(got->AssetsAlive());
}

TEST_F(AssetProviderTest, AFailedManifestStillLoadsTheNotificationTableAndFinishes) {
    int pushLoads = 0;
    StaticResourceManager::PushDataGetSuccess.Subscribe(this, [&] { ++pushLoads; });
    AssetProvider& provider = Make(true, (m_folder.Path() / "no-packages").string());
    TickUntil([&] { return provider.InitFinished; });
    StaticResourceManager::PushDataGetSuccess.Unsubscribe(this);
    EXPECT_FALSE(provider.InitSuccess);
    EXPECT_EQ(pushLoads, 1);
    EXPECT_FALSE(GameDataManager::Instance().PushConfig.empty());
    EXPECT_FALSE(provider.IsVersionCached("apple"));
}

}  // namespace
}  // namespace datatest
