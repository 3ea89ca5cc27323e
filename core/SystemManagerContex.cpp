#include "core/SystemManagerContex.h"

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/core/World.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace ApplicationState {
namespace {

// FIXME: stands in for the built-in resources until templates can be instantiated: a template file
// under the assets folder gives an empty copy named after it, with no components.
engine::Object* LoadFromAssetsFolder(engine::World& world, std::string_view path) {
    const std::filesystem::path folder = engine::Settings::Instance().GetString("folders.assets", "assets");
    const std::filesystem::path file = folder / (std::string(path) + ".json");
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error)) return nullptr;
    const std::string name = std::filesystem::path(std::string(path)).filename().string();
    return &world.CreateObject(name + "(Clone)");
}

}  // namespace

SystemManagerContex::SystemManagerContex() : m_loader(LoadFromAssetsFolder) {}

SystemManagerContex& SystemManagerContex::Instance() {
    // Created once on first use; the language guards the creation with a lock of its own.
    static SystemManagerContex instance;
    return instance;
}

void SystemManagerContex::SetResourceLoader(ResourceLoader loader) {
    m_loader = loader ? std::move(loader) : ResourceLoader(LoadFromAssetsFolder);
}

void SystemManagerContex::Clear() {
    _systemManagerDic.clear();
    m_gameRoot.Reset();
}

std::string SystemManagerContex::BareTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    const std::string name = status == 0 && demangled ? demangled.get() : type.name();
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == '<')
            ++depth;
        else if (name[i] == '>')
            --depth;
        else if (depth == 0 && name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':')
            start = i + 2;
    }
    return name.substr(start);
}

engine::Object& SystemManagerContex::GameRoot() {
    if (engine::Object* root = m_gameRoot.Get()) return *root;
    engine::Object& created = engine::World::Current().CreateObject("GameRoot");
    m_gameRoot = engine::Handle<engine::Object>(&created);
    return created;
}

engine::Object* SystemManagerContex::InstantiateManagerResource(std::string_view className) {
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
