// The start-up in core: the manager host's fixed order, the login sequence's per-frame wait and its
// bounded fall-backs, and the device tier with its frame rates.

#include "tests/core/CoreFilesFixture.h"

#include "core/Login.h"
#include "core/MManager.h"
#include "core/PerformanceManager.h"
#include "core/StartSources.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <memory>
#include <string>
#include <vector>

namespace coretest {
namespace {

// Every answer the login sequence reads, set by the test, and every call it makes, counted.
class ScriptedStart final : public StartData, public AccountLogin, public StartBridges {
public:
    bool assetsReady = true;
    bool localLoaded = false;
    bool serverLoaded = false;
    bool languageLoaded = false;
    int loginResult = 0;
    bool answerLogin = true;
    int fetches = 0;
    int localLoads = 0;
    int serverApplies = 0;
    std::vector<std::string> events;

    // The push and login events are not touched here, so Restart destroys the old world and its
    // Login before calling this.
    void Reset() {
        assetsReady = true;
        localLoaded = serverLoaded = languageLoaded = false;
        loginResult = 0;
        answerLogin = true;
        fetches = localLoads = serverApplies = 0;
        events.clear();
    }

    [[nodiscard]] bool AssetProviderReady() override { return assetsReady; }
    void LoadAllDataFromLocal() override {
        ++localLoads;
        // Local data counts as loaded as soon as it is asked for, so the next frame can already go
        // on with it.
        localLoaded = true;
    }
    // Only counts the request; the test sets serverLoaded itself and so decides when the data
    // arrives.
    void GetAllStaticData(bool) override { ++fetches; }
    [[nodiscard]] bool IsLoadLocalDataFinish() override { return localLoaded; }
    [[nodiscard]] bool IsAllDataLoadFinish() override { return serverLoaded; }
    void UpdateServerData(bool) override { ++serverApplies; }
    [[nodiscard]] bool IsLoadLanguage() override { return languageLoaded; }
    [[nodiscard]] bool HasCatalogue() override { return true; }
    [[nodiscard]] engine::Event<>& PushDataGetSuccess() override { return push; }
    [[nodiscard]] bool IsPushDataLoaded() override { return false; }

    void Init(const std::string&) override {
        // Raised from within Init, so a listener has to subscribe before it calls Init. With
        // answerLogin false the login simply stays silent.
        if (answerLogin) login.Raise(loginResult);
    }
    [[nodiscard]] engine::Event<int>& LoginCallback() override { return login; }

    void InitializeSdk(std::string_view) override {}
    void InitializeNativeUtils() override {}
    [[nodiscard]] bool HasPlayServices() override { return true; }
    void LogEvent(std::string_view name) override { events.emplace_back(name); }
    [[nodiscard]] std::string LanguageAbbreviation() override { return "en"; }

    engine::Event<> push;
    engine::Event<int> login;
};

class StartUpTest : public CoreFilesTest {
protected:
    void SetUp() override {
        CoreFilesTest::SetUp();
        // One object serves all three interfaces, which keeps the answers and the counts in one
        // place; the template argument picks the interface it is provided as.
        serviceOwner.Provide<StartData>(start);
        serviceOwner.Provide<AccountLogin>(start);
        serviceOwner.Provide<StartBridges>(start);
        // The event is static and not tied to one Login, so this single subscription also counts
        // for the logins made after a Restart.
        Login::AllDataLoaded.Subscribe(static_cast<const void*>(this), [this] { ++raised; });
    }

    // A fresh world (the old one's objects go with it) and fresh answers.
    void Restart() {
        // Dropped first on purpose: plain assignment would build the new world while the old one
        // and its objects were still alive.
        world.reset();
        world = std::make_unique<engine::World>();
        start.Reset();
        raised = 0;
    }
    // The answers and flags that Start depends on must be set before this call, since the tick
    // here already runs it.
    Login& MakeLogin() {
        Login& login = world->CreateObject("Login").AddComponent<Login>();
        world->Tick();  // Start runs before the first update
        return login;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world->Tick();
    }
    // Stops at the first frame at or past the given time, so the tests pick moments a little away
    // from a limit.
    void Until(double seconds) {
        while (Seconds() < seconds) world->Tick();
    }
    [[nodiscard]] double Seconds() const { return world->Time().realtimeSinceStartup; }

