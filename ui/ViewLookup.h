#pragma once
// Small helpers over a page's view: a text put on a part, a click wired to a part's button when the
// part has one, and a part the page cannot do without (logged when missing). Parts themselves are
// found with engine::Object::FindChild<T>(path), kept as handles (a page outlives frames, views may
// not).

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Ui.h"

#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>

namespace ui_view {

// Puts a text on the part's text widget; a missing part is left alone.
inline void SetText(engine::Object& view, std::string_view path, const std::string& text) {
    if (engine::Text* widget = view.FindChild<engine::Text>(path).Get()) widget->SetText(text);
}

inline void OnClick(engine::Object* target, std::function<void()> click) {
    if (auto* button = target ? target->GetComponent<engine::Button>() : nullptr)
        button->onClick.AddListener(std::move(click));
}

inline void OnClick(engine::Object& view, std::string_view path, std::function<void()> click) {
    if (engine::Button* button = view.FindChild<engine::Button>(path).Get())
        button->onClick.AddListener(std::move(click));
}

// The part at path; a missing one is logged with the screen's name and left empty, so a damaged
// template shows less rather than failing.
template <typename T>
[[nodiscard]] engine::Handle<T> Required(const engine::Object& root, std::string_view path,
                                         std::string_view screen) {
    engine::Handle<T> found = root.FindChild<T>(path);
    if (!found) engine::Log::Warning("{}: no {} at {}", screen, engine::ShortTypeName(typeid(T)), path);
    return found;
}

}  // namespace ui_view
