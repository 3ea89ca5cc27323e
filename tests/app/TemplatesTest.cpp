// Every template and scene the game ships builds from known component types and properties, so a
// broken template never reaches a player.

#include "app/TemplateTypes.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"

#include <gtest/gtest.h>

namespace {

// Folders of object trees; the other JSON under assets/ (settings, sprite side files, materials,
// animation controllers) has formats of its own with their own readers.
constexpr const char* kTemplateFolders[] = {"UI/Prefabs", "UI/Popups",      "Coloring/Managers",
                                            "Effect",     "LayerFXPrefabs", "Prefabs"};

TEST(ShippedTemplates, EveryTemplateAndSceneIsValid) {
    RegisterTemplateTypes();
    int checked = 0;
    for (const char* folder : kTemplateFolders) {
        for (const std::string& path : engine::Resources::List(folder, engine::ResourceKind::Template)) {
            SCOPED_TRACE(path);
            const auto json = engine::Resources::LoadJson(path);
            ASSERT_TRUE(json);
            const engine::Status valid = engine::Templates::Validate(*json);
            EXPECT_TRUE(valid) << valid.GetError().Message();
            ++checked;
        }
    }
    for (const std::string& path : engine::Resources::List("Scenes", engine::ResourceKind::Template)) {
        SCOPED_TRACE(path);
        const auto scene = engine::Resources::LoadJson(path);
        ASSERT_TRUE(scene && scene->contains("objects"));
        for (const auto& node : (*scene)["objects"]) {
            const engine::Status valid = engine::Templates::Validate(node);
            EXPECT_TRUE(valid) << valid.GetError().Message();
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
