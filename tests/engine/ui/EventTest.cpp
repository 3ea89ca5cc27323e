/*
 * Feeds pointer input to a small UI scene and checks which object receives it, in what order and
 * with what effect. Presses go through the event system, which looks for the topmost graphic under
 * the pointer and falls back to a world raycaster; RaycastUi is also called directly to see the
 * order of hits. Objects are placed from the middle of the canvas, at {500, 1000} on screen, so
 * one at {100, 0} is hit at {600, 1000}.
 */
#include "UiTestSupport.h"

namespace engine::test {
namespace {

class EventTest : public UiFixture {
protected:
    // The image is what the pointer hits and what the button tints. The listener keeps the pointer
    // to the counter, so the counter has to outlive the clicks.
    Button& MakeButton(const char* name, Object* parent, Vector2 position, Vector2 size, int* clicks) {
        Object& object = Make(name, parent, position, size);
        object.AddComponent<UiImage>();
        auto& button = object.AddComponent<Button>();
        button.onClick.AddListener([clicks] { ++*clicks; });
        return button;
    }
};

// Records every pointer event it gets.
class Recorder final : public Component,
                       public PointerDownHandler,
                       public PointerUpHandler,
                       public PointerClickHandler {
public:
    void OnPointerDown(const PointerEventData&) override { log += "down "; }
    void OnPointerUp(const PointerEventData&) override { log += "up "; }
    void OnPointerClick(const PointerEventData& data) override {
        log += "click ";
        // The distance between press and release lets a test tell a click after a move from one in
        // place.
        moved = Vector2::Distance(data.position, data.pressPosition);
    }
    // Events are appended as they arrive, so one string comparison checks both which came and in
    // what order.
    std::string log;
    float moved = 0;
};

TEST_F(EventTest, AClickFiresTheButtonOnce) {
    int clicks = 0;
    Button& button = MakeButton("Button", nullptr, {0, 0}, {200, 100}, &clicks);
    Frames(1);
    Down({500, 1000});
    EXPECT_TRUE(button.IsPressed());
    EXPECT_TRUE(events->IsPointerOverUi());
    Frames(2);
    // Pressing changes the button's state, but the click waits for the release.
    EXPECT_EQ(clicks, 0);
    Up();
    Frames(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.IsPressed());

    // Released elsewhere: no click. Not interactable: no click. Listeners removed: no call.
    Down({500, 1000});
    // The button covers 400 to 600 by 950 to 1050, so this point is well outside it.
    MoveTo({900, 1900});
    Up();
    button.SetInteractable(false);
    Drag({500, 1000}, {500, 1000}, 1);
    // Made interactable again first, so that the next press tests the removed listener and not the
    // disabled state.
    button.SetInteractable(true);
    button.onClick.RemoveAllListeners();
    Drag({500, 1000}, {500, 1000}, 1);
    EXPECT_EQ(clicks, 1);

    // The scale transition shrinks the pressed button and restores it on release.
    button.SetTransition(Selectable::Transition::Scale);
    Down({500, 1000});
    // The scale has changed by the time Down returns, unlike the tint, which takes several frames.
    EXPECT_FLOAT_EQ(button.GetObject()->GetTransform().LocalScale().x, 0.9f);
    Up();
    EXPECT_FLOAT_EQ(button.GetObject()->GetTransform().LocalScale().x, 1.0f);
}

TEST_F(EventTest, ColourTintFadesToThePressedColourAndBack) {
    int clicks = 0;
    Button& button = MakeButton("Button", nullptr, {0, 0}, {200, 100}, &clicks);
    Frames(1);
    Graphic* target = button.TargetGraphic();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->TintColor(), Color::White());
    // Read from the button, so the test does not depend on a particular default colour.
    const float pressed = button.Colors().pressedColor.r;
    Down({500, 1000});
    Frames(1);
    // After one frame the tint must lie strictly between white and the pressed colour, which rules
    // out a sudden jump.
    EXPECT_LT(target->TintColor().r, 1.0f);  // on its way
    EXPECT_GT(target->TintColor().r, pressed);
    Frames(6);  // 0.1 s of fade at 30 or 60 frames a second
    EXPECT_FLOAT_EQ(target->TintColor().r, pressed);
    Up();
    Frames(7);
    EXPECT_FLOAT_EQ(target->TintColor().r, 1.0f);
}

TEST_F(EventTest, ObjectWithoutDragHandlerStillGetsItsClickAfterMoving) {
    Object& board = Make("Board", nullptr, {0, 0}, {800, 800});
    board.AddComponent<UiImage>();
    auto& recorder = board.AddComponent<Recorder>();
    Frames(1);
    Drag({500, 1000}, {560, 1040}, 4);
    EXPECT_EQ(recorder.log, "down up click ");
    // The pointer moved by 60 and 40, and the root of 3600 + 1600 is about 72.1.
    EXPECT_NEAR(recorder.moved, 72.1f, 0.1f);
}

TEST_F(EventTest, RaycastOrderAndTargets) {
    // Two overlapping siblings: the later one is on top.
    Object& back = Make("Back", nullptr, {0, 0}, {400, 400});
    back.AddComponent<UiImage>();
    Object& front = Make("Front", nullptr, {0, 0}, {200, 200});
    auto& frontImage = front.AddComponent<UiImage>();
    Frames(1);
    auto hits = RaycastUi(world, {500, 1000});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].object.Get(), &front);

    // Not a raycast target: the pointer passes through.
    frontImage.SetRaycastTarget(false);
    // No frame runs between the change and this raycast, so the switch has to take effect at once.
    hits = RaycastUi(world, {500, 1000});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].object.Get(), &back);
    frontImage.SetRaycastTarget(true);

    // A nested canvas with a higher sorting order wins over later siblings.
    Object& layer = Make("Layer", nullptr, {0, 0}, {100, 100});
    Object& popup = Make("Popup", &layer, {0, 0}, {100, 100});
    popup.AddComponent<UiImage>();
    // The canvas is added when the popup already exists below it, so graphics made earlier have to
    // follow it too. The layer has no graphic and cannot be hit itself.
    layer.AddComponent<Canvas>();
    layer.GetComponent<Canvas>()->SetOverrideSorting(true);
    layer.GetComponent<Canvas>()->SetSortingOrder(250);
    // As first sibling the layer would lie behind the other two, so only its sorting order of 250
    // can bring the popup to the top.
    layer.GetTransform().SetAsFirstSibling();
    Frames(1);
    hits = RaycastUi(world, {500, 1000});
    ASSERT_FALSE(hits.empty());
    EXPECT_EQ(hits[0].object.Get(), &popup);

    // A canvas group that does not block raycasts hides its subtree from the pointer.
    front.AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    // With the layer inactive and the front image's group letting the pointer through, only the
    // back image is left.
    layer.SetActive(false);
    hits = RaycastUi(world, {500, 1000});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].object.Get(), &back);
}

