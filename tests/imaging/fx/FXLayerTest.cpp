// Effect layers: which template each entry spawns, at which depth and scale, re-layering for the
// interface and popups, removal, and every shipped template building. With GAME_FX_SCREENSHOTS set
// to a folder, a frame of each effect over a finished picture is written there (docs/fx keeps them).

#include "imaging/fx/FXLayer.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/World.h"
#include "engine/fx/Fx.h"
#include "engine/gfx/Gfx.h"
#include "engine/image/Image.h"
#include "engine/io/Io.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace {

// Fixture with one host object that carries the layer under test. The spawned effects become
// children of that host, which is where the tests look for them.
class FXLayerTest : public ::testing::Test {
protected:
    // The reset comes first so that both registrations go into a fresh process state, whatever the
    // test before left behind. Only then is the layer added to its host.
    void SetUp() override {
        engine::ResetProcessState();
        engine::RegisterFxTemplateTypes();
        RegisterFXLayerTypes();
        host = &world.CreateObject("Thumbnail");
        layer = &host->AddComponent<FXLayer>();
    }
    // The world is a member and is destroyed after this method returns, so its objects are removed
    // here by hand. Without that they would outlive the reset of the process state.
    void TearDown() override {
        world.DestroyAllObjects();
        engine::ResetProcessState();
    }
    // The spawned effects under the host, in child order.
    [[nodiscard]] std::vector<engine::Object*> Effects() const {
        // The result is a copy of the child list, so callers may destroy effects while they loop
        // over it. The pointers own nothing and dangle once an effect is gone; call again after
        // each change. Children that carry a layer of their own are not counted as effects.
        std::vector<engine::Object*> found;
        for (engine::Transform* child : host->GetTransform().Children())
            if (!child->GetObject().GetComponent<FXLayer>()) found.push_back(&child->GetObject());
        return found;
    }

    // The world owns the host and the layer; the two pointers below only refer to them. After a
    // test hides the host and ticks, the layer pointer must not be used any more.
    engine::World world{engine::ClockMode::Virtual};
    engine::Object* host = nullptr;
    FXLayer* layer = nullptr;
};

// Square pictures take the plain template and are scaled by height / 1020, others take the "_rect"
// one and are scaled by height / 1865. The 430 x 932 case tells height from width: 932 / 1865 =
// 0.49973, while 430 / 860 would be 0.5, well outside the tolerance of 1e-5.
TEST_F(FXLayerTest, EntriesSpawnTheirTemplatesAtTheirDepthAndScale) {
    struct Case {
        std::string layers;
        int width, height;
        std::vector<std::string> names;
        float scale;
    };
    const std::vector<Case> cases{
        {"1,7", 1020, 1020, {"caihong_fx(Clone)", "xingxing_fx(Clone)"}, 1.0f},
        {"4", 860, 1865, {"rain_fx_rect(Clone)"}, 1.0f},
        {"4", 430, 932, {"rain_fx_rect(Clone)"}, 0.49973f},
        {"3", 500, 1000, {"huaban_fx_rect(Clone)"}, 1000.0f / 1865.0f},
        {"2,5,6", 510, 510, {"feng_fx(Clone)", "shedeng_fx(Clone)", "xuehua_fx(Clone)"}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layers + " over " + std::to_string(c.width) + "x" + std::to_string(c.height));
        // Appending keeps earlier effects, so those of the previous case have to go first. The
        // immediate form is used because no tick runs between the cases.
        for (engine::Object* effect : Effects()) world.DestroyImmediate(*effect);
        layer->AppendFXLayer(c.layers, c.width, c.height, false, false);
        const std::vector<engine::Object*> effects = Effects();
        ASSERT_EQ(effects.size(), c.names.size());
        for (size_t i = 0; i < effects.size(); ++i) {
            const engine::Transform& placed = effects[i]->GetTransform();
            EXPECT_EQ(effects[i]->Name(), c.names[i]);
            // Each further entry lies 0.1 nearer to the front: "2,5,6" gives -1.0, -1.1 and -1.2.
            EXPECT_NEAR(placed.LocalPosition().z, -1.0f - 0.1f * static_cast<float>(i), 1e-5f);
            EXPECT_NEAR(placed.LocalScale().x, c.scale, 1e-5f);
            EXPECT_EQ(placed.LocalScale().x, placed.LocalScale().y);
            EXPECT_NE(effects[i]->GetComponent<SelfDestroyOnDisable>(), nullptr);
        }
    }
    // Without a spawned effect parent the host's own transform serves as the parent.
    EXPECT_EQ(layer->TansParent, &host->GetTransform());
}

