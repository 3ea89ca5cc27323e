// The one reset the test fixtures call also puts back the phone services' stand-ins and the shared
// state of the layers below that services reach, so a test never sees what an earlier one left.

#include "data/account/OfflineAccountManager.h"
#include "data/account/UIPlayerInfoCellView.h"
#include "platform/analytics/Analytics.h"
#include "platform/attribution/Attribution.h"
#include "platform/crash/Crash.h"
#include "services/analytics/TrackingSources.h"
#include "ui/Effects.h"

#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/Unhandled.h"
#include "engine/gfx/Gfx.h"
#include "tests/support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(ProcessReset, PutsTheStandInsAndTheSharedStateBelowBack) {
    test_support::TempFolder folder;
    engine::ResetProcessState();
    engine::Settings::Instance().Set("folders.persistent", folder.Path().string());

    // Leave a mark on each: the SDK stand-ins, the remote values with no owner to take them, the
    // render target and layers, the crash reporter's hook, static events, a singleton's fields.
    platform::Analytics::Instance().SetCollectionEnabled(false);
    platform::Attribution::Instance().Start("key");
    platform::CrashReporter::Instance().Init("app-id", false, false);
    ASSERT_TRUE(platform::CrashReporter::Instance().IsInitialized());
    RemoteTuningTargets::Get().SetDownloadTimeOut(9.0);
    auto* fallback = dynamic_cast<InMemoryRemoteTuning*>(&RemoteTuningTargets::Get());
    ASSERT_NE(fallback, nullptr);
    engine::RenderTexture::SetActive(
        engine::RenderTexture::Create(4, 4, 0, engine::RenderTextureFormat::ARGB32, 1));
    engine::SortingLayers::Set({"Back", "Default", "UI"});
    int reports = 0;
    engine::SetUnhandledExceptionReporter([&](const engine::UnhandledException&) { ++reports; });
    int raised = 0;
    OfflineAccountManager::LoginCallback().Subscribe(&raised, [&](int) { ++raised; });
    OfflineAccountManager::ReloadDataEvent().Subscribe(&raised, [&] { ++raised; });
    UIPlayerInfoCellView::UserInfoChanged().Subscribe(&raised, [&] { ++raised; });
    VisibilityChecker::GetInstance().targetWorldPos = {1, 2, 3};

    engine::ResetProcessState();

    EXPECT_TRUE(platform::Analytics::Instance().IsCollectionEnabled());
    EXPECT_FALSE(platform::Attribution::Instance().IsStarted());
    EXPECT_FALSE(platform::CrashReporter::Instance().IsInitialized());
    EXPECT_FALSE(fallback->downloadTimeOut.has_value());
    EXPECT_EQ(engine::RenderTexture::Active(), nullptr);
    EXPECT_THAT(engine::SortingLayers::Names(), testing::ElementsAre("Default"));
    try {
        throw std::runtime_error("after the reset");
    } catch (...) {
        engine::ReportCurrentException("ProcessResetTest");
    }
    EXPECT_EQ(reports, 0);
    OfflineAccountManager::LoginCallback().Raise(0);
    OfflineAccountManager::ReloadDataEvent().Raise();
    UIPlayerInfoCellView::UserInfoChanged().Raise();
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(VisibilityChecker::GetInstance().targetWorldPos, (engine::Vector3{}));
    engine::ResetProcessState();
}

}  // namespace
