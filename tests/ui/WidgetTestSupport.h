#pragma once
// A world on the virtual clock with an unscaled overlay canvas on a 1000 × 2000 screen, an event
// system and scripted touches: a child of the canvas at anchored (x, y) sits at screen
// (500 + x, 1000 + y). Every test starts from a fresh process state.

#include "engine/core/EngineServices.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

namespace ui_test {

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        engine::UiScreen::SetSize(1000, 2000);
        world = std::make_unique<engine::World>(engine::ClockMode::Virtual);
        tweens = std::make_unique<engine::TweenManager>(*world);
        input.Attach(*world);
        script = std::make_unique<engine::ScriptedInputSource>(*world);
        input.AddSource(*script);
        engine::RegisterUiTypes();
        canvasObject = &world->CreateObject("Canvas");
        canvasObject->SetLayer(5);
        canvas = &canvasObject->AddComponent<engine::Canvas>();
        canvasObject->AddComponent<engine::GraphicRaycaster>();
        world->CreateObject("EventSystem").AddComponent<engine::EventSystem>();
        world->Tick();
    }
    void TearDown() override {
        engine::ResetProcessState();
        services.Clear();
        input.RemoveSource(*script);
        input.Detach();
        script.reset();
        tweens.reset();
        world.reset();
    }

    // A UI object with a raycast-target image, anchored and pivoted at the parent's top left when
    // `topLeft`, else centred.
    engine::Object& Make(const char* name, engine::Object* parent, engine::Vector2 position,
                         engine::Vector2 size, bool topLeft = false) {
        engine::Object& object = engine::CreateUiObject(*world, name, parent ? parent : canvasObject);
        engine::RectTransform& rect = Rt(object);
        if (topLeft) {
            rect.SetAnchorMin({0, 1});
            rect.SetAnchorMax({0, 1});
            rect.SetPivot({0, 1});
        }
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return object;
    }
    static engine::RectTransform& Rt(engine::Object& object) {
        return *object.GetComponent<engine::RectTransform>();
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world->Tick();
    }
    // Runs an input script (docs/input-script.md) to its end, then one more frame.
    void Run(std::string_view text) {
        ASSERT_TRUE(script->Load(text)) << text;
        for (int guard = 0; guard < 10000 && !script->IsFinished(); ++guard) world->Tick();
        world->Tick();
    }

    std::unique_ptr<engine::World> world;
    std::unique_ptr<engine::TweenManager> tweens;
    engine::Input input;
    std::unique_ptr<engine::ScriptedInputSource> script;
    engine::EngineServices services;
    engine::Object* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

}  // namespace ui_test
