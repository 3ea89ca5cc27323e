#pragma once
// Pixels in CPU memory. Rows are stored bottom-up (row 0 is the bottom row), the way textures
// store them, so pixel (x, y) is at index x + y * width; the codecs flip rows on the way in and out.
// Decoding is byte-exact for lossless files: no gamma, no colour management, no premultiplying,
// because region maps encode ids in pixel values and one unit of error changes the region.

#include "engine/core/Result.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

enum class PixelFormat { RGBA32, RGB24, Alpha8 };

[[nodiscard]] constexpr int BytesPerPixel(PixelFormat format) {
    switch (format) {
        case PixelFormat::RGBA32:
            return 4;
        case PixelFormat::RGB24:
            return 3;
        case PixelFormat::Alpha8:
            return 1;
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
        return pixels.data() +
               (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                   static_cast<size_t>(BytesPerPixel(format));
    }
    [[nodiscard]] const std::uint8_t* PixelAt(int x, int y) const {
        return pixels.data() +
               (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) *
                   static_cast<size_t>(BytesPerPixel(format));
    }
};

// Files beyond these are refused before any pixel memory is taken.
constexpr int kMaxImageSide = 16384;
constexpr std::int64_t kMaxImagePixels = std::int64_t{8192} * 8192;

enum class GreyDecode {
    ExpandToRgb,  // grey files decode to RGB24 (grey with alpha always to RGBA32)
    Alpha8,       // grey files without alpha keep their one channel as Alpha8
};

struct DecodeOptions {
    GreyDecode grey = GreyDecode::ExpandToRgb;
    // Checked against the header's size before any pixel memory is taken; never above kMaxImagePixels.
    std::int64_t maxPixels = kMaxImagePixels;
};

[[nodiscard]] inline std::int64_t PixelBudget(const DecodeOptions& options) {
    return options.maxPixels < kMaxImagePixels ? options.maxPixels : kMaxImagePixels;
}

// Files without alpha (and every JPEG) decode to RGB24, files with alpha (an alpha channel or a
// transparency chunk) to RGBA32; palettes expand exactly, 16-bit samples keep their high byte.
// The format is told by the first bytes, not by a file name.
[[nodiscard]] Result<Image> DecodeImage(std::span<const std::uint8_t> bytes,
                                        const DecodeOptions& options = {});
[[nodiscard]] Result<Image> DecodePng(std::span<const std::uint8_t> bytes, const DecodeOptions& options = {});
[[nodiscard]] Result<Image> DecodeJpeg(std::span<const std::uint8_t> bytes,
                                       const DecodeOptions& options = {});

// 8-bit PNG in the image's own layout (Alpha8 is written as grey).
[[nodiscard]] Result<std::vector<std::uint8_t>> EncodePng(const Image& image);
// JPEG drops alpha; Alpha8 is written as grey. Quality 1..100.
[[nodiscard]] Result<std::vector<std::uint8_t>> EncodeJpeg(const Image& image, int quality = 75);

// RGB24 <-> RGBA32 drop or add an opaque alpha; Alpha8 keeps the alpha channel of RGBA32 and the
// luma of RGB24, and turns back into white with that alpha (RGBA32) or that grey (RGB24).
[[nodiscard]] Image ConvertImage(const Image& source, PixelFormat format);
// Bilinear, sampling at pixel centres; a size of zero or less gives an empty image.
[[nodiscard]] Image Resize(const Image& source, int width, int height);

}  // namespace engine
