// The completion page's effect cues, the colour backdrop and the light sweep, on the virtual
// clock with the shipped effect templates. With GAME_PAINT_SCREENSHOTS set to a folder, a frame of
// the page's celebration (crown, ribbons, fireworks) is written there.

#include "paint/complete/CompletionEffects.h"

#include "core/ConstantUtils.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "engine/fx/Fx.h"
#include "engine/gfx/Gfx.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Ui.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Drives the completion page's effect components in a bare world that has no renderer, except in
// the last test, which adds one. The fixture builds by hand the object tree the event controller
// searches in its Start, so objects and names must be in place before the first tick. Tests then
// set template paths, call the cues directly and look at what was spawned under the backdrop or
// the circle. Time passes only through ticks, which makes the waits repeatable.
class CompletionEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetProcessState();
        // Must precede the spawning of effect templates, which are built from these component
        // types.
        engine::RegisterFxTemplateTypes();
        engine::RegisterUiTypes();
        root = &world.CreateObject("UIComplete");
        bg2 = &world.CreateObject("Bg2", root);
        engine::Object& poses = world.CreateObject("EffectPoses", root);
        // The crown's cue moves this object and then spawns at it, so it gets no position of its
        // own here.
        target = &world.CreateObject("EffectTargetPos", &poses);
        Place(world.CreateObject("LeftEffect", &poses), {-300, 600, 0});
        Place(world.CreateObject("RightEffect", &poses), {300, 600, 0});
        Place(world.CreateObject("Firework1", &poses), {-250, 250, 0});
        Place(world.CreateObject("Firework2", &poses), {250, 350, 0});
        engine::Object& panel = world.CreateObject("PicturePanel", root);
        circle = &world.CreateObject("EffectCircle", &panel);
        // Off the origin, so an effect placed by the circle's height can be told from one left at
        // zero.
        Place(*circle, {0, 100, 0});
        engine::Object& buttons = world.CreateObject("BtnPanel", root);
        engine::Object& continueObject = world.CreateObject("ContinueBt", &buttons);
        button = &continueObject.AddComponent<engine::Button>();
        // Starts switched off, so the cue that opens the Continue button has a visible result.
        button->SetEnabled(false);
        controller = &root->AddComponent<CompleteAnimEventController>();
        world.Tick();  // Start looks the children up
    }
    void TearDown() override {
        // Objects are destroyed before the process-wide state they may still use is reset.
        world.DestroyAllObjects();
        engine::ResetProcessState();
    }
    static void Place(engine::Object& object, engine::Vector3 at) {
        object.GetTransform().SetLocalPosition(at);
    }
    // Lists direct children only, in child order. A destroyed child can still appear until the
    // next tick.
    [[nodiscard]] std::vector<std::string> Spawned(engine::Object& parent) const {
        std::vector<std::string> names;
        for (engine::Transform* child : parent.GetTransform().Children())
            names.push_back(child->GetObject().Name());
        return names;
    }
    // Runs whole frames until the time is reached, so it can overshoot by up to one frame; checks
    // close to a deadline need that much room.
    void Seconds(double seconds) {
        const double end = world.Time().time + seconds;
        while (world.Time().time < end) world.Tick();
    }

    engine::World world{engine::ClockMode::Virtual};
    // Built on the world and declared after it, so it is destroyed first.
    engine::TweenManager tweens{world};
    engine::Object* root = nullptr;
    engine::Object* bg2 = nullptr;
    engine::Object* target = nullptr;
    engine::Object* circle = nullptr;
    engine::Button* button = nullptr;
    CompleteAnimEventController* controller = nullptr;
};

