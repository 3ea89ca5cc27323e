#pragma once
// Component types by name, with the properties a template may set on them. Templates and scenes
// name components and properties as text; an unknown name is an error, never a silent skip.

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Result.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class TemplateContext;
using Json = nlohmann::ordered_json;

struct ComponentType {
    using Setter = std::function<Status(Component&, const Json&, TemplateContext&)>;
    std::string name;
    std::function<Component&(Object&)> create;
    std::map<std::string, Setter, std::less<>> properties;
};

// JSON to property values: numbers, booleans, text, [x, y(, z)] vectors, [r, g, b(, a)] colours in
// 0..1 or "#RRGGBB(AA)" texts.
template <typename V>
[[nodiscard]] Result<V> FromJson(const Json& value);

template <typename T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : m_type(type) {}

    // A setter member function taking one value.
    template <typename V, typename C>
    TypeBuilder& Property(std::string name, void (C::*setter)(V)) {
        using Value = std::remove_cvref_t<V>;
        m_type.properties[std::move(name)] = [setter](Component& component, const Json& json,
                                                      TemplateContext&) -> Status {
            Result<Value> value = FromJson<Value>(json);
            if (!value) return value.GetError();
            (static_cast<T&>(component).*setter)(std::move(*value));
            return {};
        };
        return *this;
    }
    // A data member.
    template <typename V, typename C>
    TypeBuilder& Field(std::string name, V C::*field) {
        m_type.properties[std::move(name)] = [field](Component& component, const Json& json,
                                                     TemplateContext&) -> Status {
            Result<V> value = FromJson<V>(json);
            if (!value) return value.GetError();
            static_cast<T&>(component).*field = std::move(*value);
            return {};
        };
        return *this;
    }
    // Anything else (references to other nodes, nested records).
    TypeBuilder& Custom(std::string name, std::function<Status(T&, const Json&, TemplateContext&)> setter) {
        m_type.properties[std::move(name)] =
            [setter = std::move(setter)](Component& component, const Json& json, TemplateContext& context) {
                return setter(static_cast<T&>(component), json, context);
            };
        return *this;
    }

private:
    ComponentType& m_type;
};

class TypeRegistry {
public:
    static TypeRegistry& Instance();

    // Registering a name again replaces it (tests re-register freely).
    template <typename T>
    TypeBuilder<T> Register(std::string name) {
        auto type = std::make_unique<ComponentType>();
        type->name = name;
        type->create = [](Object& object) -> Component& { return object.AddComponent<T>(); };
        ComponentType& stored = *type;
        m_types[std::move(name)] = std::move(type);
        return TypeBuilder<T>(stored);
    }
    [[nodiscard]] const ComponentType* Find(std::string_view name) const;

private:
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> m_types;
};

}  // namespace engine
