#pragma once
// A page's parts found in its view by path, kept as handles (a page outlives frames, views may
// not), and a click wired to a part's button when the part has one.

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Ui.h"

#include <functional>
#include <string>
#include <string_view>

namespace ui_view {

template <typename T>
engine::Handle<T> Find(engine::Object& view, std::string_view path) {
    engine::Object* child = view.FindChild(path);
    return engine::Handle<T>(child ? child->GetComponent<T>() : nullptr);
}

// Puts a text on the part's text widget; a missing part is left alone.
inline void SetText(engine::Object& view, std::string_view path, const std::string& text) {
    if (engine::Text* widget = Find<engine::Text>(view, path).Get()) widget->SetText(text);
}

inline void OnClick(engine::Object* target, std::function<void()> click) {
    if (auto* button = target ? target->GetComponent<engine::Button>() : nullptr)
        button->onClick.AddListener(std::move(click));
}

}  // namespace ui_view
