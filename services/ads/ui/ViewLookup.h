#pragma once
// The ad screens look their widgets up by path in their templates; a missing one is logged and
// left empty, so a damaged template shows less rather than failing.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <string_view>
#include <typeinfo>

template <typename T>
[[nodiscard]] engine::Handle<T> ComponentAt(const engine::Object& root, std::string_view path,
                                            std::string_view screen) {
    engine::Object* found = root.FindChild(path);
    T* component = found ? found->GetComponent<T>() : nullptr;
    if (!component) engine::Log::Warning("{}: no {} at {}", screen, engine::ShortTypeName(typeid(T)), path);
    return engine::Handle<T>(component);
}
