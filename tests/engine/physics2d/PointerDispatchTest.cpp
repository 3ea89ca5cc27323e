/*
 * Feeds touches to the input queue, ticks the world and checks which handlers the dispatcher
 * called, in what order and with what event data. The fixture joins world, input and dispatcher,
 * and places targets that pair a box collider with a handler. Handlers append to one shared log,
 * so a test compares the whole sequence across objects. Touch steps are split by ticks, because a
 * step has to be processed before its effect can be read.
 */
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/gfx/Gfx.h"
#include "engine/physics2d/Physics2D.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

using Log = std::vector<std::string>;

// Press, release and click, like the painting canvas.
class Canvas : public Component,
               public PointerDownHandler,
               public PointerUpHandler,
               public PointerClickHandler {
public:
    void OnPointerDown(const PointerEventData& e) override { Add("down", e); }
    void OnPointerUp(const PointerEventData& e) override { Add("up", e); }
    void OnPointerClick(const PointerEventData& e) override {
        Add("click", e);
        lastClick = e;
    }
    // The object's name comes first, as in "left:down", so one log tells several targets apart.
    // The event data is not logged; click tests read it from lastClick.
    void Add(const char* what, const PointerEventData&) { log->push_back(GetObject()->Name() + ":" + what); }
    // Add uses this without a null check, so it must be set before the first event; Target does
    // that.
    Log* log = nullptr;
    PointerEventData lastClick;
};

// Everything, like a draggable camera surface.
class Draggable : public Canvas,
                  public InitializePotentialDragHandler,
                  public BeginDragHandler,
                  public DragHandler,
                  public EndDragHandler {
public:
    void OnInitializePotentialDrag(PointerEventData& e) override { Add("potential", e); }
    void OnBeginDrag(const PointerEventData& e) override { Add("begin", e); }
    void OnDrag(const PointerEventData& e) override { Add("drag", e); }
    void OnEndDrag(const PointerEventData& e) override { Add("end", e); }
};

class PointerDispatchTest : public ::testing::Test {
protected:
    // The dispatcher takes the world at construction, so world has to stay declared before it.
    PointerDispatchTest() : dispatcher(world) {
        input.Attach(world);
        dispatcher.Attach(input);
    }
    // T needs a log member, which Canvas supplies. The box is centred on position: size 100 at 100
    // covers 50 to 150.
    template <typename T>
    T& Target(std::string name, Vector3 position, Vector2 size) {
        Object& object = world.CreateObject(std::move(name));
        object.GetTransform().SetLocalPosition(position);
        object.AddComponent<BoxCollider2D>().SetSize(size);
        T& handler = object.AddComponent<T>();
        handler.log = &log;
        return handler;
    }
    void Frame() { world.Tick(); }

    World world;
    Input input;
    WorldPointerDispatcher dispatcher;
    Log log;
};

TEST_F(PointerDispatchTest, ClickAfterASmallMoveStillReachesTheCollider) {
    Canvas& canvas = Target<Canvas>("canvas", {100, 100, 0}, {100, 100});
    input.QueueTouchDown(0, {90, 90});
    Frame();
    input.QueueTouchMove(0, {96, 94});
    Frame();
    input.QueueTouchMove(0, {130, 120});  // far past the threshold: no drag handler, no drag
    Frame();
    // The release brings its own position, 3 and 4 pixels on from the last move at (130, 120),
    // which gives the delta checked below. It is still inside the box, so the click survives the
    // long move.
    input.QueueTouchUp(0, {133, 124});
    Frame();
    EXPECT_EQ(log, (Log{"canvas:down", "canvas:up", "canvas:click"}));
    EXPECT_EQ(canvas.lastClick.pressPosition, (Vector2{90, 90}));
    EXPECT_EQ(canvas.lastClick.position, (Vector2{133, 124}));
    EXPECT_EQ(canvas.lastClick.delta, (Vector2{3, 4}));  // the release step's own movement
    EXPECT_EQ(canvas.lastClick.clickCount, 1);
}

TEST_F(PointerDispatchTest, ScriptedTapWithASmallSlideClicksTheCanvas) {
    Canvas& canvas = Target<Canvas>("canvas", {100, 100, 0}, {100, 100});
    ScriptedInputSource script(world);
    input.AddSource(script);
    // The two waits spread down, move and up over three ticks, hence the loop count. The up names
    // no position and keeps the move's (101, 99).
    ASSERT_TRUE(script.Load("down 0 95 95\nwait frames 1\nmove 0 101 99\nwait frames 1\nup 0\n"));
    for (int i = 0; i < 3; ++i) Frame();
    // The script is a local and input is a fixture member that outlives it, so it is taken out
    // before the test returns.
    input.RemoveSource(script);
    EXPECT_EQ(log, (Log{"canvas:down", "canvas:up", "canvas:click"}));
    EXPECT_EQ(canvas.lastClick.pressPosition, (Vector2{95, 95}));
    EXPECT_EQ(canvas.lastClick.position, (Vector2{101, 99}));
}

