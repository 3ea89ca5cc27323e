#pragma once
// A world on the virtual clock with tweens, input and the UI types, for page tests; every test
// starts from a fresh process state.

#include "ui/Neighbours.h"
#include "ui/UIPage.h"
#include "ui/UIRoot.h"

#include "engine/core/EngineServices.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"

#include <gtest/gtest.h>

#include <memory>

namespace ui_test {

// Counts the popup-queue evaluations and can pretend a popup is up.
class CountingPopupQueue final : public PopupQueue {
public:
    void Exceute() override { ++evaluations; }
    [[nodiscard]] std::string PopUpUIName() const override { return shown; }
    void CloseByBackKey() override {
        ++backKeyCloses;
        shown.clear();
    }
    int evaluations = 0;
    int backKeyCloses = 0;
    std::string shown;
};

class PageTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        engine::UiScreen::SetSize(kWidth, kHeight);
        world = std::make_unique<engine::World>(engine::ClockMode::Virtual);
        tweens = std::make_unique<engine::TweenManager>(*world);
        input.Attach(*world);
        engine::RegisterUiTypes();
        services.Provide<PopupQueue>(popups);
    }
    void TearDown() override {
        // Pages hold handles into the world: they go first.
        engine::ResetProcessState();
        services.Clear();
        input.Detach();
        tweens.reset();
        world.reset();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world->Tick();
    }
    void PressBack() {
        input.QueueKey(engine::KeyCode::Escape, true);
        Frames(1);
        input.QueueKey(engine::KeyCode::Escape, false);
        Frames(1);
    }
    [[nodiscard]] double Now() const { return world->Time().time; }

    static constexpr int kWidth = 540;
    static constexpr int kHeight = 960;
    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::TweenManager> tweens;
    engine::Input input;
    CountingPopupQueue popups;
    engine::EngineServices services;
};

}  // namespace ui_test
