#include <png.h>

#include <cstdio>
#include <memory>

#include "engine/gfx/GlInternal.h"

namespace engine {
namespace {

// FIXME: move to the shared PNG encoder of engine/image once it exists.
Status WritePng(const Image& image, const std::filesystem::path& path) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) return Error("screenshot: cannot write " + path.string());
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) {
        png_destroy_write_struct(&png, &info);
        return Error("screenshot: libpng failed to start");
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return Error("screenshot: libpng failed writing " + path.string());
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // PNG rows go top-down; the image's bottom-up.
    for (int y = image.height - 1; y >= 0; --y) png_write_row(png, image.PixelAt(0, y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return {};
}

}  // namespace

Status SaveScreenshot(const std::filesystem::path& path) {
    GraphicsDevice* device = GraphicsDevice::Current();
    if (!device) return Error("screenshot: no graphics device");
    return WritePng(device->ReadScreen(), path);
}

}  // namespace engine
