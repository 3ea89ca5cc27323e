#pragma once
// The nodes of a test view: properties of the test components that name other nodes of their
// scene by path (kept as handles to the node or to a component on it, set once the whole tree
// exists), and setters that skip an index the scene did not fill.

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/resources/Template.h"
#include "engine/ui/Ui.h"

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace diagnostics {

template <typename C>
engine::Handle<C> HandleTo(engine::Object* node) {
    if constexpr (std::is_same_v<C, engine::Object>)
        return engine::Handle<C>(node);
    else
        return engine::Handle<C>(node ? node->GetComponent<C>() : nullptr);
}

// A list of node paths; a path that names no node leaves an empty handle in its place.
template <typename T, typename C>
std::function<engine::Status(T&, const engine::Json&, engine::TemplateContext&)> NodeList(
    std::vector<engine::Handle<C>> T::*field) {
    return [field](T& target, const engine::Json& json, engine::TemplateContext& context) -> engine::Status {
        if (!json.is_array()) return engine::Error("expected a list of node paths");
        for (const engine::Json& path : json)
            if (!path.is_string()) return engine::Error("expected a list of node paths");
        (target.*field).assign(json.size(), {});
        const engine::Handle<T> owner(&target);
        for (std::size_t i = 0; i < json.size(); ++i) {
            context.ResolveLater(json[i].get<std::string>(), [owner, field, i](engine::Object* node) {
                if (T* live = owner.Get()) (live->*field)[i] = HandleTo<C>(node);
            });
        }
        return {};
    };
}

// One node path.
template <typename T, typename C>
std::function<engine::Status(T&, const engine::Json&, engine::TemplateContext&)> NodeOne(
    engine::Handle<C> T::*field) {
    return [field](T& target, const engine::Json& json, engine::TemplateContext& context) -> engine::Status {
        if (!json.is_string()) return engine::Error("expected a node path");
        const engine::Handle<T> owner(&target);
        context.ResolveLater(json.get<std::string>(), [owner, field](engine::Object* node) {
            if (T* live = owner.Get()) live->*field = HandleTo<C>(node);
        });
        return {};
    };
}

inline void SetText(const std::vector<engine::Handle<engine::Text>>& texts, std::size_t index,
                    const std::string& text) {
    if (engine::Text* live = index < texts.size() ? texts[index].Get() : nullptr) live->SetText(text);
}

inline void SetShown(const std::vector<engine::Handle<engine::Object>>& objects, std::size_t index,
                     bool shown) {
    if (engine::Object* live = index < objects.size() ? objects[index].Get() : nullptr)
        live->SetActive(shown);
}

inline void SetShown(const std::vector<engine::Handle<engine::Text>>& texts, std::size_t index, bool shown) {
    if (engine::Text* live = index < texts.size() ? texts[index].Get() : nullptr)
        live->GetObject()->SetActive(shown);
}

}  // namespace diagnostics