// One bad entry must not cost the others their effects. Type 8 has no template and leaves an error
// in the log; empty, non-numeric and zero entries spawn nothing either.
TEST_F(FXLayerTest, BadEntriesAreLoggedAndTheOthersStillSpawn) {
    engine::ScopedLogCapture log;
    layer->AppendFXLayer("8", 1020, 1020, false, false);
    EXPECT_TRUE(Effects().empty());
    EXPECT_TRUE(log.ContainsAt(engine::LogLevel::Error, "fx prefab is null."));
    log.Clear();
    layer->AppendFXLayer("1,,x,0,7", 1020, 1020, false, false);
    // Asserted rather than expected, since the next lines index the second effect.
    ASSERT_EQ(Effects().size(), 2u);
    EXPECT_EQ(Effects()[1]->Name(), "xingxing_fx(Clone)");
    // The entry "7" has index 4 in the list, so its depth is -1 - 0.1 * 4 = -1.4. Counting only
    // the spawned effects would give -1.1.
    EXPECT_NEAR(Effects()[1]->GetTransform().LocalPosition().z, -1.4f, 1e-5f) << "placed by its own position";
    // The split list keeps the bad entries as they were written, the empty one included, which is
    // what holds the positions steady.
    EXPECT_EQ(layer->fxlayers, (std::vector<std::string>{"1", "", "x", "0", "7"}));
    EXPECT_EQ(layer->GetFXLayerTemplateNameByType(static_cast<FXLayerType>(9)), "");
}

// The layer does not clear itself between calls: a caller that wants a fresh set must remove the
// old effects. New ones follow the old in child order.
TEST_F(FXLayerTest, ASecondCallKeepsTheFirstEffects) {
    layer->AppendFXLayer("6", 1020, 1020, false, false);
    layer->AppendFXLayer("7", 1020, 1020, false, false);
    const std::vector<engine::Object*> effects = Effects();
    ASSERT_EQ(effects.size(), 2u);
    EXPECT_EQ(effects[0]->Name(), "xuehua_fx(Clone)");
    EXPECT_EQ(effects[1]->Name(), "xingxing_fx(Clone)");
}

// With both flags set, every emitter in the effect must end up on the same sorting layer and
// order, however deep it sits.
TEST_F(FXLayerTest, InterfaceAndPopupLayering) {
    layer->AppendFXLayer("5", 1020, 1020, true, true);
    engine::Object* effect = Effects().at(0);
    int emitters = 0;
    // A std::function rather than a plain auto lambda, because the body calls itself by name for
    // the children.
    const std::function<void(engine::Object&)> visit = [&](engine::Object& object) {
        for (engine::ParticleSystem* emitter : object.GetComponents<engine::ParticleSystem>()) {
            ++emitters;
            EXPECT_EQ(emitter->SortingLayerName(), "Default");
            EXPECT_EQ(emitter->SortingOrder(), 600);
        }
        for (engine::Transform* child : object.GetTransform().Children()) visit(child->GetObject());
    };
    visit(*effect);
    // Without an emitter the checks inside the walk would never run and the test would pass on
    // nothing.
    EXPECT_GT(emitters, 0);
}

// Removal is checked at two levels: hiding one effect takes only that effect away, hiding the host
// takes the layer and the remaining effects. Each check follows a tick, which gives the removal a
// frame to happen in.
TEST_F(FXLayerTest, HidingRemovesEffectsAndTheLayer) {
    layer->AppendFXLayer("1,3", 1020, 1020, false, false);
    ASSERT_EQ(Effects().size(), 2u);
    Effects()[0]->SetActive(false);
    world.Tick();
    ASSERT_EQ(Effects().size(), 1u);
    EXPECT_EQ(Effects()[0]->Name(), "huaban_fx(Clone)");
    host->SetActive(false);
    world.Tick();
    EXPECT_EQ(host->GetComponent<FXLayer>(), nullptr) << "the layer goes, the host stays";
    EXPECT_TRUE(Effects().empty());

    engine::Object& other = world.CreateObject("Other");
    // The same component on an object without a layer: it removes itself, while the object lives
    // on and can still be asked for it.
    other.AddComponent<SelfDestory>();
    other.SetActive(false);
    world.Tick();
    EXPECT_EQ(other.GetComponent<SelfDestory>(), nullptr);
}

// The host needs a parent and a sibling here, as the depth comes from the object beside it: Front
// lies at -3, so the new parent is put at -3 too.
TEST_F(FXLayerTest, SpawnParentSitsAtTheFrontMostDepth) {
    engine::Object& page = world.CreateObject("Page");
    host->GetTransform().SetParent(&page.GetTransform());
    engine::Object& front = world.CreateObject("Front", &page);
    front.GetTransform().SetLocalPosition({0, 0, -3.0f});
    layer->SpawnFXParent();
    ASSERT_NE(layer->TansParent, nullptr);
    EXPECT_EQ(layer->TansParent->GetObject().Name(), "FxParent");
    EXPECT_FLOAT_EQ(layer->TansParent->LocalPosition().z, -3.0f);
}

