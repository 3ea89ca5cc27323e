/*
 * Connects buttons in test scenes to named functions. Components register their functions in a
 * shared map, Start attaches a click listener when the button's action is known, and Invoke looks
 * the name up again and runs the function on the target node.
 */
#include "diagnostics/TestAction.h"

#include "diagnostics/TestViews.h"

#include "engine/ui/Ui.h"

#include <map>

namespace {

// Filled once with the types at start-up, like the type registry itself.
std::map<std::string, TestAction::Run, std::less<>>& Actions() {
    // The transparent comparison std::less<> lets a string_view be looked up without building a
    // string.
    static std::map<std::string, TestAction::Run, std::less<>> actions;
    return actions;
}

}  // namespace

void TestAction::Register(std::string name, Run run) { Actions()[std::move(name)] = std::move(run); }

bool TestAction::IsRegistered(std::string_view name) { return Actions().contains(name); }

void TestAction::RegisterType() {
    engine::TypeRegistry::Instance()
        .Register<TestAction>("TestAction")
        .Field("action", &TestAction::action)
        .Custom("args",
                [](TestAction& button, const engine::Json& json, engine::TemplateContext&) -> engine::Status {
                    // On this error args keeps its default, an empty array.
                    if (!json.is_array()) return engine::Error("expected a list of arguments");
                    button.args = json;
                    return {};
                })
        .Custom("target", diagnostics::NodeOne(&TestAction::target));
}

void TestAction::Start() {
    if (!IsRegistered(action)) {
        engine::Log::Error("test action '{}' on '{}' is not registered", action, GetObject()->Name());
        return;
    }
    if (auto* button = GetObject()->GetComponent<engine::Button>()) {
        // The listener holds a handle instead of this, so a click after the component is gone does
        // nothing.
        const engine::Handle<TestAction> self(this);
        button->onClick.AddListener([self] {
            if (TestAction* live = self.Get()) live->Invoke();
        });
    }
}

void TestAction::Invoke() {
    const auto found = Actions().find(action);
    if (found == Actions().end()) return;
    // An unset target means the button's own node. A target that was set but has since been
    // destroyed is reported, not replaced by that node.
    engine::Object* node = target.IsEmpty() ? GetObject() : target.Get();
    if (!node) {
        engine::Log::Error("test action {}: its target is gone", action);
        return;
    }
    found->second(*node, args);
}
