#pragma once
// The one headless graphics device of a bench program. The engine allows one device per process,
// so every benchmark of a program shares this one and sets the screen size it needs.

#include "engine/core/Log.h"
#include "engine/gfx/Gfx.h"

#include <memory>

namespace bench {

// Null when the machine has no headless GL; the screen is resized to width x height.
inline engine::GraphicsDevice* HeadlessDevice(int width, int height) {
    static const std::unique_ptr<engine::GraphicsDevice> device = [] {
        engine::Log::SetEngineLogEnabled(false);
        auto created = engine::GraphicsDevice::CreateHeadless(64, 64);
        return created ? std::move(created.Value()) : nullptr;
    }();
    if (device) device->SetScreenSize(width, height);
    return device.get();
}

}  // namespace bench