TEST_F(CompletionEffectsTest, EffectsSpawnOnlyFromTheTemplatesThatAreSet) {
    // No template path is set yet, so each cue must pass without spawning anything.
    controller->PlayRibbonsEffect();
    controller->PlayCrownEffect();
    controller->PlayGatherEffect();
    EXPECT_TRUE(Spawned(*bg2).empty());
    EXPECT_TRUE(Spawned(*circle).empty());

    // Only the second firework has a template, so the shared cue spawns one effect and leaves out
    // the other.
    controller->fireWork2 = "Effect/Complete/firework2_fx";
    controller->PlayFireWorkEffects();
    ASSERT_EQ(Spawned(*bg2), (std::vector<std::string>{"firework2_fx(Clone)"}));
    // The spawn sits at the Firework2 pose, although its parent is the backdrop.
    EXPECT_EQ(bg2->GetTransform().Children()[0]->Position(), (engine::Vector3{250, 350, 0}));

    controller->boomEffect = "Effect/Complete/ribbon_fx";
    controller->PlayRibbonsEffect();
    // The firework from before plus a ribbon for each side makes three.
    EXPECT_EQ(Spawned(*bg2).size(), 3u);
    // The field keeps only the latest spawn, here the ribbon on the right.
    EXPECT_EQ(controller->effect.Get()->GetTransform().Position(), (engine::Vector3{300, 600, 0}));

    controller->particleEffect = "Effect/Complete/crown_fx";
    controller->effectPosY = 180.0f;
    controller->PlayCrownEffect();
    EXPECT_EQ(target->GetTransform().LocalPosition().y, 1020.0f);
    EXPECT_EQ(controller->effect.Get()->Name(), "crown_fx(Clone)");
    // The crown has the same height as the target, which shows that the target is moved before the
    // crown is spawned.
    EXPECT_EQ(controller->effect.Get()->GetTransform().Position().y, 1020.0f);
}

TEST_F(CompletionEffectsTest, TheGatheringBallIsOneInstance) {
    controller->gatherBall = "Effect/Complete/gather_ball";
    controller->PlayGatherEffect();
    ASSERT_EQ(Spawned(*circle).size(), 1u);
    engine::Object* ball = controller->gatherBallEffect.Get();
    // Switched off to show that the second cue turns the existing ball on again and doesn't spawn
    // another.
    ball->SetActive(false);
    controller->PlayGatherEffect();
    EXPECT_EQ(Spawned(*circle).size(), 1u);
    EXPECT_EQ(controller->gatherBallEffect.Get(), ball);
    EXPECT_TRUE(ball->ActiveSelf());
    EXPECT_EQ(ball->GetTransform().LocalScale(), (engine::Vector3{1, 1, 1}));
    controller->HideGatherEffect();
    // Destruction takes effect with the tick, so the circle is checked after it.
    world.Tick();
    EXPECT_TRUE(Spawned(*circle).empty());
    controller->HideGatherEffect();  // nothing left to hide
}

TEST_F(CompletionEffectsTest, CuesRaiseTheirEvents) {
    int opened = 0, shown = 0, layers = 0;
    // The counter's address serves as the subscriber key, which keeps the three subscriptions
    // apart.
    CompleteAnimEventController::ButtonsOpenEvent.Subscribe(&opened, [&] { ++opened; });
    CompleteAnimEventController::BeginShowBtsEvent.Subscribe(&shown, [&] { ++shown; });
    CompleteAnimEventController::ShowFxLayer.Subscribe(&layers, [&] { ++layers; });
    controller->OpenContinueButton();
    controller->BeginShowBts();
    controller->PlayLayerFx();
    EXPECT_TRUE(button->Enabled());
    EXPECT_EQ(opened + shown + layers, 3);
}

TEST_F(CompletionEffectsTest, BackdropPiecesFadeInAfterTheColour) {
    engine::Object& backdrop = world.CreateObject("Circle");
    // Kept inactive while being put together, because Awake runs on activation and needs the
    // background and the pieces to be assigned.
    backdrop.SetActive(false);
    auto& bg = world.CreateObject("Bg", &backdrop).AddComponent<engine::UiImage>();
    CompleteColorCircle& colours = backdrop.AddComponent<CompleteColorCircle>();
    std::vector<engine::UiImage*> pieces;
    for (int i = 0; i < CompleteColorCircle::kPieceCount; ++i) {
        pieces.push_back(
            &world.CreateObject("Piece" + std::to_string(i), &backdrop).AddComponent<engine::UiImage>());
        colours.pieces[static_cast<size_t>(i)] = pieces.back();
    }
    colours.Bg = &bg;
    backdrop.SetActive(true);  // Awake resets the backdrop
    Seconds(0.05);
    EXPECT_EQ(bg.GetColor(), ConstantUtils::dragCamBgCompleteColor);
    for (engine::UiImage* piece : pieces) EXPECT_FLOAT_EQ(piece->Alpha(), 0.0f);

    int done = 0;
    colours.ColorAnimation(1.0f, [&] { ++done; });
    // Stops just short of the 0.5 s wait; the 0.05 s left over leaves room for a frame of
    // overshoot.
    Seconds(0.45);
    for (engine::UiImage* piece : pieces) EXPECT_FLOAT_EQ(piece->Alpha(), 0.0f) << "pieces wait 0.5 s";
    // About 1.45 s in total, past the one-second colour change and the pieces' delayed fade.
    Seconds(1.0);
    EXPECT_EQ(done, 1);
    EXPECT_NEAR(bg.GetColor().b, colours.bgEndColor.b, 1e-4f);
    for (engine::UiImage* piece : pieces) EXPECT_FLOAT_EQ(piece->Alpha(), 1.0f);
}

