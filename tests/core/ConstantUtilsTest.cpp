/*
 * Pins the colours, stored key texts and ids that other code relies on, and checks that statics
 * overwritten at run time return to their defaults. The fixture's teardown resets the process
 * state, so a test may write to static fields such as doubleTipTime and leave the clean-up to it.
 */
#include "core/ConstantUtils.h"

#include "core/DebugDataStore.h"
#include "core/GameConfig.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"

#include <gtest/gtest.h>

namespace {

class ConstantUtilsTest : public ::testing::Test {
protected:
    void TearDown() override { engine::ResetProcessState(); }
};

TEST_F(ConstantUtilsTest, CompleteColourKeepsItsTinyAlpha) {
    // Channels are floats from 0 to 1, so this alpha is step 1 of 255, about 0.004: nearly
    // transparent, yet not zero.
    EXPECT_FLOAT_EQ(ConstantUtils::dragCamBgCompleteColor.a, 1.0f / 255.0f);
    EXPECT_FLOAT_EQ(ConstantUtils::dragCamBgCompleteColor.r, 139.0f / 255.0f);
    EXPECT_FLOAT_EQ(ConstantUtils::paintBgColor.a, 1.0f);
    EXPECT_EQ(ConstantUtils::standardResolution, (ScreenResolution{1242, 2208}));
}

// Stored keys and ids that stored files and the server rely on: pinned as literal text.
TEST_F(ConstantUtilsTest, StoredKeyTextsAndIds) {
    EXPECT_EQ(ConstantUtils::GetGameID(), "1017");
    EXPECT_EQ(ConstantUtils::Android_GAME_DATA_ID, "1012");
    // The text is spelled differently from the constant's name, so it cannot be rebuilt from the
    // name; data stored under the old text would no longer be found.
    EXPECT_EQ(ConstantUtils::TImeFreeCompleted, "TimeFreeCompleted");
    EXPECT_EQ(ConstantUtils::AccActivityReward_Old, "AccumulationActivityReward");
    EXPECT_EQ(ConstantUtils::completedFruitionCards, "Completed_Cards_Fruition");
    EXPECT_EQ(ConstantUtils::highFpsKey, "powerSavingState");
    EXPECT_EQ(ConstantUtils::languageIDNew, "languageBytes133");
    EXPECT_EQ(GameConfig::CurrentBuildVersionCode, 201);
}

TEST_F(ConstantUtilsTest, ResetRestoresRemoteOverwrittenDefaults) {
    ConstantUtils::doubleTipTime = 99;
    ConstantUtils::new_page_recommend = "123";
    ConstantUtils::isRewardAchievementAds = 1;
    GameConfig::Environment = ServerEnvironment::Alpha;
    // Called here as well as in teardown, because the checks below need the state after a reset:
    // doubleTipTime goes from 99 back to 10.
    engine::ResetProcessState();
    EXPECT_EQ(ConstantUtils::doubleTipTime, 10);
    EXPECT_EQ(ConstantUtils::new_page_recommend, "000");
    EXPECT_EQ(ConstantUtils::isRewardAchievementAds, -1);
    EXPECT_EQ(GameConfig::Environment, ServerEnvironment::Production);
    EXPECT_TRUE(DebugDataStore::enableOffline);
    EXPECT_EQ(DebugDataStore::bombRange, 100);
}

TEST_F(ConstantUtilsTest, SitePagesComeFromTheSiteSetting) {
    engine::Settings::Instance().Set("build.siteAddress", "https://site.test");
    EXPECT_EQ(ConstantUtils::termsURL(), "https://site.test/index.html?id=service");
    EXPECT_EQ(ConstantUtils::privacyURL(), "https://site.test/index.html?id=policy");
    EXPECT_EQ(ConstantUtils::adChoiceURL(), "https://site.test/index.html?id=advchoices");
}

}  // namespace