    ScriptedStart start;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    int raised = 0;
};

TEST_F(StartUpTest, ServerDataWaitsForTheIntroTheConsentAndTheLanguageThenRaisesOnce) {
    Login& login = MakeLogin();
    EXPECT_EQ(start.fetches, 1);
    EXPECT_EQ(start.events, std::vector<std::string>{"FB_LoginNormal"});
    login.LoginDataCallback(0);  // a second result without a re-login starts nothing
    EXPECT_EQ(start.fetches, 1);

    start.serverLoaded = true;
    Frames(3);
    EXPECT_EQ(start.serverApplies, 0) << "the data is taken only once the intro is done";
    // One frame is enough to take the data, and it clears the flag again, so later frames do not
    // apply the data twice.
    login.isLoadUIEnd = true;
    Frames(1);
    EXPECT_EQ(start.serverApplies, 1);
    EXPECT_FALSE(login.isLoadUIEnd);
    EXPECT_TRUE(login.IsServerDataTaken());

    Frames(3);
    EXPECT_EQ(raised, 0) << "no consent yet";
    // The conditions are opened one at a time with frames between them, so each is seen to hold
    // the sequence back on its own.
    Login::SetIsAgreeGDPR(true);
    Frames(3);
    EXPECT_EQ(raised, 0) << "server data waits for the language table";
    start.languageLoaded = true;
    Frames(1);
    EXPECT_EQ(raised, 1);
    // Further frames with every condition still met must not raise the event again.
    Frames(5);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(start.serverApplies, 1);
}

TEST_F(StartUpTest, LocalDataNeedsNoLanguageAndNothingRunsWhileTheAssetsAreNotReady) {
    // The other conditions for local data are already met, so the assets alone hold the sequence
    // back.
    start.assetsReady = false;
    start.localLoaded = true;
    start.languageLoaded = false;
    Login::SetIsAgreeGDPR(true);
    Login& login = MakeLogin();
    login.isLoadUIEnd = true;
    // The flag is consumed by the sequence, so finding it still set after ten frames shows that
    // not even that step was reached.
    Frames(10);
    EXPECT_EQ(raised, 0);
    EXPECT_TRUE(login.isLoadUIEnd) << "no step ran";
    start.assetsReady = true;
    Frames(1);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(start.serverApplies, 0);
}

TEST_F(StartUpTest, AFailedOrUnansweredLoginTakesTheLocalCachesAfterTheLoginTimeOut) {
    // Both rounds must end alike: a failed answer does not shorten the wait. Nothing is loaded at
    // 1.9 seconds, and by 2.2 the local data has been loaded once.
    for (bool answered : {true, false}) {
        SCOPED_TRACE(answered ? "login failed" : "login never answered");
        Restart();
        // In the round with an answer, this differs from the 0 that leads to a fetch in the first
        // test, so no fetch may follow.
        start.loginResult = 183;
        start.answerLogin = answered;
        Login::SetIsAgreeGDPR(true);
        Login& login = MakeLogin();
        login.isLoadUIEnd = true;
        Until(1.9);
        EXPECT_EQ(start.localLoads, 0);
        EXPECT_EQ(start.fetches, 0);
        Until(2.2);
        EXPECT_EQ(start.localLoads, 1);
        EXPECT_EQ(start.events, std::vector<std::string>{"FB_LoginTimeOut"});
        Frames(1);
        EXPECT_EQ(raised, 1);
    }
}

TEST_F(StartUpTest, AnUnansweredConsentOrAManifestNeverReadIsPassedOverAtTheDeadline) {
    for (bool consentMissing : {true, false}) {
        SCOPED_TRACE(consentMissing ? "consent unanswered" : "asset manifest never read");
        Restart();
        // Each round shuts exactly one gate, the consent or the assets, and opens the other, so
        // only the deadline can let the sequence through.
        start.assetsReady = consentMissing;
        start.serverLoaded = true;
        start.languageLoaded = true;
        // The consent is static and outlives the world, so each round sets it explicitly either
        // way.
        Login::SetIsAgreeGDPR(!consentMissing);
        Login& login = MakeLogin();
        login.isLoadUIEnd = true;
        // The two times enclose the deadline: nothing at 19.5 seconds, exactly one raise by 20.1.
        Until(19.5);
        EXPECT_EQ(raised, 0);
        Until(20.1);
        EXPECT_EQ(raised, 1);
        EXPECT_EQ(start.localLoads, 0) << "the server data in hand is taken";
        EXPECT_EQ(start.serverApplies, 1);
        Frames(30);
        EXPECT_EQ(raised, 1);
    }
}

// A manager that records when its creation step ran.
std::vector<std::string> g_created;
// The number makes each instance a type of its own, which lets a host tell them apart; the list is
// global because the host creates the managers itself.
template <int N>
class RecordingManager final : public engine::Component {
protected:
    void Awake() override { g_created.push_back("manager " + std::to_string(N)); }
};

TEST_F(StartUpTest, TheHostAddsItsManagersInTheFixedOrderWithPlaceholdersForTheRest) {
    g_created.clear();
    // Registered out of order: the table decides.
    MManager::RegisterStep("PerformanceManager", [](MManager& host) -> engine::Component& {
        return host.InitManager<RecordingManager<9>>();
    });
    MManager::RegisterStep("KeepAccountUtils", [](MManager& host) -> engine::Component& {
        return host.InitManager<RecordingManager<5>>();
    });
    MManager::RegisterStep("ThemeRecommendManager", [](MManager& host) -> engine::Component& {
        return host.InitManager<RecordingManager<1>>();
    });
    // A name outside the host's table is refused.
    EXPECT_FALSE(MManager::RegisterStep("Elsewhere", {}));

    engine::Object& hostObject = world->CreateObject("MManager");
    // Adding the component already creates the managers, with no tick needed, so the steps must be
    // registered before this line.
    MManager& host = hostObject.AddComponent<MManager>();
    EXPECT_EQ(MManager::Instance(), &host);
    // Registered as 9, 5, 1 but created as 1, 5, 9. The six placeholder names below and these
    // three make up the nine places in the table.
    EXPECT_EQ(g_created, (std::vector<std::string>{"manager 1", "manager 5", "manager 9"}));
    std::vector<std::string> placeholders;
    for (const PlaceholderManager* p : hostObject.GetComponents<PlaceholderManager>())
        placeholders.emplace_back(p->Manager());
    EXPECT_EQ(placeholders,
              (std::vector<std::string>{"ActivityCenter", "ObjectAssetDataManager", "Restriction",
                                        "OfflineAccountManager", "Login", "TrackingManager"}));

    // A second host adds nothing anywhere; InitManager hands back what is there.
    engine::Object& second = world->CreateObject("MManager 2");
    second.AddComponent<MManager>();
    EXPECT_EQ(MManager::Instance(), &host);
    EXPECT_EQ(g_created.size(), 3u);
    EXPECT_TRUE(second.GetComponents<PlaceholderManager>().empty());
    EXPECT_EQ(&host.InitManager<RecordingManager<5>>(), hostObject.GetComponent<RecordingManager<5>>());
    EXPECT_EQ(g_created.size(), 3u);
}

class FixedFigures final : public DeviceFiguresSource {
public:
    // A double allows fractions such as 2.4 GiB, which TotalMemoryBytes turns into whole bytes.
    double memoryGiB = 4.0;
    std::int64_t freq = 2000;
    std::int64_t cores = 8;
    std::int64_t freeSpace = 1 << 30;
    int freeSpaceQuestions = 0;