TEST_F(EventTest, RootRaycasterSwitchBlocksEveryCanvasBelowAndWorldCollidersComeNext) {
    Object& layer = Make("Layer", nullptr, {0, 0}, {100, 100});
    layer.AddComponent<Canvas>().SetOverrideSorting(true);
    layer.AddComponent<GraphicRaycaster>();
    Object& inLayer = Make("InLayer", &layer, {0, 0}, {100, 100});
    inLayer.AddComponent<UiImage>();
    Object& board = world.CreateObject("Board");
    auto& boardRecorder = board.AddComponent<Recorder>();
    // This raycaster answers with the board for any point, so the board gets each press that the
    // UI does not take.
    events->SetWorldRaycaster([&board](Vector2 screen, Vector3& hit) -> Object* {
        hit = {screen.x / 100, screen.y / 100, 0};
        return &board;
    });
    Frames(1);
    EXPECT_EQ(RaycastUi(world, {500, 1000}).size(), 1u);

    // The nested layer has a raycaster of its own that stays enabled, yet switching off the root's
    // silences it as well. The press then falls through to the board.
    canvasObject->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    EXPECT_TRUE(RaycastUi(world, {500, 1000}).empty());
    Drag({500, 1000}, {500, 1000}, 1);
    EXPECT_EQ(boardRecorder.log, "down up click ");
    // World colliders never count as being over the UI.
    Down({500, 1000});
    EXPECT_FALSE(events->IsPointerOverUi());
    Up();

    canvasObject->GetComponent<GraphicRaycaster>()->SetEnabled(true);
    // This switch belongs to the event system: RaycastUi still finds the image, but a press no
    // longer counts as being over the UI.
    events->SetUiInputEnabled(false);
    EXPECT_EQ(RaycastUi(world, {500, 1000}).size(), 1u);  // the raycast itself is unaffected
    Down({500, 1000});
    EXPECT_FALSE(events->IsPointerOverUi());
    Up();
}

TEST_F(EventTest, ANewerEventSystemReplacesTheCurrentOne) {
    int clicks = 0;
    MakeButton("Button", nullptr, {0, 0}, {200, 100}, &clicks);
    auto& second = world.CreateObject("EventSystem").AddComponent<EventSystem>();
    // The new one takes over as soon as it is added, and the fixture's own is disabled. With both
    // enabled, each would handle the same press and the count would be 2.
    EXPECT_EQ(EventSystem::Current(), &second);
    EXPECT_FALSE(events->Enabled());
    Drag({500, 1000}, {500, 1000}, 1);
    EXPECT_EQ(clicks, 1);  // one click, not one per event system
}

