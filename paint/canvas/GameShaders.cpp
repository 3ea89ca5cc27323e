/*
 * Finds shaders and materials on demand, loading the shader folder when a name is unknown and
 * keeping loaded materials in a map for the life of the process.
 */
#include "paint/canvas/GameShaders.h"

#include "engine/core/Log.h"
#include "engine/core/ProcessState.h"
#include "engine/device/Device.h"

#include <map>

std::shared_ptr<engine::Shader> FindGameShader(std::string_view name) {
    if (auto shader = engine::Shader::Find(name)) return shader;
    if (engine::Status loaded = engine::Shader::LoadFolder(engine::Folders::Assets() / "Shaders"); !loaded)
        engine::Log::Warning("shaders: {}", loaded.GetError().Message());
    // Looked up again, since the folder may have loaded without holding this name.
    return engine::Shader::Find(name);
}

namespace {

// Materials hold their shader and textures: a fresh process (a test) loads them again.
std::map<std::string, std::shared_ptr<engine::Material>, std::less<>>& LoadedMaterials() {
    static std::map<std::string, std::shared_ptr<engine::Material>, std::less<>> loaded;
    return loaded;
}

// Registered during static initialisation; the map itself is made on first use, so it does not
// depend on that order.
[[maybe_unused]] const bool kMaterialsReset =
    engine::RegisterProcessReset(engine::ResetStage::Objects, [] { LoadedMaterials().clear(); });

}  // namespace

std::shared_ptr<engine::Material> LoadBuiltInMaterial(std::string_view path) {
    auto& loaded = LoadedMaterials();
    if (auto found = loaded.find(path); found != loaded.end()) return found->second;
    // The material file names its shader, which must be known before it loads.
    FindGameShader("Paint/LightFlow");
    const std::filesystem::path file = engine::Folders::Assets() / (std::string(path) + ".json");
    auto material = engine::Material::LoadFile(file, nullptr);
    if (!material) {
        engine::Log::Error("material {}: {}", path, material.GetError().Message());
        // A failure is not remembered, so the next call tries the file again.
        return nullptr;
    }
    loaded.emplace(std::string(path), *material);
    return *material;
}
