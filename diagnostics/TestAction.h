#pragma once
// A button of a test view. Its click runs a named action ("UIController.Login": a test component's
// type and one of its operations) on the node the button names, with the button's arguments. The
// test components register their actions with their types, so a scene can only call what they
// offer; a button naming an action nobody registered says so at start and does nothing.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/resources/TypeRegistry.h"

#include <functional>
#include <string>
#include <string_view>

class TestAction final : public engine::Component {
public:
    using Run = std::function<void(engine::Object& target, const engine::Json& args)>;

    // Registering a name again replaces it.
    static void Register(std::string name, Run run);
    // "Type.operation": a member without arguments of the component T on the target node.
    template <typename T>
    static void Register(std::string_view type, std::string_view operation, void (T::*member)()) {
        const std::string name = std::string(type) + "." + std::string(operation);
        Register(name, [name, member](engine::Object& target, const engine::Json&) {
            if (T* component = target.GetComponent<T>())
                (component->*member)();
            else
                engine::Log::Error("test action {}: no component on '{}'", name, target.Name());
        });
    }
    [[nodiscard]] static bool IsRegistered(std::string_view name);
    // Makes the type and its properties known to templates.
    static void RegisterType();

    std::string action;
    engine::Json args = engine::Json::array();
    engine::Handle<engine::Object> target;  // empty: the button's own node

    // What a click does.
    void Invoke();

protected:
    void Start() override;
};