TEST_F(EventTest, CameraCanvasesMapThroughTheirCameraAndSortBelowOverlays) {
    Object& eye = world.CreateObject("UICamera");
    eye.GetTransform().SetPosition({0, 0, -10});
    Object& worldCanvas = world.CreateObject("CameraCanvas");
    auto& cameraCanvas = worldCanvas.AddComponent<Canvas>();
    cameraCanvas.SetRenderMode(RenderMode::ScreenSpaceCamera);
    cameraCanvas.SetWorldCamera({Handle<Object>(&eye), 10.0f, 5.0f});  // 0.01 world units per pixel
    Object& target = CreateUiObject(world, "Target", &worldCanvas);
    Rt(target).SetSizeDelta({50, 50});
    Rt(target).SetAnchoredPosition({100, 0});
    target.AddComponent<UiImage>();
    Frames(1);
    // 100 pixels at 0.01 units each give x = 1, and a z of 90 lies 100 in front of the camera at
    // -10.
    EXPECT_NEAR(target.GetTransform().Position().x, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(target.GetTransform().Position().z, 90.0f);
    // The target is 50 wide and covers 575 to 625, so this point hits it and the middle of the
    // screen misses it.
    auto hits = RaycastUi(world, {600, 1000});
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].object.Get(), &target);
    EXPECT_TRUE(RaycastUi(world, {500, 1000}).empty());
    EXPECT_NEAR(cameraCanvas.WorldToScreen(target.GetTransform().Position()).x, 600.0f, 1e-3f);

    // An overlay widget over the same point wins whatever the camera's depth.
    Object& cover = Make("Cover", nullptr, {100, 0}, {50, 50});
    cover.AddComponent<UiImage>();
    Frames(1);
    hits = RaycastUi(world, {600, 1000});
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].object.Get(), &cover);
}

TEST_F(EventTest, MasksClipHitsAndTheWheelScrolls) {
    Object& viewport = Make("Viewport", nullptr, {0, 0}, {200, 200});
    viewport.AddComponent<RectMask2D>();
    Object& inside = Make("Long", &viewport, {0, 0}, {100, 1000});
    inside.AddComponent<UiImage>();
    Frames(1);
    // The image reaches from 500 to 1500 in height, the mask only from 900 to 1100. 1050 lies in
    // both.
    EXPECT_EQ(RaycastUi(world, {500, 1050}).size(), 1u);
    EXPECT_TRUE(RaycastUi(world, {500, 1300}).empty());  // on the image, outside the mask

    struct Wheel final : Component, ScrollHandler {
        void OnScroll(const PointerEventData& data) override { total += data.scrollDelta; }
        Vector2 total;
    };
    // The viewport has no graphic, so the pointer hits the child image and the scroll has to
    // travel up to this handler on the parent.
    auto& wheel = viewport.AddComponent<Wheel>();
    // The position is queued first so that the wheel turns over the viewport.
    input.QueueMousePosition({500, 1000});
    input.QueueMouseWheel({0, 3});
    Frames(1);
    EXPECT_EQ(wheel.total, (Vector2{0, 3}));
}

TEST_F(EventTest, ToggleGroupKeepsOneOn) {
    Object& groupObject = Make("Group", nullptr, {0, 0}, {600, 100});
    auto& group = groupObject.AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        // The toggles sit at -200, 0 and 200, which is 300, 500 and 700 on screen.
        Object& object = Make("Toggle", &groupObject, {-200.0f + 200 * i, 0}, {150, 100});
        object.AddComponent<UiImage>();
        Object& check = Make("Check", &object, {0, 0}, {50, 50});
        auto& mark = check.AddComponent<UiImage>();
        // The pointer passes through the mark, so the toggle's own image takes the press.
        mark.SetRaycastTarget(false);
        auto& toggle = object.AddComponent<Toggle>();
        toggle.SetGraphic(&mark);
        // The first toggle is switched on before the group and the listener are attached, so the
        // list of changes starts empty.
        toggle.SetIsOnWithoutNotify(i == 0);
        toggle.SetGroup(&group);
        toggle.onValueChanged.AddListener(
            [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
        toggles.push_back(&toggle);
    }
    Frames(1);
    Drag({700, 1000}, {700, 1000}, 1);  // the third toggle
    EXPECT_TRUE(toggles[2]->IsOn());
    EXPECT_FALSE(toggles[0]->IsOn());
    EXPECT_FLOAT_EQ(toggles[0]->GetGraphic()->Alpha(), 0.0f);
    // The toggle that was on reports first: the group turns it off before the clicked one
    // announces that it is on.
    EXPECT_EQ(changes, (std::vector<std::string>{"0-", "2+"}));
    // Clicking the one that is on leaves it on.
    Drag({700, 1000}, {700, 1000}, 1);
    EXPECT_TRUE(toggles[2]->IsOn());
    // Once the group allows it, the same click that had no effect before turns the last toggle
    // off.
    group.SetAllowSwitchOff(true);
    Drag({700, 1000}, {700, 1000}, 1);
    EXPECT_FALSE(group.AnyTogglesOn());
}

}  // namespace
}  // namespace engine::test
