/*
 * Loads a list of tabs from scene data and switches between them. SetTabs sizes the list at once
 * and queues the node paths, whose handles are filled in when the template context resolves them;
 * Start then connects the buttons to Show and opens tab 0. The path callbacks and the click
 * listeners both remember a tab by its index, so the list must keep its size and order once
 * loaded.
 */
#include "diagnostics/TestPanels.h"

#include "engine/resources/Template.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/ui/Ui.h"

#include <string>

namespace {

// [{"button": path, "show": [path, ...]}, ...]
engine::Status SetTabs(TestPanels& panels, const engine::Json& json, engine::TemplateContext& context) {
    if (!json.is_array()) return engine::Error("expected a list of tabs");
    // Sized before any path is queued, because the callbacks write to tabs[i] without a bounds
    // check.
    panels.tabs.assign(json.size(), {});
    // The callbacks hold a handle, not the reference, so a component that is gone by the time a
    // path resolves is skipped.
    const engine::Handle<TestPanels> owner(&panels);
    for (std::size_t i = 0; i < json.size(); ++i) {
        const engine::Json& tab = json[i];
        if (!tab.is_object() || !tab.contains("button") || !tab["button"].is_string() ||
            !tab.contains("show") || !tab["show"].is_array())
            return engine::Error("a tab needs a \"button\" path and a \"show\" list of paths");
        context.ResolveLater(tab["button"].get<std::string>(), [owner, i](engine::Object* found) {
            if (TestPanels* live = owner.Get()) live->tabs[i].button = engine::Handle<engine::Object>(found);
        });
        // One empty handle per path: a "show" list of 3 paths makes room for n = 0 to 2.
        panels.tabs[i].nodes.resize(tab["show"].size());
        for (std::size_t n = 0; n < tab["show"].size(); ++n) {
            if (!tab["show"][n].is_string()) return engine::Error("a tab's \"show\" holds node paths");
            context.ResolveLater(tab["show"][n].get<std::string>(), [owner, i, n](engine::Object* found) {
                if (TestPanels* live = owner.Get())
                    live->tabs[i].nodes[n] = engine::Handle<engine::Object>(found);
            });
        }
    }
    return {};
}

}  // namespace

void TestPanels::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<TestPanels>("TestPanels")
        .Custom("tabs", &SetTabs)
        .Field("selectedColor", &TestPanels::selectedColor)
        .Field("idleColor", &TestPanels::idleColor);
}

void TestPanels::Start() {
    const engine::Handle<TestPanels> self(this);
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        engine::Object* button = tabs[i].button.Get();
        auto* clickable = button ? button->GetComponent<engine::Button>() : nullptr;
        // A tab without a usable button gets no listener but keeps its index, so Show(i) can still
        // open it.
        if (!clickable) continue;
        clickable->onClick.AddListener([self, i] {
            if (TestPanels* live = self.Get()) live->Show(i);
        });
    }
    Show(0);
}

void TestPanels::Show(std::size_t index) {
    // This also makes the Show(0) from Start harmless when the scene gave no tabs.
    if (index >= tabs.size()) return;
    m_shown = index;
    // Hidden first, so a node two tabs share stays shown.
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        if (i == index) continue;
        for (const auto& node : tabs[i].nodes)
            if (engine::Object* live = node.Get()) live->SetActive(false);
    }
    for (const auto& node : tabs[index].nodes)
        if (engine::Object* live = node.Get()) live->SetActive(true);
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        engine::Object* button = tabs[i].button.Get();
        if (auto* image = button ? button->GetComponent<engine::UiImage>() : nullptr)
            image->SetColor(i == index ? selectedColor : idleColor);
    }
}
