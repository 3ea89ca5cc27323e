/*
 * Does the registry work that needs no manager type: it finds or makes the game root, instantiates
 * a manager's template under it and destroys an entry's component or object. The header's
 * templates keep the map by class and call in here. Entries and the root are held as handles, so
 * one destroyed elsewhere reads as null.
 */
#include "core/SystemManagerContex.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Template.h"

#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace ApplicationState {
namespace {

engine::Object* LoadFromAssetsFolder(engine::World& world, std::string_view path) {
    // Absent templates are a normal answer here: the caller then adds the manager by hand.
    if (!engine::Resources::Exists(path, engine::ResourceKind::Template)) return nullptr;
    return engine::Templates::Instantiate(world, path);
}

}  // namespace

SystemManagerContex::SystemManagerContex() : m_loader(LoadFromAssetsFolder) {}

namespace {
[[maybe_unused]] const bool kResetRegistered = engine::RegisterProcessReset(engine::ResetStage::Objects, [] {
    SystemManagerContex& registry = SystemManagerContex::Instance();
    registry.Clear();
    // Null brings the assets-folder loader back, so a loader set before the reset does not outlive
    // it.
    registry.SetResourceLoader(nullptr);
    registry.SetGameRoot(nullptr);
});
}  // namespace

SystemManagerContex& SystemManagerContex::Instance() {
    // Created once on first use; the language guards the creation with a lock of its own.
    static SystemManagerContex instance;
    return instance;
}

void SystemManagerContex::SetResourceLoader(ResourceLoader loader) {
    m_loader = loader ? std::move(loader) : ResourceLoader(LoadFromAssetsFolder);
}

void SystemManagerContex::Clear() {
    // The components themselves stay in their world; the next add or load of the same class builds
    // a new one.
    _systemManagerDic.clear();
    m_gameRoot.Reset();
}

std::string SystemManagerContex::BareTypeName(const std::type_info& type) {
    return engine::ShortTypeName(type);
}

engine::Object& SystemManagerContex::GameRoot() {
    // A root that was never set or has been destroyed falls through to a new object, which is
    // remembered so later managers share it.
    if (engine::Object* root = m_gameRoot.Get()) return *root;
    engine::Object& created = engine::World::Current().CreateObject("GameRoot");
    m_gameRoot = engine::Handle<engine::Object>(&created);
    return created;
}

engine::Object* SystemManagerContex::InstantiateManagerResource(std::string_view className) {
    // A class Foo in a namespace gives "Coloring/Managers/Foo".
    const std::string path = fmt::format("Coloring/Managers/{}", className);
    engine::Object& root = GameRoot();
    engine::Object* loaded = m_loader(root.GetWorld(), path);
    if (!loaded) {
        engine::Log::Warning("SystemManagerContex: no resource {}", path);
        return nullptr;
    }
    loaded->SetParent(&root, engine::KeepPlacement::Local);
    return loaded;
}

// DestoryManager erases the map entry before this runs, so a lookup made during destruction no
// longer finds the manager.
void SystemManagerContex::DestroyEntry(engine::Handle<engine::Component> manager, bool componentOnly) {
    engine::Component* component = manager.Get();
    // A stale entry (destroyed by other means) has nothing left to destroy.
    if (!component || !component->GetObject()) return;
    engine::World& world = component->GetObject()->GetWorld();
    if (componentOnly)
        world.Destroy(*component);
    else
        world.Destroy(*component->GetObject());
}

}  // namespace ApplicationState
