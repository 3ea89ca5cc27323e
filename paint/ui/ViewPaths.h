#pragma once
// Handles to a page's views by their path under its root: a view a template lacks is an empty
// handle, which every use checks.

#include "engine/core/Handle.h"
#include "engine/core/Object.h"

#include <string_view>

namespace paint_views {

inline engine::Handle<engine::Object> ObjectAt(const engine::Object& root, std::string_view path) {
    return engine::Handle<engine::Object>(root.FindChild(path));
}

inline void SetActive(const engine::Handle<engine::Object>& object, bool active) {
    if (engine::Object* live = object.Get()) live->SetActive(active);
}

}  // namespace paint_views