TEST_F(FXLayerTest, EveryShippedTemplateBuildsWithEmitters) {
    for (const std::string_view name :
         {"caihong_fx", "feng_fx", "huaban_fx", "rain_fx", "shedeng_fx", "xuehua_fx", "xingxing_fx"}) {
        // Both shapes of all seven effects are built, 14 templates in total, including pairs that
        // the spawning cases above don't reach.
        for (const std::string suffix : {"", "_rect"}) {
            const std::string path = FXLayer::GetFXPath(std::string(name) + suffix);
            engine::Object* effect = engine::Templates::Instantiate(world, path);
            ASSERT_NE(effect, nullptr) << path;
            int emitters = 0;
            // Only direct children are looked at, and a child without an emitter is passed over;
            // at least one must have one.
            for (engine::Transform* child : effect->GetTransform().Children()) {
                auto* emitter = child->GetObject().GetComponent<engine::ParticleSystem>();
                if (!emitter) continue;
                ++emitters;
                EXPECT_NE(emitter->GetSprite(), nullptr) << path << " draws white squares";
            }
            EXPECT_GE(emitters, 1) << path;
            world.DestroyImmediate(*effect);
        }
    }
}

// A frame of every effect over a finished picture, as the completion page shows them.
TEST_F(FXLayerTest, EffectFrames) {
    // Null when the variable is unset. The effects are then still run and their particles counted,
    // only no frame is written.
    const char* folder = std::getenv("GAME_FX_SCREENSHOTS");
    auto created = engine::GraphicsDevice::CreateHeadless(510, 510);
    ASSERT_TRUE(created) << created.GetError().Message();
    std::unique_ptr<engine::GraphicsDevice> device = std::move(created.Value());
    const engine::RenderHooks hooks = engine::InstallRenderHooks(world, *device);
    (void)hooks;
    engine::Object& cameraObject = world.CreateObject("Camera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    // Half of the 510-pixel frame height.
    camera.SetOrthographicSize(255.0f);
    // The completion page's backdrop around the picture.
    camera.SetBackgroundColor({139 / 255.0f, 111 / 255.0f, 168 / 255.0f, 1.0f});
    // The finished picture under the effects: a built-in picture's final image.
    auto zip = engine::io::ZipArchive::Open(engine::Resources::Root() / "pictures" / "cats.zip");
    ASSERT_TRUE(zip) << zip.GetError().Message();
    auto bytes = zip->Extract("cats_finial.png", 64ull << 20);
    ASSERT_TRUE(bytes) << bytes.GetError().Message();
    auto image = engine::DecodePng(*bytes);
    ASSERT_TRUE(image);
    // Read before the image is moved into the texture below. The width stands for both sides of
    // the sprite's rectangle, so the picture has to be square.
    const auto side = static_cast<float>(image->width);
    auto texture = engine::Texture2D::FromImage(std::move(*image));
    std::shared_ptr<engine::Sprite> finished =
        engine::Sprite::Create(texture, {0, 0, side, side}, {0.5f, 0.5f}, side / 420.0f);
    ASSERT_TRUE(finished);
    engine::Object& picture = world.CreateObject("Picture");
    picture.AddComponent<engine::SpriteRenderer>().SetSprite(finished);
    // The camera looks from z = -10, so z = 1 puts the picture behind the effects, which start at
    // -1.
    picture.GetTransform().SetLocalPosition({0, 0, 1});
    const char* names[] = {"rainbow", "wind", "petal", "rain", "spotlight", "snow", "star"};
    for (int type = 1; type <= 7; ++type) {
        // One effect at a time: the particle count below runs over the whole world and would
        // otherwise include the previous type.
        for (engine::Object* effect : Effects()) world.DestroyImmediate(*effect);
        layer->AppendFXLayer(std::to_string(type), 510, 510, false, false);
        for (int frame = 0; frame < 200; ++frame) world.Tick();  // some seconds in
        int particles = 0;
        for (engine::ParticleSystem* emitter : world.FindObjectsOfType<engine::ParticleSystem>())
            particles += emitter->ParticleCount();
        EXPECT_GT(particles, 0) << names[type - 1];
        if (folder) {
            EXPECT_TRUE(engine::SaveScreenshot(std::filesystem::path(folder) /
                                               (std::string("fx-") + names[type - 1] + ".png")));
        }
    }
}

}  // namespace