    [[nodiscard]] std::int64_t TotalMemoryBytes() override {
        return static_cast<std::int64_t>(memoryGiB * 1024.0 * 1024.0 * 1024.0);
    }
    [[nodiscard]] std::int64_t NumberOfCPUCores() override { return cores; }
    [[nodiscard]] std::int64_t MaxCpuFreq() override { return freq; }
    // The ll suffix makes this a 64-bit shift: 64 << 30 does not fit in a 32-bit int, while the 1
    // << 30 above does.
    [[nodiscard]] std::int64_t TotalDiskSpace() override { return 64ll << 30; }
    [[nodiscard]] std::int64_t FreeDiskSpace() override {
        // Counting the questions lets a test tell a kept answer from a new one.
        ++freeSpaceQuestions;
        return freeSpace;
    }
    [[nodiscard]] std::int64_t MemoryUsage() override { return 0; }
};

TEST_F(StartUpTest, TheDeviceTierSetsTheFrameRateAndVerticalSync) {
    struct Case {
        double memoryGiB;
        std::int64_t freq, cores;
        ModelLevel level;
        int fps, vsync;
    };
    // The rows sit close to the limits. With 3 GiB and 8 cores, 1535 is Low, 1843 Medium and 1844
    // High. Two cores lower a 2000 to Medium, as 2.4 GiB does, while 2.5 GiB still reaches High; 1
    // GiB stays Low even at 2400.
    const Case cases[] = {
        {1.0, 2400, 8, ModelLevel::Low, 30, 2},    {3.0, 1535, 8, ModelLevel::Low, 30, 2},
        {3.0, 1843, 8, ModelLevel::Medium, 60, 1}, {3.0, 1844, 8, ModelLevel::High, 60, 1},
        {3.0, 2000, 2, ModelLevel::Medium, 60, 1}, {2.4, 2000, 8, ModelLevel::Medium, 60, 1},
        {2.5, 1844, 4, ModelLevel::High, 60, 1},
    };
    FixedFigures figures;
    serviceOwner.Provide<DeviceFiguresSource>(figures);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.memoryGiB << " GiB, " << c.freq << ", " << c.cores << " cores");
        Restart();
        // The figures are set before the manager exists, because it judges the device during its
        // creation and first frame.
        figures.memoryGiB = c.memoryGiB;
        figures.freq = c.freq;
        figures.cores = c.cores;
        world->SetTargetFrameRate(30);  // the launcher's
        auto& manager = world->CreateObject("Host").AddComponent<PerformanceManager>();
        EXPECT_EQ(world->Time().targetFrameRate, 60) << "the creation step opens the high rate";
        // The rate chosen for the tier replaces the opening 60 only in this first frame.
        world->Tick();
        EXPECT_EQ(manager.DeviceLevel(), c.level);
        EXPECT_EQ(world->Time().targetFrameRate, c.fps);
        EXPECT_EQ(world->Time().vSyncCount, c.vsync);
        // A painting page opens and leaves.
        manager.SetUIPaintFPS();
        EXPECT_EQ(world->Time().targetFrameRate, 60);
        // Leaving the page sets 30 in every row, including those whose tier rate was 60.
        manager.ReverseFps();
        EXPECT_EQ(world->Time().targetFrameRate, 30);
    }
}