TEST_F(CompletionEffectsTest, FlowLightSweepsOnceInHalfASecond) {
    engine::Object& image = world.CreateObject("Picture");
    image.AddComponent<engine::RawImage>();
    FlowLight& sweep = image.AddComponent<FlowLight>();
    int ends = 0;
    sweep.FlowLightEndEvent.Subscribe(&ends, [&] { ++ends; });
    // A full second with the switch off must leave the timer at its starting value.
    Seconds(1.0);
    EXPECT_FLOAT_EQ(sweep.timer, 1.0f) << "not switched on";
    sweep.flowLight = true;
    const double start = world.Time().time;
    double endedAt = -1.0;
    // Runs four times the length of one sweep, so a sweep that repeated would raise the event more
    // than once.
    while (world.Time().time - start < 2.0) {
        world.Tick();
        // Records the first end only; later frames must not overwrite the time.
        if (ends > 0 && endedAt < 0.0) endedAt = world.Time().time - start;
    }
    EXPECT_EQ(ends, 1);
    // The end can only be noticed on a frame, hence the tolerance of 0.05 s.
    EXPECT_NEAR(endedAt, 0.5, 0.05);
    EXPECT_FLOAT_EQ(sweep.timer, 0.0f);
    EXPECT_FLOAT_EQ(sweep.FillValue(), 0.0f);
}

// The celebration as the completion page's timeline plays it, for a person to look at.
TEST_F(CompletionEffectsTest, CelebrationFrame) {
    // Made here because the other tests look at objects and values and need no drawing.
    auto created = engine::GraphicsDevice::CreateHeadless(540, 960);
    ASSERT_TRUE(created) << created.GetError().Message();
    std::unique_ptr<engine::GraphicsDevice> device = std::move(created.Value());
    const engine::RenderHooks hooks = engine::InstallRenderHooks(world, *device);
    (void)hooks;
    engine::Object& cameraObject = world.CreateObject("Camera");
    cameraObject.GetTransform().SetPosition({0, 480, -10});
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    // Half the view's height: with the camera at y = 480 the frame covers y from 0 to 960, and x
    // from -270 to 270 at this aspect. Both fireworks, at x = -250 and 250, are inside, while the
    // ribbons start just outside at -300 and 300.
    camera.SetOrthographicSize(480.0f);
    camera.SetBackgroundColor(ConstantUtils::dragCamBgCompleteColor.WithAlpha(1.0f));
    controller->particleEffect = "Effect/Complete/crown_fx";
    controller->boomEffect = "Effect/Complete/ribbon_fx";
    controller->fireWork1 = "Effect/Complete/firework1_fx";
    controller->fireWork2 = "Effect/Complete/firework2_fx";
    controller->effectPosY = -140.0f;
    controller->PlayFireWorkEffects();
    // The fireworks get a head start, so in the frame they are about 0.55 s old and the ribbons
    // and crown about 0.35 s.
    Seconds(0.2);
    controller->PlayRibbonsEffect();
    controller->PlayCrownEffect();
    Seconds(0.35);
    int particles = 0;
    for (engine::ParticleSystem* emitter : world.FindObjectsOfType<engine::ParticleSystem>())
        particles += emitter->ParticleCount();
    // Summed over all emitters, so this shows that the celebration is running but not that each
    // effect contributes.
    EXPECT_GT(particles, 100);
    if (const char* folder = std::getenv("GAME_PAINT_SCREENSHOTS")) {
        EXPECT_TRUE(engine::SaveScreenshot(std::filesystem::path(folder) / "complete-celebration.png"));
    }
}

}  // namespace
