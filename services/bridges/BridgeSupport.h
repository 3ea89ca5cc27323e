#pragma once
// What every maker-SDK bridge shares: a component on a persistent object with a fixed name, found
// or created once, that takes the SDK's answers through a fixed table of its own messages. A
// message the table does not name is logged and dropped, never guessed at.

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <span>
#include <string>
#include <string_view>

namespace bridges {

// The component T on the object of that name in the current world; the object is made (and kept
// across scene loads) when there is none. Null without a world.
template <typename T>
T* FindOrCreate(std::string_view objectName) {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) {
        engine::Log::Error("{}: no world to put the bridge in", objectName);
        return nullptr;
    }
    engine::Object* object = world->FindObject(objectName);
    if (!object) {
        object = &world->CreateObject(std::string(objectName));
        world->DontDestroyOnLoad(*object);
    }
    return &object->GetOrAddComponent<T>();
}

// One message a bridge takes: the method name the SDK sends and the member that handles it.
template <typename Bridge>
struct MessageRoute {
    std::string_view method;
    void (Bridge::*handle)(const std::string& text);
};

// Runs the route of method, or logs and drops a message the bridge does not take.
template <typename Bridge>
void Dispatch(Bridge& bridge, std::string_view objectName, std::span<const MessageRoute<Bridge>> routes,
              std::string_view method, const std::string& text) {
    for (const MessageRoute<Bridge>& route : routes) {
        if (route.method == method) {
            (bridge.*route.handle)(text);
            return;
        }
    }
    engine::Log::Warning("{}: no message {}, dropped", objectName, method);
}

}  // namespace bridges
