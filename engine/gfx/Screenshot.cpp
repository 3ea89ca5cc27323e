/*
 * Reads the current device's screen back, encodes it as PNG and writes the bytes to a path,
 * returning the first failure.
 */
#include "engine/gfx/GlInternal.h"
#include "engine/io/Io.h"

namespace engine {

Status SaveScreenshot(const std::filesystem::path& path) {
    GraphicsDevice* device = GraphicsDevice::Current();
    if (!device) return Error("screenshot: no graphics device");
    auto png = EncodePng(device->ReadScreen());
    if (!png) return Error("screenshot: " + png.GetError().Message());
    return io::WriteBytes(path, *png);
}

}  // namespace engine
