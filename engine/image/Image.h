#pragma once
// Pixels in CPU memory. Rows are stored bottom-up (row 0 is the bottom row), the way textures
// store them, so pixel (x, y) is at index x + y * width; the codecs flip rows on the way in and out.
// Decoding is byte-exact for lossless files: no gamma, no colour management, no premultiplying,
// because region maps encode ids in pixel values and one unit of error changes the region.

#include "engine/core/ProcessMemory.h"
#include "engine/core/Result.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace engine {

// An allocator whose resize leaves new bytes as they are: a decoder writes every byte it asks
// for, so zeroing them first would only cost a pass over the memory.
template <typename T>
struct DefaultInitAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = DefaultInitAllocator<U>;
    };
    DefaultInitAllocator() = default;
    template <typename U>
    DefaultInitAllocator(const DefaultInitAllocator<U>&) noexcept {}  // NOLINT: rebinding converts
    template <typename U>
    void construct(U* place) noexcept {
        ::new (static_cast<void*>(place)) U;
    }
    template <typename U, typename... Args>
    void construct(U* place, Args&&... args) {
        std::construct_at(place, std::forward<Args>(args)...);
    }
};

using PixelBytes = std::vector<std::uint8_t, DefaultInitAllocator<std::uint8_t>>;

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
    PixelBytes pixels;  // tightly packed, width * height * BytesPerPixel(format)

    // Every byte 0.
    [[nodiscard]] static Image Create(int width, int height, PixelFormat format) {
        Image image = CreateUninitialised(width, height, format);
        std::fill(image.pixels.begin(), image.pixels.end(), std::uint8_t{0});
        return image;
    }
    // The bytes are left as the allocator gives them, for a writer that sets every one.
    [[nodiscard]] static Image CreateUninitialised(int width, int height, PixelFormat format) {
        Image image;
        image.width = width;
        image.height = height;
        image.format = format;
        image.pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) *
                            static_cast<size_t>(BytesPerPixel(format)));
        AdviseLargePages(std::as_writable_bytes(std::span(image.pixels)));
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

enum class AlphaDecode {
    AsStored,  // files without alpha decode to RGB24
    Opaque,    // files without alpha decode to RGBA32 with alpha 255, ready for an RGBA texture
};

struct DecodeOptions {
    GreyDecode grey = GreyDecode::ExpandToRgb;
    // Checked against the header's size before any pixel memory is taken; never above kMaxImagePixels.
    std::int64_t maxPixels = kMaxImagePixels;
    // PNG only; a grey file kept as Alpha8 stays so.
    AlphaDecode alpha = AlphaDecode::AsStored;
    // PNG only: told the image's size and format before its rows decode (so its texture's storage
    // can be made meanwhile); not called for the files the reference decoder takes.
    std::function<void(int width, int height, PixelFormat format)> onHeader;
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

// A PNG's rows as they decode, for a reader that keeps them in a form of its own and so never
// holds the whole image: header(width, height, format) first, which may refuse the file; then
// row(y, bytes) once per row, top row first, y counted from the bottom. The samples are those
// DecodePng gives; a file that fails after some rows still ends in the error. The rows may begin
// again after a header, when the fast decoder gave up part way and the reference one decides.
// With palette and indexRow set, an 8-bit indexed file comes after its header as its palette,
// each entry expanded as the rows would be (3 or 4 bytes, the header's format), then as rows of
// one palette index a pixel: a reader that maps each entry once skips the expansion per pixel.
struct PngRowSink {
    std::function<Status(int width, int height, PixelFormat format)> header;
    std::function<void(int y, std::span<const std::uint8_t> row)> row;
    std::function<void(std::span<const std::uint8_t> entries)> palette;
    std::function<void(int y, std::span<const std::uint8_t> indexes)> indexRow;
};
[[nodiscard]] Status DecodePngRows(std::span<const std::uint8_t> bytes, const PngRowSink& sink,
                                   const DecodeOptions& options = {});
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