TEST_F(PointerDispatchTest, ReleaseOverAnotherObjectGivesNoClick) {
    Target<Canvas>("left", {0, 0, 0}, {10, 10});
    Target<Canvas>("right", {20, 0, 0}, {10, 10});
    input.QueueTouchDown(0, {0, 0});
    Frame();
    // The boxes cover x from -5 to 5 and from 15 to 25, so the finger is now over "right". The up
    // still goes to the pressed object, and "right" hears nothing.
    input.QueueTouchMove(0, {20, 0});
    Frame();
    input.QueueTouchUp(0);
    Frame();
    EXPECT_EQ(log, (Log{"left:down", "left:up"}));
}

TEST_F(PointerDispatchTest, DragPastTheThresholdSendsDragEventsInsteadOfAClick) {
    Target<Draggable>("surface", {0, 0, 0}, {400, 400});
    input.QueueTouchDown(0, {0, 0});
    Frame();
    input.QueueTouchMove(0, {6, 0});  // under 10 pixels
    Frame();
    EXPECT_EQ(log, (Log{"surface:down", "surface:potential"}));
    // At 12 pixels from the press the drag starts, and begin and the first drag arrive in the same
    // frame. The move to 20 adds the second drag. On release, up comes before end and no click
    // follows.
    input.QueueTouchMove(0, {12, 0});
    Frame();
    input.QueueTouchMove(0, {20, 0});
    Frame();
    input.QueueTouchUp(0);
    Frame();
    EXPECT_EQ(log, (Log{"surface:down", "surface:potential", "surface:begin", "surface:drag", "surface:drag",
                        "surface:up", "surface:end"}));
}

TEST_F(PointerDispatchTest, ThresholdIsASettingAndTheNearestHandlerUpThePathGetsTheEvent) {
    // With 30 as the limit, the 20 pixel move below stays a click. Settings are shared by the
    // whole process, so the key is removed again before the test ends.
    Settings::Instance().Set("input.dragThreshold", 30);
    Draggable& parent = Target<Draggable>("parent", {0, 0, 0}, {1, 1});
    Object& child = world.CreateObject("child", parent.GetObject());
    // The press at x = 100 misses the parent's own 1 x 1 box but hits the child's, which reaches
    // from -200 to 200. The child has no handler, so the events go up to the parent.
    child.AddComponent<BoxCollider2D>().SetSize({400, 400});
    input.QueueTouchDown(0, {100, 0});
    Frame();
    input.QueueTouchMove(0, {120, 0});
    Frame();
    input.QueueTouchUp(0);
    Frame();
    Settings::Instance().Remove("input.dragThreshold");
    EXPECT_EQ(log, (Log{"parent:down", "parent:potential", "parent:up", "parent:click"}));
}

TEST_F(PointerDispatchTest, QuickSecondClickCountsTwo) {
    Canvas& canvas = Target<Canvas>("canvas", {0, 0, 0}, {10, 10});
    for (int i = 0; i < 2; ++i) {
        input.QueueTouchDown(0, {1, 1});
        Frame();
        input.QueueTouchUp(0);
        Frame();
    }
    EXPECT_EQ(canvas.lastClick.clickCount, 2);
}

TEST_F(PointerDispatchTest, PressesGoThroughTheCameraThatDrawsTheColliders) {
    Object& cameraObject = world.CreateObject("DragCamera");
    cameraObject.GetTransform().SetLocalPosition({0, 0, -10});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.SetTargetTexture(RenderTexture::Create(200, 100));
    // Size 5 is half the view height, so 100 pixels show 10 units, or 10 pixels per unit. Pixel x
    // = 50 lies 50 left of the centre, which is -5 in the world.
    camera.SetOrthographicSize(5);
    Target<Canvas>("canvas", {-5, 0, 0}, {2, 2});
    dispatcher.SetCamera(&camera);
    input.QueueTouchDown(0, {50, 50});  // world (-5, 0)
    Frame();
    input.QueueTouchUp(0);
    Frame();
    EXPECT_EQ(log, (Log{"canvas:down", "canvas:up", "canvas:click"}));
    // The dispatcher is not told that its camera goes. After the tick it must read touches as
    // world points again, and the log must stay at the three earlier entries.
    world.Destroy(cameraObject);
    Frame();
    input.QueueTouchDown(0, {50, 50});  // now the world point (50, 50): nothing there
    Frame();
    EXPECT_EQ(log.size(), 3u);
}

}  // namespace
}  // namespace engine
