#pragma once
// The rewards' pages and managers in a world on the virtual clock: the saved state of RewardsTest,
// the data hub as the catalogue (filled by the test), the UI and reward template types, tweens, the
// UI root and the popup queue. The wall clock follows the world's time from the fixture's start, so
// countdowns to midnight meet the midnight they count to.

#include "tests/rewards/RewardsFixture.h"

#include "rewards/Module.h"
#include "rewards/Restriction.h"

#include "ui/Dialogs.h"
#include "ui/Module.h"
#include "ui/PopUpManager.h"
#include "ui/UIPage.h"
#include "ui/UIRoot.h"

#include "data/CatalogueServices.h"
#include "data/GameDataManager.h"

#include "engine/core/WallClock.h"
#include "engine/core/World.h"
#include "engine/scroller/Scroller.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"

#include <functional>
#include <memory>
#include <string>

namespace rewardstest {

class RewardsPageTest : public RewardsTest {
protected:
    void SetUp() override {
        RewardsTest::SetUp();
        engine::UiScreen::SetSize(540, 960);
        world = std::make_unique<engine::World>(engine::ClockMode::Virtual);
        tweens = std::make_unique<engine::TweenManager>(*world);
        engine::RegisterUiTypes();
        engine::RegisterScrollerTypes();
        if (UiModule().registerTypes) UiModule().registerTypes();
        if (RewardsModule().registerTypes) RewardsModule().registerTypes();
        owner.Replace<CatalogueSource>(hub);
        static_cast<void>(UIRoot::Instance());
        popups = &world->CreateObject("PopUpManager").AddComponent<PopUpManager>();
        owner.Provide<PopupQueue>(*popups);
        m_clockStart = engine::WallClock::UtcNowMilliseconds();
    }
    void TearDown() override {
        engine::ResetProcessState();
        world->DestroyAllObjects();
        tweens.reset();
        world.reset();
        RewardsTest::TearDown();
    }

    // Frames of the virtual clock; the wall clock moves with them.
    void Seconds(double seconds) {
        const double end = world->Time().time + seconds;
        while (world->Time().time < end) {
            world->Tick();
            engine::WallClock::SetFixedUtcMilliseconds(
                m_clockStart + static_cast<std::int64_t>(world->Time().time * 1000.0));
        }
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world->Tick();
    }
    // Moves the wall clock (and the start the world's time counts from).
    void SetClock(std::int64_t utcMilliseconds) {
        m_clockStart = utcMilliseconds - static_cast<std::int64_t>(world->Time().time * 1000.0);
        engine::WallClock::SetFixedUtcMilliseconds(utcMilliseconds);
    }
    static std::int64_t Local(int year, int month, int day, int hour, int minute, int second, int ms = 0) {
        return engine::WallClock::FromLocal({year, month, day, hour, minute, second, ms});
    }

    void Config(std::string id, std::string var) {
        GameDataManager::Instance().GlobalConfig.push_back({std::move(id), std::move(var)});
    }
    // The button of a view's child (the view itself for ""), clicked as a tap would.
    static void Click(engine::Object& view, std::string_view path) {
        engine::Object* child = path.empty() ? &view : view.FindChild(path);
        ASSERT_NE(child, nullptr) << path;
        auto* button = child->GetComponent<engine::Button>();
        ASSERT_NE(button, nullptr) << path;
        button->onClick.Invoke();
    }
    // The message of the toast on screen, as a text id; -1 when none is shown.
    static int ToastShown() {
        const UIToast* toast = UIPage::TryGetUIPage<UIToast>();
        if (!toast || !toast->isActive()) return -1;
        return TextIdOf(toast->data());
    }

    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::TweenManager> tweens;
    HubCatalogue hub;
    PopUpManager* popups = nullptr;

private:
    std::int64_t m_clockStart = 0;
};

}  // namespace rewardstest
