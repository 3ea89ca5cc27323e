/*
 * Drives particle emitters frame by frame and checks their counts, curves, restarts, masking and
 * JSON settings. The tests fix the frame length, so the number of ticks gives the exact simulated
 * time, and most expected values follow by arithmetic. Emitters hand their output over as a
 * DrawItem, which the fixture tests inspect directly. The final test sends it through a headless
 * graphics device and reads pixels back.
 */
#include "engine/core/World.h"
#include "engine/fx/Fx.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

class ParticleTest : public ::testing::Test {
protected:
    ParticleTest() { world.SetTargetFrameRate(10); }  // 0.1 s frames

    // Creates an object with a playing emitter. The caller's seed is overwritten with a fixed one
    // so runs repeat, and the settings go in before Play. The world owns the emitter, so the
    // reference is valid while its object exists.
    ParticleSystem& Emitter(ParticleSettings settings, Object* parent = nullptr) {
        Object& object = world.CreateObject("fx", parent);
        settings.randomSeed = 42;
        auto& emitter = object.AddComponent<ParticleSystem>();
        emitter.SetSettings(std::move(settings));
        emitter.Play();
        return emitter;
    }
    static ParticleSettings Burst(int count, float lifetime) {
        ParticleSettings s;
        s.loop = false;
        s.duration = 1.0f;
        s.rateOverTime = 0;
        s.startLifetime = lifetime;
        // The fields are time, count, cycles and interval: one burst at time 0, with the interval
        // unused because there is a single cycle.
        s.bursts.push_back({0.0f, count, 1, 0.01f});
        return s;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Tick();
    }

    World world;
};

TEST_F(ParticleTest, BurstEmitsOnceAndDiesWithItsParticles) {
    ParticleSystem& emitter = Emitter(Burst(12, 0.45f));
    Frames(1);
    EXPECT_EQ(emitter.ParticleCount(), 12);
    // Six frames make 0.6 s, past the 0.45 s lifetime but inside the 1 s duration. A lifetime
    // between frame boundaries keeps rounding from deciding the result.
    Frames(5);
    EXPECT_EQ(emitter.ParticleCount(), 0);  // lifetime over
    EXPECT_TRUE(emitter.IsEmitting());      // for the rest of its duration
    // Now 2.6 s in, long enough for a wrongly repeated burst to show.
    Frames(20);
    EXPECT_EQ(emitter.ParticleCount(), 0);  // no second burst without a loop
    EXPECT_FALSE(emitter.IsAlive());
}

TEST_F(ParticleTest, LoopingEmitterRepeatsBurstsAndRateUntilStopped) {
    world.SetTargetFrameRate(4);  // 0.25 s frames, exact in binary
    ParticleSettings s = Burst(5, 10.0f);
    s.loop = true;
    s.rateOverTime = 4;                       // one a frame
    s.bursts.push_back({0.5f, 3, 2, 0.25f});  // at 0.5 and 0.75
    ParticleSystem& emitter = Emitter(s);
    // A burst due exactly at a frame's end fires in that frame. Frame 0 gives 5 + 1 = 6, frame 1
    // ends at 0.5 and adds 1 + 3, frame 2 does the same, and frame 3 ends at 1.0 and adds 1 + 5 =
    // 20. Lifetimes of 10 s mean nothing dies during the test.
    const int expected[] = {6, 10, 14, 20, 21, 25, 29, 35};  // the next cycle's first burst at 1.0 and 2.0
    for (int frame = 0; frame < 8; ++frame) {
        Frames(1);
        EXPECT_EQ(emitter.ParticleCount(), expected[frame]) << frame;
    }
    // A plain Stop ends emission but leaves living particles alone, so the emitter is alive
    // without emitting.
    emitter.Stop();
    Frames(3);
    EXPECT_EQ(emitter.ParticleCount(), 35);
    EXPECT_TRUE(emitter.IsAlive());
    EXPECT_FALSE(emitter.IsEmitting());
}

