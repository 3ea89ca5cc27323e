// The shipped diagnostics scene builds whole: every button names a registered action and every
// node it or a panel names exists; the tabs show one panel at a time with its world objects.

#include "tests/diagnostics/SceneFixture.h"

#include "diagnostics/TestPanels.h"

#include "engine/core/Log.h"

namespace diagnostics_test {
namespace {

class DiagnosticsSceneTest : public SceneTest {};

TEST_F(DiagnosticsSceneTest, EveryButtonNamesARegisteredActionAndEveryPathANode) {
    // Opened before the build, so error lines logged while the scene is constructed and first
    // ticked are among those checked.
    engine::ScopedLogCapture log;
    engine::Object& scene = BuildScene();
    for (const engine::LogLine& line : log.Lines())
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
    // Inactive objects are included because only one panel is shown at the start; the buttons of
    // the hidden panels would otherwise go unchecked.
    const auto buttons = scene.GetComponentsInChildren<TestAction>(engine::IncludeInactive::Yes);
    EXPECT_GT(buttons.size(), 30u);
    for (const TestAction* button : buttons) {
        SCOPED_TRACE(button->GetObject()->Name());
        EXPECT_TRUE(TestAction::IsRegistered(button->action)) << button->action;
        // An empty target is legal, but one that names a node has to resolve.
        EXPECT_TRUE(button->target.IsEmpty() || button->target.Get());
    }
}

TEST_F(DiagnosticsSceneTest, EachTabShowsItsPanelAndHidesTheOthers) {
    engine::Object& scene = BuildScene();
    const std::vector<std::string> panels = {"Account", "Sdk", "Render", "Other"};
    // The result keeps the order of the panels list, so comparing it with a one-element vector
    // also proves that the other three are hidden.
    const auto shownPanels = [&] {
        std::vector<std::string> shown;
        for (const std::string& panel : panels)
            if (Shown("Canvas/Panels/" + panel)) shown.push_back(panel);
        return shown;
    };
    EXPECT_EQ(shownPanels(), std::vector<std::string>{"Account"});
    EXPECT_FALSE(Shown("RenderWorld"));
    Press("Canvas/Tabs/Render");
    EXPECT_EQ(shownPanels(), std::vector<std::string>{"Render"});
    EXPECT_TRUE(Shown("RenderWorld"));
    EXPECT_FALSE(Shown("Canvas/Panels/Backdrop")) << "the world camera shows through the render panel";
    Press("Canvas/Tabs/Other");
    EXPECT_EQ(shownPanels(), std::vector<std::string>{"Other"});
    EXPECT_FALSE(Shown("RenderWorld"));
    // The index counts from zero in tab order: Account 0, Sdk 1, Render 2, Other 3.
    EXPECT_EQ(scene.GetComponent<TestPanels>()->Shown(), 3u);
}

}  // namespace
}  // namespace diagnostics_test
