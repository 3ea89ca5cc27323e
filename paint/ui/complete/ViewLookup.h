#pragma once
// Child lookups of a page's view by path, kept as handles (a page outlives frames, views may not).

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/ui/Ui.h"

#include <functional>
#include <string_view>

namespace completepage {

template <typename T>
engine::Handle<T> Find(engine::Object& view, std::string_view path) {
    engine::Object* child = view.FindChild(path);
    return engine::Handle<T>(child ? child->GetComponent<T>() : nullptr);
}

inline void OnClick(engine::Object& view, std::string_view path, std::function<void()> click) {
    if (engine::Button* button = Find<engine::Button>(view, path).Get())
        button->onClick.AddListener(std::move(click));
}

}  // namespace completepage
