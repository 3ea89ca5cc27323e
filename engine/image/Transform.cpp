/*
 * Picks a decoder from an encoded image's leading bytes, converts between pixel formats and
 * rescales. ConvertImage and Resize build a new image and leave the source as it was, returning a
 * copy when nothing would change. Resize keeps the source's format, so changing both takes two
 * calls.
 */
#include "engine/image/Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// The weights sum to 1000, so white gives (255000 + 500) / 1000 = 255 and the result fits a byte.
std::uint8_t Luma(const std::uint8_t* rgb) {
    // Rec. 601 weights in integers, rounded.
    return static_cast<std::uint8_t>((299 * rgb[0] + 587 * rgb[1] + 114 * rgb[2] + 500) / 1000);
}

bool StartsWith(std::span<const std::uint8_t> bytes, std::initializer_list<std::uint8_t> prefix) {
    // The size test comes first because std::equal reads as many bytes as the prefix has, past the
    // end of a shorter input.
    return bytes.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), bytes.begin());
}

}  // namespace

Result<Image> DecodeImage(std::span<const std::uint8_t> bytes, const DecodeOptions& options) {
    if (StartsWith(bytes, {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'})) return DecodePng(bytes, options);
    if (StartsWith(bytes, {0xFF, 0xD8, 0xFF})) return DecodeJpeg(bytes, options);
    return Error("image decode: neither PNG nor JPEG");
}

Image ConvertImage(const Image& source, PixelFormat format) {
    if (source.format == format) return source;
    Image result = Image::Create(source.width, source.height, format);
    // A negative size counts as zero, since the cast to size_t would make it huge. The loop treats
    // the pixels as one packed run with no row padding.
    const std::size_t count = static_cast<std::size_t>(std::max(0, source.width)) *
                              static_cast<std::size_t>(std::max(0, source.height));
    const int from = BytesPerPixel(source.format);
    const int to = BytesPerPixel(format);
    const std::uint8_t* in = source.pixels.data();
    std::uint8_t* out = result.pixels.data();
    for (std::size_t index = 0; index < count; ++index, in += from, out += to) {
        switch (format) {
            case PixelFormat::RGBA32:
                if (source.format == PixelFormat::RGB24) {
                    std::memcpy(out, in, 3);
                    out[3] = 255;
                } else {
                    // Alpha8 becomes white with the value as alpha: 128 gives (255, 255, 255,
                    // 128).
                    out[0] = out[1] = out[2] = 255;
                    out[3] = in[0];
                }
                break;
            case PixelFormat::RGB24:
                if (source.format == PixelFormat::RGBA32)
                    std::memcpy(out, in, 3);
                else
                    out[0] = out[1] = out[2] = in[0];
                break;
            case PixelFormat::Alpha8:
                // RGBA32 yields its alpha and ignores colour; RGB24 has none, so its brightness is
                // used: pure red gives 76745 / 1000 = 76.
                out[0] = source.format == PixelFormat::RGBA32 ? in[3] : Luma(in);
                break;
        }
    }
    return result;
}

Image Resize(const Image& source, int width, int height) {
    if (width <= 0 || height <= 0 || source.IsEmpty()) return Image{0, 0, source.format, {}};
    if (width == source.width && height == source.height) return source;
    Image result = Image::Create(width, height, source.format);
    const int channels = BytesPerPixel(source.format);

    struct Tap {
        int low = 0;
        int high = 0;
        float weight = 0.0f;  // of high
    };
    const auto taps = [](int destination, int sourceSize) {
        std::vector<Tap> table(static_cast<std::size_t>(destination));
        const float scale = static_cast<float>(sourceSize) / static_cast<float>(destination);
        for (int index = 0; index < destination; ++index) {
            // Maps pixel centres to pixel centres. From 4 pixels to 2 the scale is 2, so index 0
            // lands at 0.5 * 2 - 0.5 = 0.5, halfway between source pixels 0 and 1. When enlarging,
            // the outer indices fall beyond the edges, hence the clamp.
            const float centre = std::clamp((static_cast<float>(index) + 0.5f) * scale - 0.5f, 0.0f,
                                            static_cast<float>(sourceSize - 1));
            Tap& tap = table[static_cast<std::size_t>(index)];
            tap.low = static_cast<int>(centre);
            // At the last source pixel both indices are equal, which keeps the read inside the
            // image.
            tap.high = std::min(tap.low + 1, sourceSize - 1);
            tap.weight = centre - static_cast<float>(tap.low);
        }
        return table;
    };
    const std::vector<Tap> columns = taps(width, source.width);
    const std::vector<Tap> rows = taps(height, source.height);

    for (int y = 0; y < height; ++y) {
        const Tap& row = rows[static_cast<std::size_t>(y)];
        std::uint8_t* out = result.PixelAt(0, y);
        for (int x = 0; x < width; ++x) {
            const Tap& column = columns[static_cast<std::size_t>(x)];
            const std::uint8_t* a = source.PixelAt(column.low, row.low);
            const std::uint8_t* b = source.PixelAt(column.high, row.low);
            const std::uint8_t* c = source.PixelAt(column.low, row.high);
            const std::uint8_t* d = source.PixelAt(column.high, row.high);
            for (int channel = 0; channel < channels; ++channel) {
                // Blends along x in the low and the high row, then between them along y; the 0.5
                // added before the truncating cast rounds to nearest.
                const float bottom = static_cast<float>(a[channel]) +
                                     (static_cast<float>(b[channel]) - a[channel]) * column.weight;
                const float top = static_cast<float>(c[channel]) +
                                  (static_cast<float>(d[channel]) - c[channel]) * column.weight;
                const float value = bottom + (top - bottom) * row.weight;
                *out++ = static_cast<std::uint8_t>(std::clamp(value + 0.5f, 0.0f, 255.0f));
            }
        }
    }
    return result;
}

}  // namespace engine
