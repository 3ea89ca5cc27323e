#pragma once
// The registry of manager components by class: add one under the game root, load one from its
// built-in template, look it up, destroy it. Keys are the class itself, not its name.

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace ApplicationState {

class SystemManagerContex {
public:
    // Instantiates a built-in template by resource path; null when there is no such resource.
    using ResourceLoader = std::function<engine::Object*(engine::World& world, std::string_view path)>;

    // Safe from any thread; the registry's own operations are main thread only.
    static SystemManagerContex& Instance();

    // The registered manager, or a new T component added to the game root and registered.
    // Null when the entry holds a component of another class.
    template <typename T>
    T* AddSystemManager() {
        if (auto found = _systemManagerDic.find(typeid(T)); found != _systemManagerDic.end())
            return dynamic_cast<T*>(found->second.Get());
        T& added = GameRoot().AddComponent<T>();
        _systemManagerDic[typeid(T)] = engine::Handle<engine::Component>(&added);
        return &added;
    }

    // The registered manager, or the T on a fresh copy of "Coloring/Managers/<class name>" placed
    // under the game root. A copy without a T stays under the root and nothing is registered.
    template <typename T>
    T* LoadSystemManagerFromResource() {
        if (auto found = _systemManagerDic.find(typeid(T)); found != _systemManagerDic.end())
            return dynamic_cast<T*>(found->second.Get());
        engine::Object* loaded = InstantiateManagerResource(BareTypeName(typeid(T)));
        if (!loaded) return nullptr;
        T* manager = loaded->GetComponent<T>();
        if (manager) _systemManagerDic[typeid(T)] = engine::Handle<engine::Component>(manager);
        return manager;
    }

    // Null when none is registered, it was destroyed, or it is not a T.
    template <typename T>
    [[nodiscard]] T* GetSystemManager() const {
        auto found = _systemManagerDic.find(typeid(T));
        return found == _systemManagerDic.end() ? nullptr : dynamic_cast<T*>(found->second.Get());
    }

    // Unregisters and destroys the component alone (IsCompnent) or its whole object.
    template <typename T>
    bool DestoryManager(bool IsCompnent) {
        auto found = _systemManagerDic.find(typeid(T));
        if (found == _systemManagerDic.end()) return false;
        engine::Handle<engine::Component> manager = found->second;
        _systemManagerDic.erase(found);
        DestroyEntry(manager, IsCompnent);
        return true;
    }
    template <typename T>
    bool DestoryManagerObj() {
        return DestoryManager<T>(false);
    }
    template <typename T>
    bool RemoveSystemManager() {
        return DestoryManager<T>(true);
    }

    // The parent of every manager: the app's game root, attached by the start-up code. Without one,
    // an object named "GameRoot" is made in the current world.
    void SetGameRoot(engine::Object* root) { m_gameRoot = engine::Handle<engine::Object>(root); }
    // Null goes back to loading templates from the assets folder.
    void SetResourceLoader(ResourceLoader loader);
    // Forgets every entry (test fixtures; nothing is destroyed).
    void Clear();

    // The class name without namespaces, as resource paths use it.
    [[nodiscard]] static std::string BareTypeName(const std::type_info& type);

private:
    SystemManagerContex();
    engine::Object& GameRoot();
    engine::Object* InstantiateManagerResource(std::string_view className);
    static void DestroyEntry(engine::Handle<engine::Component> manager, bool componentOnly);

    std::unordered_map<std::type_index, engine::Handle<engine::Component>> _systemManagerDic;
    engine::Handle<engine::Object> m_gameRoot;
    ResourceLoader m_loader;
};

}  // namespace ApplicationState
