#include "paint/canvas/GameShaders.h"

#include "engine/core/Log.h"
#include "engine/device/Device.h"

std::shared_ptr<engine::Shader> FindGameShader(std::string_view name) {
    if (auto shader = engine::Shader::Find(name)) return shader;
    if (engine::Status loaded = engine::Shader::LoadFolder(engine::Folders::Assets() / "Shaders"); !loaded)
        engine::Log::Warning("shaders: {}", loaded.GetError().Message());
    return engine::Shader::Find(name);
}
