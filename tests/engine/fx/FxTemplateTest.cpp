/*
 * Builds effect objects from JSON templates and checks that their particle emitters and sprite
 * masks work, and that bad fields make the build fail. The fixture registers the effect component
 * types and writes a small PNG into a temporary asset folder, which must both happen before a
 * template is built. Sprite names in the templates are then looked up in that folder.
 */
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/fx/Fx.h"
#include "engine/resources/Template.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

namespace engine {
namespace {

class FxTemplateTest : public ::testing::Test {
protected:
    FxTemplateTest()
        : folder(std::filesystem::temp_directory_path() / ("fx-template-" + std::to_string(::getpid()))) {
        RegisterFxTemplateTypes();
        std::filesystem::create_directories(folder / "Effect");
        // The 4 x 2 pixel size matters: the sprite size and clip rectangle expected below derive
        // from it.
        auto png = Texture2D::Filled(4, 2, Color32::White())->EncodeToPNG();
        // ASSERT cannot be used in a constructor because it returns from the function, so this
        // check is an EXPECT.
        EXPECT_TRUE(png);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test loads it.
        std::ofstream(folder / "Effect" / "mask.png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
        Settings::Instance().Set("folders.assets", folder.string());
    }
    ~FxTemplateTest() override {
        // Settings outlive the fixture, so a leftover entry would point later tests at a deleted
        // folder.
        Settings::Instance().Remove("folders.assets");
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
    World world;
};

TEST_F(FxTemplateTest, EffectTemplateBuildsEmittersAndMasks) {
    auto built = Templates::Build(world, Json::parse(R"({
        "name": "xingxing_fx",
        "components": [{"type": "SpriteMask", "sprite": "Effect/mask", "customRange": true, "frontSortingLayer": "Default",
                        "frontSortingOrder": 700}],
        "children": [{"name": "stars", "components": [{"type": "ParticleSystem", "sortingOrder": 600,
            "maskInteraction": "visibleInside", "sprite": "Effect/mask",
            "particles": {"loop": false, "rate": 0, "bursts": [{"time": 0, "count": 7}], "seed": 3}}]}]
    })"));
    ASSERT_TRUE(built) << built.GetError().Message();
    // The first star unwraps the result, the second the object pointer inside it.
    Object& root = **built;
    auto* emitter = root.FindChild("stars")->GetComponent<ParticleSystem>();
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->SortingOrder(), 600);
    ASSERT_NE(emitter->GetSprite(), nullptr);
    // 4 x 2 pixels at 100 pixels per unit.
    EXPECT_EQ(emitter->GetSprite()->Size(), (Vector2{0.04f, 0.02f}));
    world.Tick();
    EXPECT_EQ(emitter->ParticleCount(), 7);  // played on activation with the template's settings
    DrawItem item;
    ASSERT_TRUE(emitter->CollectDraw(item));
    EXPECT_TRUE(item.useClipRect);
    // Holds left, bottom, right and top: half the sprite's size on each side of the origin. The
    // emitter's order 600 lies behind the mask's front order 700 on the same layer, so the mask
    // applies.
    EXPECT_EQ(item.clipRect, (Vector4{-0.02f, -0.01f, 0.02f, 0.01f}));
    EXPECT_EQ(LoadSpriteResource("Effect/mask"), emitter->GetSprite());  // shared while in use
}

TEST_F(FxTemplateTest, BadEffectFieldsRefuseTheTemplate) {
    // All three are well-formed JSON, so the refusal comes from Build: an unknown enum word, a
    // colour of the wrong type and a sprite with no file.
    for (const char* json : {
             R"({"components": [{"type": "ParticleSystem", "maskInteraction": "outside"}]})",
             R"({"components": [{"type": "ParticleSystem", "particles": {"startColor": "red"}}]})",
             R"({"components": [{"type": "SpriteMask", "sprite": "Effect/missing"}]})",
         }) {
        EXPECT_FALSE(Templates::Build(world, Json::parse(json))) << json;
    }
}

}  // namespace
}  // namespace engine
