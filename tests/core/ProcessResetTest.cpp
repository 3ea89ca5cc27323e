// The one reset the test fixtures call puts every named static of core back to its start, so a
// test never sees what an earlier one left behind.

#include "core/CommonUtil.h"
#include "core/ConstantUtils.h"
#include "core/DebugDataStore.h"
#include "core/Download.h"
#include "core/FCJson.h"
#include "core/GameConfig.h"
#include "core/PathConstant.h"
#include "core/PlayerPrefHelper.h"
#include "core/Singleton.h"

#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/WallClock.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

class CountingManager : public Singleton<CountingManager> {
public:
    int visits = 0;
};

TEST(ProcessReset, PutsTheNamedStaticsBack) {
    test_support::TempFolder first;
    test_support::TempFolder second;
    engine::ResetProcessState();
    engine::Settings& settings = engine::Settings::Instance();

    // Leave a mark on each kind of state: remote constants, build and debug switches,
    // a cached folder layout, the default saved-state helper, a singleton, the codec, the clock.
    ConstantUtils::doubleTipTime = 99;
    ConstantUtils::new_page_recommend = "123";
    ConstantUtils::CurrentClickCardId = "card-7";
    GameConfig::Environment = ServerEnvironment::Alpha;
    DebugDataStore::EnableInfiniteTip = true;
    DebugDataStore::openAppTime = 5.0f;
    Ambermoss::Utils::SDebug::_isDebug = true;
    settings.Set("folders.persistent", first.Path().string());
    const std::string firstFolder = PathConstant::PersistentDataPath();
    PlayerPrefHelper* firstHelper = &PlayerPrefHelper::GetInstance();
    firstHelper->PlayTimes = 41;
    CountingManager::Instance().visits = 3;
    static_cast<void>(Vtl_Utils::FCJson::jsonDecode("12e"));
    ASSERT_FALSE(Vtl_Utils::FCJson::lastDecodeSuccessful());
    engine::WallClock::SetFixedUtcMilliseconds(86'400'000);

    engine::ResetProcessState();

    EXPECT_EQ(ConstantUtils::doubleTipTime, 10);
    EXPECT_EQ(ConstantUtils::new_page_recommend, "000");
    EXPECT_EQ(ConstantUtils::CurrentClickCardId, "");
    EXPECT_EQ(GameConfig::Environment, ServerEnvironment::Production);
    EXPECT_FALSE(DebugDataStore::EnableInfiniteTip);
    EXPECT_EQ(DebugDataStore::openAppTime, 0.0f);
    EXPECT_TRUE(DebugDataStore::enableOffline);
    EXPECT_FALSE(Ambermoss::Utils::SDebug::_isDebug);
    EXPECT_FALSE(settings.Has("folders.persistent"));
    EXPECT_NE(engine::WallClock::UtcNowMilliseconds(), 86'400'000);
    EXPECT_EQ(CountingManager::Instance().visits, 0);
    EXPECT_EQ(Vtl_Utils::FCJson::getLastErrorIndex(), -1);
    // The folders are read again, and the saved-state helper is a fresh one over the new folder.
    settings.Set("folders.persistent", second.Path().string());
    EXPECT_NE(PathConstant::PersistentDataPath(), firstFolder);
    EXPECT_EQ(PlayerPrefHelper::GetInstance().PlayTimes, 0);
    engine::ResetProcessState();
}

}  // namespace
