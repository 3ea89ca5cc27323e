#pragma once
// Pixels in CPU memory. Rows are stored bottom-up (row 0 is the bottom row), the way textures
// store them, so pixel (x, y) is at index x + y * width; the codecs flip rows on the way in and out.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

enum class PixelFormat { RGBA32, RGB24, Alpha8 };

[[nodiscard]] constexpr int BytesPerPixel(PixelFormat format) {
    switch (format) {
        case PixelFormat::RGBA32: return 4;
        case PixelFormat::RGB24: return 3;
        case PixelFormat::Alpha8: return 1;
    }
    return 4;
}

struct Image {
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::RGBA32;
    std::vector<std::uint8_t> pixels;  // tightly packed, width * height * BytesPerPixel(format)

    [[nodiscard]] static Image Create(int width, int height, PixelFormat format) {
        Image image;
        image.width = width;
        image.height = height;
        image.format = format;
        image.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height) *
                                static_cast<size_t>(BytesPerPixel(format)),
                            0);
        return image;
    }
    [[nodiscard]] bool IsEmpty() const { return width <= 0 || height <= 0; }
    [[nodiscard]] size_t RowBytes() const { return static_cast<size_t>(width) * BytesPerPixel(format); }
    [[nodiscard]] std::uint8_t* PixelAt(int x, int y) {
        return pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                                   static_cast<size_t>(BytesPerPixel(format));
    }
    [[nodiscard]] const std::uint8_t* PixelAt(int x, int y) const {
        return pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                                   static_cast<size_t>(BytesPerPixel(format));
    }
};

}  // namespace engine
