#pragma once
// A world with an overlay canvas on a 1000 × 2000 screen, an event system and scripted touches.
// The canvas is unscaled, so a child of the canvas at anchored (x, y) sits at screen
// (500 + x, 1000 + y).

#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"

#include <gtest/gtest.h>

namespace engine::test {

class UiFixture : public ::testing::Test {
protected:
    UiFixture() {
        UiScreen::SetSize(1000, 2000);
        input.Attach(world);
        canvasObject = &world.CreateObject("Canvas");
        canvasObject->SetLayer(5);
        canvas = &canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<GraphicRaycaster>();
        events = &world.CreateObject("EventSystem").AddComponent<EventSystem>();
        world.Tick();
    }

    Object& Make(const char* name, Object* parent, Vector2 position, Vector2 size) {
        Object& object = CreateUiObject(world, name, parent ? parent : canvasObject);
        RectTransform& rect = *object.GetComponent<RectTransform>();
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return object;
    }
    static RectTransform& Rt(Object& object) { return *object.GetComponent<RectTransform>(); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Tick();
    }
    void Down(Vector2 at, int finger = 0) {
        input.QueueTouchDown(finger, at);
        world.Tick();
    }
    void MoveTo(Vector2 at, int finger = 0) {
        input.QueueTouchMove(finger, at);
        world.Tick();
    }
    void Up(int finger = 0) {
        input.QueueTouchUp(finger);
        world.Tick();
    }
    // Press, move in equal steps (one per frame), release.
    void Drag(Vector2 from, Vector2 to, int steps, int finger = 0) {
        Down(from, finger);
        for (int i = 1; i <= steps; ++i)
            MoveTo(Vector2::Lerp(from, to, static_cast<float>(i) / steps), finger);
        Up(finger);
    }

    World world;
    Input input;
    TweenManager tweens{world};
    Object* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    EventSystem* events = nullptr;
};

}  // namespace engine::test
