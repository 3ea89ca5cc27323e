/*
 * Builds world objects from JSON templates and checks the results, the refusals and the lookup of
 * resource files. The fixture points the resource root at a temporary folder and registers a test
 * component, whose properties are then set by name from the JSON. Tests write files below that
 * root and load them by path without the extension, or pass parsed JSON straight to the builder.
 */
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace engine {
namespace {

class Label : public Component {
public:
    std::string text;
    Color color = Color::Black();
    float size = 12.0f;
    Handle<Object> linked;
    int awakeCount = 0;
    bool sawLinkInAwake = false;
    void SetText(std::string value) { text = std::move(value); }
    void SetColor(Color value) { color = value; }

protected:
    void Awake() override {
        ++awakeCount;
        // Records whether the link was already set at this moment; a look after building could not
        // tell that.
        sawLinkInAwake = static_cast<bool>(linked);
    }
};

class TemplateTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = std::filesystem::temp_directory_path() /
               ("assets-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(root / "UI/Prefabs");
        // The root is shared static state, so it is set again for each test before anything is
        // loaded.
        Resources::SetRoot(root);
        // The ways to bind differ: Property goes through a setter, Field writes the member itself,
        // and Custom gets the raw JSON and can refuse it with an error.
        TypeRegistry::Instance()
            .Register<Label>("Label")
            .Property("text", &Label::SetText)
            .Property("color", &Label::SetColor)
            .Field("size", &Label::size)
            .Custom("link", [](Label& label, const Json& value, TemplateContext& context) -> Status {
                if (!value.is_string()) return Error("expected a node path");
                // The path may name a child that is not built yet, so the lookup is put off. The
                // callback keeps a reference to the label, which must still exist when it runs.
                context.ResolveLater(value.get<std::string>(),
                                     [&label](Object* target) { label.linked = Handle<Object>(target); });
                return {};
            });
    }
    void TearDown() override { std::filesystem::remove_all(root); }
    void Write(const std::string& relative, const std::string& content) {
        // Opening a file for writing does not create its folders, so they are made first.
        std::filesystem::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << content;
    }

    std::filesystem::path root;
    World world;
};

TEST_F(TemplateTest, InstantiatesFreshCopiesWithReferencesResolvedBeforeAwake) {
    Write("UI/Prefabs/Dialog.json", R"({
        "name": "Dialog", "layer": 5,
        "components": [{"type": "Label", "text": "Title", "color": "#FF000080", "size": 30, "link": "Panel/NoBt"}],
        "children": [{"name": "Panel", "position": [0, 10, 0], "children": [{"name": "NoBt", "active": false}]}]
    })");
    Object* first = Templates::Instantiate(world, "UI/Prefabs/Dialog");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Name(), "Dialog(Clone)");
    EXPECT_EQ(first->Layer(), 5);
    Label* label = first->GetComponent<Label>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Title");
    // The last two hex digits, 80, are the alpha: 128 of 255.
    EXPECT_FLOAT_EQ(label->color.a, 128 / 255.0f);
    EXPECT_FLOAT_EQ(label->size, 30.0f);
    EXPECT_EQ(label->awakeCount, 1);
    EXPECT_TRUE(label->sawLinkInAwake);
    // The link path starts below the object that holds the label, so it has no "Dialog" in it. The
    // target is found although it is inactive.
    EXPECT_EQ(label->linked.Get(), first->FindChild("Panel/NoBt"));
    EXPECT_FALSE(first->FindChild("Panel/NoBt")->ActiveSelf());

    label->text = "edited";
    Object* second = Templates::Instantiate(world, "UI/Prefabs/Dialog");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetComponent<Label>()->text, "Title");  // edits of a copy never leak
}

TEST_F(TemplateTest, BrokenTemplatesAreRefusedWithAReason) {
    const struct {
        const char* json;
        const char* reason;
    } cases[] = {
        {R"({"name": "x", "components": [{"type": "Nope"}]})", "unknown component type 'Nope'"},
        {R"({"name": "x", "components": [{"type": "Label", "txt": "a"}]})", "unknown property 'txt'"},
        {R"({"name": "x", "components": [{"type": "Label", "size": "big"}]})", "expected a number"},
        {R"({"name": "x", "colour": 1})", "unknown node field 'colour'"},
        {R"({"name": "x", "position": [1]})", "position"},
    };
    for (const auto& c : cases) {
        Result<Object*> built = Templates::Build(world, Json::parse(c.json));
        ASSERT_FALSE(built) << c.json;
        // Looks for the reason as a part of the message, so the wording around it may change.
        EXPECT_NE(built.GetError().Message().find(c.reason), std::string::npos) << built.GetError().Message();
    }
    // The five cases share one world, so an object left by any of them would show here.
    EXPECT_EQ(world.ObjectCount(), 0u);  // nothing half-built is left behind
}

TEST_F(TemplateTest, TemplatesNestedPastTheDepthLimitAreRefusedNotRecursedInto) {
    std::string text;
    // Opens 5000 nested nodes around an empty one, then closes them. Parsing must cope with that
    // depth, since the refusal is expected from Build.
    for (int i = 0; i < 5000; ++i) text += R"({"children": [)";
    text += "{}";
    for (int i = 0; i < 5000; ++i) text += "]}";
    const Json deep = Json::parse(text);
    Result<Object*> built = Templates::Build(world, deep);
    ASSERT_FALSE(built);
    EXPECT_NE(built.GetError().Message().find("nested deeper"), std::string::npos);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST_F(TemplateTest, MissingResourcesGiveNothingAndLog) {
    ScopedLogCapture log;
    EXPECT_EQ(Templates::Instantiate(world, "UI/Prefabs/Missing"), nullptr);
    EXPECT_FALSE(Resources::LoadText("Base/JsonData/Cards").has_value());
    // A path that climbs out of the root gives nothing.
    EXPECT_FALSE(Resources::LoadText("../../etc/passwd").has_value());
    EXPECT_TRUE(log.ContainsAt(LogLevel::Error, "UI/Prefabs/Missing"));
    Write("Base/JsonData/Cards.json", "[]");
    // The same name failed above, so an earlier miss must not be remembered once the file exists.
    EXPECT_EQ(Resources::LoadText("Base/JsonData/Cards").value_or(""), "[]");
    EXPECT_FALSE(Resources::LoadBytes("Base/JsonData/Cards").has_value());  // another kind gives none
}

TEST_F(TemplateTest, JsonScenesLoadTheirObjects) {
    Write("Scenes/Main.json",
          R"({"objects": [{"name": "A", "components": [{"type": "Label"}]}, {"name": "B"}]})");
    // The scene name and the resource path are separate; LoadScene is given the name.
    Templates::RegisterJsonScene(world, "Main", "Scenes/Main");
    world.LoadScene("Main");
    world.Tick();
    EXPECT_NE(world.FindObject("A"), nullptr);
    EXPECT_NE(world.FindObject("B"), nullptr);
    // Listed paths keep the folder and drop the extension, the same form that loading takes.
    EXPECT_EQ(Resources::List("Scenes", ResourceKind::Template), (std::vector<std::string>{"Scenes/Main"}));
}

}  // namespace
}  // namespace engine