TEST_F(ParticleTest, SizeAndColourFollowTheirCurvesOverLife) {
    ParticleSettings s = Burst(1, 1.0f);
    s.startSpeed = 0;
    s.startSize = 2;
    s.startColor = {1, 0.5f, 0.2f, 1};
    s.sizeOverLife = AnimationCurve::Linear(0, 1, 1, 0);
    s.colorOverLife.keys = {{0, Color::White()}, {1, Color::Clear()}};
    // A point shape with zero speed keeps the particle still, so the mesh bounds measure its size
    // alone.
    s.shape = EmitterShape::Point;
    world.SetTargetFrameRate(4);
    ParticleSystem& emitter = Emitter(s);
    Frames(3);  // born in the first frame: age 0.5
    DrawItem item;
    ASSERT_TRUE(emitter.CollectDraw(item));
    ASSERT_NE(item.mesh, nullptr);
    // One particle is one quad. ASSERT protects the colour lookup below from an empty mesh.
    ASSERT_EQ(item.mesh->VertexCount(), 4);
    EXPECT_NEAR(item.mesh->GetBounds().Size().x, 1.0f, 1e-4f);  // 2 x half
    const Color32 c = item.mesh->Colors32()[0];
    // Halfway from white to clear is 0.5 in all four channels, multiplied into the start colour:
    // 0.5 * 0.5 = 0.25 for green, 0.2 * 0.5 = 0.1 for blue.
    EXPECT_EQ(c, Color32::FromColor(Color{0.5f, 0.25f, 0.1f, 0.5f}));
}

TEST_F(ParticleTest, ActivationRestartsAndStopEmittersReachesTheWholeTree) {
    Object& effect = world.CreateObject("effect");
    ParticleSystem& a = Emitter(Burst(4, 5.0f), &effect);
    // Nested under the first emitter's object, two levels below the effect, so reaching direct
    // children would not be enough.
    ParticleSystem& b = Emitter(Burst(6, 5.0f), a.GetObject());
    Frames(2);
    EXPECT_EQ(a.ParticleCount() + b.ParticleCount(), 10);
    effect.SetActive(false);
    effect.SetActive(true);
    // Reactivation drops the old particles at once, and the new burst waits for the next tick.
    // Without the clearing, the total below would exceed 10.
    EXPECT_EQ(a.ParticleCount(), 0);
    Frames(1);
    EXPECT_EQ(a.ParticleCount() + b.ParticleCount(), 10);  // the bursts fired again
    StopEmitters(effect, ParticleSystem::StopBehavior::StopEmittingAndClear);
    EXPECT_EQ(a.ParticleCount() + b.ParticleCount(), 0);
    EXPECT_FALSE(a.IsPlaying());
    EXPECT_FALSE(b.IsPlaying());
}

TEST_F(ParticleTest, MaskClipsEmittersInItsRangeToItsSprite) {
    // The list runs from back to front and is global, so the test puts a plain list back at its
    // end.
    SortingLayers::Set({"Default", "UI", "Top"});
    Object& maskObject = world.CreateObject("mask");
    maskObject.GetTransform().SetLocalPosition({1, 1, 0});
    auto& mask = maskObject.AddComponent<SpriteMask>();
    // One pixel at 0.5 pixels per unit is 2 units wide. Centred on (1,1), the mask covers 0 to 2
    // on both axes.
    mask.SetSprite(Sprite::Create(Texture2D::White(), {0, 0, 1, 1}, {0.5f, 0.5f}, 0.5f));  // 2 x 2 units
    ParticleSettings s = Burst(1, 5.0f);
    ParticleSystem& emitter = Emitter(s, &maskObject);
    emitter.SetMaskInteraction(MaskInteraction::VisibleInsideMask);
    emitter.SetSortingLayerName("Top");
    Frames(1);
    DrawItem item;
    // With no front layer set, the mask's range reaches even the "Top" layer.
    ASSERT_TRUE(emitter.CollectDraw(item));
    EXPECT_TRUE(item.useClipRect);
    EXPECT_EQ(item.clipRect, (Vector4{0, 0, 2, 2}));

    SetMasksFrontLayer(maskObject, "UI");  // "Top" now lies in front of the mask's range
    DrawItem outside;
    ASSERT_TRUE(emitter.CollectDraw(outside));
    EXPECT_FALSE(outside.useClipRect);
    // These helpers are given the mask object yet change the emitter on its child. "Default" lies
    // behind "UI", so the emitter is back in the mask's range.
    SetEmittersSorting(maskObject, "Default");
    SetEmittersSortingOrder(maskObject, 600);
    DrawItem inside;
    ASSERT_TRUE(emitter.CollectDraw(inside));
    EXPECT_TRUE(inside.useClipRect);
    EXPECT_EQ(inside.sortingOrder, 600);
    SortingLayers::Set({"Default"});
}