TEST_F(StartUpTest, FreeSpaceIsAskedOnceAndTheMemoryCleanUpRunsAtMostEveryTwoSeconds) {
    FixedFigures figures;
    serviceOwner.Provide<DeviceFiguresSource>(figures);
    auto& manager = world->CreateObject("Host").AddComponent<PerformanceManager>();
    figures.freeSpace = -1;  // not known: asked again
    EXPECT_EQ(manager.FreeDiskSpace(), -1);
    figures.freeSpace = 5000;
    EXPECT_EQ(manager.FreeDiskSpace(), 5000);
    EXPECT_EQ(manager.FreeDiskSpace(), 5000);
    // One question gave -1 and was not kept, the next gave 5000, and the third call used that kept
    // answer.
    EXPECT_EQ(figures.freeSpaceQuestions, 2);
    EXPECT_EQ(PerformanceFreeDiskSpace().FreeDiskSpace(), 5000);
    EXPECT_EQ(figures.freeSpaceQuestions, 2) << "the file writers read the kept answer";

    engine::ScopedLogCapture log;
    // Adds 1 for each captured line with exactly this text; the capture has to begin before the
    // first clean-up is tried.
    const auto cleanUps = [&log] {
        int count = 0;
        for (const engine::LogLine& line : log.Lines()) count += line.text == "did collect to release memory";
        return count;
    };
    manager.TryCleanMemory();
    EXPECT_EQ(cleanUps(), 0) << "nothing in the first two seconds";
    Until(2.05);
    // The second call comes in the same frame as the first, so only one of them may clean up.
    manager.TryCleanMemory();
    manager.TryCleanMemory();
    EXPECT_EQ(cleanUps(), 1);
    // Far enough past the clean-up just after 2.05 seconds for the two-second pause to be over.
    Until(4.1);
    manager.TryCleanMemory();
    EXPECT_EQ(cleanUps(), 2);
}

}  // namespace
}  // namespace coretest
