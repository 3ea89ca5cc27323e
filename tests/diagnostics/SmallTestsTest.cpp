// The small test components that act: the bomb cheat adds 5 bombs once per press of M, and the
// corner check sets its flag after a one-second hold in the top-left corner only.

#include "tests/diagnostics/SceneFixture.h"

#include "diagnostics/small/CheatManager.h"
#include "diagnostics/small/CommonTest.h"

#include "core/PlayerPrefHelper.h"
#include "core/PlayerRecordRoute.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferenceStore.h"

namespace diagnostics_test {
namespace {

class SmallComponentsTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        input.Attach(*world);
    }
    void TearDown() override {
        input.Detach();
        SceneTest::TearDown();
    }
    engine::Input input;
};

TEST_F(SmallComponentsTest, EachPressOfMAddsFiveBombsOnce) {
    engine::PreferenceStore& prefs =
        services.Adopt(engine::PreferenceStore::Open(engine::Folders::Persistent() / "prefs.sqlite"));
    auto& record = services.Create<InMemoryPlayerRecord>(prefs);
    auto& sources = services.Create<InMemoryPlayerPrefSources>();
    PlayerPrefHelper& helper = services.Create<PlayerPrefHelper>(prefs, record, sources);
    const int before = helper.curBombCount();
    world->CreateObject("CommonTest").AddComponent<CommonTest>();
    world->Tick();
    EXPECT_EQ(world->Time().targetFrameRate, 60);

    input.QueueKey(engine::KeyCode::M, true);
    world->Tick();
    EXPECT_EQ(helper.curBombCount(), before + 5);
    world->Tick();  // still held: no second press
    world->Tick();
    EXPECT_EQ(helper.curBombCount(), before + 5);
    input.QueueKey(engine::KeyCode::M, false);
    world->Tick();
    input.QueueKey(engine::KeyCode::N, true);
    world->Tick();
    EXPECT_EQ(helper.curBombCount(), before + 5) << "another key adds nothing";
    input.QueueKey(engine::KeyCode::M, true);
    world->Tick();
    EXPECT_EQ(helper.curBombCount(), before + 10);
}

TEST_F(SmallComponentsTest, TheCornerFlagNeedsOneSecondInTheTopLeftCorner) {
    auto& cheats = world->CreateObject("CheatManager").AddComponent<CheatManager>();
    constexpr float kHeight = 960.0f;
    const auto hold = [&](engine::Vector2 at, int frames) {
        input.QueueTouchDown(0, at);
        for (int i = 0; i < frames; ++i) {
            world->Tick();
            cheats.ProcessCheatMenuVisibility(0.1f, kHeight);
        }
        input.QueueTouchUp(0);
        world->Tick();
        world->Tick();
        cheats.ProcessCheatMenuVisibility(0.1f, kHeight);  // no touch: the count restarts
    };
    hold({100, 100}, 15);  // bottom left
    hold({300, 900}, 15);  // top, but right of the corner
    hold({100, 900}, 6);   // in the corner, but too short
    hold({100, 900}, 6);   // the same again: the counts do not add up
    EXPECT_FALSE(cheats.CheatsMenuVisible());
    hold({100, 900}, 11);
    EXPECT_TRUE(cheats.CheatsMenuVisible());
}

}  // namespace
}  // namespace diagnostics_test