TEST_F(ParticleTest, TemplateFormReadsEveryField) {
    // Covers the accepted shapes: a [min, max] pair for a range, three numbers for a colour, and
    // curve keys as [time, value] pairs. The size curve falls from 1 to 0, giving 0.5 at the
    // middle.
    auto parsed = ParticleSettings::FromJson(nlohmann::json::parse(R"({
        "duration": 2, "loop": false, "startLifetime": [1, 2], "startSpeed": 3, "startColor": [1, 0, 0],
        "rate": 0, "bursts": [{"time": 0.5, "count": 30}], "shape": "circle", "radius": 0.5,
        "sizeOverLife": [[0, 1], [1, 0]], "colorOverLife": [{"time": 1, "color": [1, 1, 1, 0]}], "seed": 9})"));
    ASSERT_TRUE(parsed) << parsed.GetError().Message();
    EXPECT_FALSE(parsed->loop);
    EXPECT_EQ(parsed->startLifetime.max, 2.0f);
    EXPECT_EQ(parsed->bursts.at(0).count, 30);
    EXPECT_EQ(parsed->shape, EmitterShape::Circle);
    EXPECT_EQ(parsed->sizeOverLife.Evaluate(0.5f), 0.5f);
    // A colour given as a word yields a failed result instead of a default colour.
    EXPECT_FALSE(ParticleSettings::FromJson(nlohmann::json::parse(R"({"startColor": "red"})")));
}

// Drawn through the renderer: one red quad, clipped by a mask to its left half.
TEST(ParticleDrawTest, OneMeshThroughTheRendererClippedByTheMask) {
    auto created = GraphicsDevice::CreateHeadless(64, 64);
    ASSERT_TRUE(created) << created.GetError().Message();
    std::unique_ptr<GraphicsDevice> device = std::move(created.Value());
    {
        // The inner scope destroys the world before the device, which the installed render hooks
        // were given.
        World world(ClockMode::Virtual);
        InstallRenderHooks(world, *device);
        Object& cameraObject = world.CreateObject("Camera");
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        Camera& camera = cameraObject.AddComponent<Camera>();
        // The size is half the view height, so one unit covers 32 pixels and world x = 0 falls at
        // pixel 32.
        camera.SetOrthographicSize(1.0f);  // 2 x 2 units on 64 x 64 pixels
        camera.SetBackgroundColor(Color::Black());

        Object& maskObject = world.CreateObject("mask");
        maskObject.GetTransform().SetLocalPosition({-0.5f, 0, 0});
        maskObject.AddComponent<SpriteMask>().SetSprite(
            Sprite::Create(Texture2D::White(), {0, 0, 1, 1}, {0.5f, 0.5f}, 1.0f));  // x -1 .. 0
        Object& fx = world.CreateObject("fx", &maskObject);
        // The offset cancels the mask's -0.5, centring the quad on the origin. It spans pixels 16
        // to 48, and the mask ends at pixel 32.
        fx.GetTransform().SetLocalPosition({0.5f, 0, 0});
        auto& emitter = fx.AddComponent<ParticleSystem>();
        ParticleSettings s;
        s.loop = false;
        s.rateOverTime = 0;
        s.startSpeed = 0;
        s.startSize = 1;
        s.startLifetime = 10;
        s.startColor = {1, 0, 0, 1};
        s.shape = EmitterShape::Point;
        s.bursts.push_back({0, 1, 1, 0.01f});
        emitter.SetSettings(s);
        emitter.Play();
        world.Tick();
        Image screen = device->ReadScreen();
        // Captures the image by reference, so the same lambda reads the second frame once screen
        // is reassigned. Pixels are four bytes each, stored row by row.
        auto pixel = [&screen](int x, int y) {
            const std::uint8_t* p = &screen.pixels[static_cast<std::size_t>((y * screen.width + x) * 4)];
            return Color32{p[0], p[1], p[2], p[3]};
        };
        // Pixel 24 is x = -0.25 and pixel 40 is x = 0.25, one on each side of the mask's edge; (4,
        // 4) lies outside the quad and shows the background.
        EXPECT_EQ(pixel(24, 32).r, 255);  // quad, left half
        EXPECT_EQ(pixel(40, 32).r, 255);  // quad, right half: not masked yet
        EXPECT_EQ(pixel(4, 4).r, 0);

        emitter.SetMaskInteraction(MaskInteraction::VisibleInsideMask);
        // The new setting shows after another tick draws the scene. The particle lives 10 s and
        // does not move, so the mask is the one difference between the images.
        world.Tick();
        screen = device->ReadScreen();
        EXPECT_EQ(pixel(24, 32).r, 255);
        EXPECT_EQ(pixel(40, 32).r, 0);
    }
    // The active render target is global state, so it is reset while the device still exists.
    RenderTexture::SetActive(nullptr);
}

}  // namespace
}  // namespace engine
